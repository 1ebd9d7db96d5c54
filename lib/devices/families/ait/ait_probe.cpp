// The probe of family 1: the AIT receiver's page-0 ('Q' 'X') and page-1 ('I' 'R') queries,
// and its refresh operation, which repeats them.
#include <cstring>

#include "devices/exchange/exchange.h"
#include "devices/families/ait/ait_exchange.h"
#include "devices/families/ait/ait_family.h"
#include "devices/operations/device_session.h"
#include "devices/probes/probe_session.h"
#include "devices/record_text.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

// Delay used by both page queries, during the probe and during refresh alike.
constexpr uint32_t kQueryDelayMs = 30;
// Set in record.flags whenever indexed string 199 could be read.
constexpr uint32_t kFlagString199 = 0x08;

// Page 0: firmware, sub revision, status and the 24-bit version.
bool QueryPage0(os::HidDevice& device, PX_ITEM_DEF& record) {
  uint8_t command[kAitLength] = {};
  uint8_t reply[kAitLength] = {};
  // An all-zero command asks for page 0; QueryPage1 differs only in byte 4.
  if (AitExchange(device, command, reply, kQueryDelayMs, 0) != kExchangeDone) return false;
  if (reply[1] != 'Q' || reply[2] != 'X') return false;
  record.fw_version = reply[3];
  record.fw_sub = reply[4];
  record.status = reply[5];
  // Big-endian in bytes 6 to 8: 01 02 03 gives 0x010203. The rate of 100 holds only until page 1
  // answers.
  record.version = (reply[6] << 16) | (reply[7] << 8) | reply[8];
  record.rate = 100.0f;
  return true;
}

// Page 1: the paired model and the report-rate bits. False when it did not answer.
bool QueryPage1(os::HidDevice& device, PX_ITEM_DEF& record) {
  uint8_t command[kAitLength] = {};
  uint8_t reply[kAitLength] = {};
  command[4] = 1;
  if (AitExchange(device, command, reply, kQueryDelayMs, 0) != kExchangeDone) return false;
  if (reply[1] != 'I' || reply[2] != 'R') return false;
  record.model_id = reply[4];
  record.slots[0].bytes[2] = reply[4];
  // The low two bits of reply byte 3 give both the rate and the mode, e.g. bits 2 give rate 2.0
  // and mode_value 30.
  const int bits = reply[3] & 3;
  record.rate = static_cast<float>(bits);
  static const uint8_t kModeOfBits[4] = {90, 0, 30, 2};
  record.mode_value = kModeOfBits[bits];
  return true;
}

// Only page-derived fields are copied; fw_version, name and flags of the listed record stay as
// they were.
void TakeRefreshed(PX_ITEM_DEF& listed, const PX_ITEM_DEF& fresh) {
  listed.fw_sub = fresh.fw_sub;
  listed.version = fresh.version;
  listed.status = fresh.status;
  listed.rate = fresh.rate;
  listed.model_id = fresh.model_id;
  listed.mode_value = fresh.mode_value;
}

int AitRefresh(uint32_t unique_id) {
  DeviceSession session;
  if (!OpenSession(unique_id, os::kHidOpenQuery, &session)) return 0;
  PX_ITEM_DEF fresh = session.record;
  // Queries fill a copy, so a receiver that fails either page leaves its listed record untouched
  // and the result is 0.
  if (!QueryPage0(*session.device, fresh) || !QueryPage1(*session.device, fresh)) return 0;
  StoreRefreshed(fresh, TakeRefreshed);
  return 1;
}

}  // namespace

bool ProbeAit(const std::u16string& path) {
  ProbeSession session;
  if (!session.Open(path, os::kHidOpenQuery, PX_FAMILY_AIT, true)) return false;
  const os::HidCaps& caps = session.caps;
  // Only a usage page 1, usage 2 interface whose feature report is exactly kAitLength bytes is
  // claimed.
  if (caps.usage_page != 1 || caps.usage != 2 || caps.feature_length != kAitLength) return false;
  PX_ITEM_DEF& record = session.record;
  if (!QueryPage0(session.device(), record)) return false;
  CopyText(record.name, u"AIT RX");
  uint8_t string199[4];
  // Bit 0 of the string's first byte selects the alternate name.
  if (session.ReadIndexedString(199, string199, sizeof(string199))) {
    record.flags |= kFlagString199;
    if (string199[0] & 1) CopyText(record.name, u"AIT RX(插拔對碼)");
  }
  session.ReadProductStrings();
  Wait(RandomMs(10, 10));
  QueryPage1(session.device(), record);  // without page 1 the receiver is listed all the same
  // Passes zero for vid and pid, so acceptance depends on the model id that page 1 may have set.
  if (!session.Accepted(0, 0, record.model_id, true)) return false;
  record.operations.refresh = AitRefresh;
  return session.Add();
}

}  // namespace px::devices
