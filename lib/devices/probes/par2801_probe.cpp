// Probe 7, families 2, 11, 12 and 13 (`par2801`): the identification command ('A' 'B'),
// then query 15 (host slot) and query 16 (owner name; model name on page 2).
#include <cstring>

#include "devices/bluetooth_names.h"
#include "devices/firmware/firmware_identity.h"
#include "devices/name_tables.h"
#include "devices/probes/probe_session.h"
#include "devices/protocols/exchange.h"
#include "devices/record_text.h"
#include "devices/records.h"

namespace px::devices {
namespace {

constexpr uint32_t kDelayMs = 20;
// From this model identifier up, a name read from the device (query 16, page 2) replaces the one
// from the table.
constexpr int kModelRows = 40;
// Bytes of the owner name, taken from byte 2 of the query 16 reply.
constexpr size_t kOwnerNameLength = 18;

// Bytes 3 to 5 carry 0x10, the query number and the page. The reply is zeroed first, so a failed
// exchange leaves no stale bytes.
bool Query(os::HidDevice& device, uint8_t number, uint8_t page, uint8_t* reply) {
  uint8_t command[kPar2801Length] = {};
  command[3] = 0x10;
  command[4] = number;
  command[5] = page;
  std::memset(reply, 0, kPar2801Length);
  return Par2801Exchange(device, command, reply, kDelayMs, 0) == kExchangeDone;
}

int FamilyOf(uint8_t bits) {
  // Only the top three bits count. 0x80, 0x40 and 0xC0 pick the variants; anything else, 0x20 or
  // 0xA0 included, is the base family.
  switch (bits & 0xE0) {
    case 0x80: return PX_FAMILY_PAR2801_B;
    case 0x40: return PX_FAMILY_PAR2801_C;
    case 0xC0: return PX_FAMILY_PAR2801_D;
    default: return PX_FAMILY_PAR2801;
  }
}

// The sensor's prefix in front of the model name.
void SetModelName(PX_ITEM_DEF& record, const std::u16string& model, bool prefixed) {
  // Without the prefix, the model name is stored as it stands.
  const std::u16string prefix = prefixed ? firmware::SensorPrefix(record.sensor_index) : u"";
  CopyText(record.name, prefix + model);
}

void FillIdentification(PX_ITEM_DEF& record, const uint8_t* reply) {
  record.vid = reply[3];
  record.fw_version = reply[4];
  record.model_id = reply[5];
  record.sensor_index = reply[6];
  record.mode_value = reply[10];
  record.pc_index = reply[16];
  record.id_byte = reply[17];
  // Byte 8 counts steps of 20, divided by 1000: 50 gives 1.0.
  record.rate = static_cast<float>(reply[8] * 20) / 1000.0f;
  record.type = FamilyOf(reply[7]);
  // The variant families always carry bytes 18 to 20; the base family does only above firmware 62.
  if (record.type != PX_FAMILY_PAR2801 || record.fw_version > 62) {
    record.reply_bytes[0] = reply[18];
    record.reply_bytes[1] = reply[19];
    record.slot_extra = reply[20];
  }
}

void ReadNames(os::HidDevice& device, PX_ITEM_DEF& record) {
  uint8_t reply[kPar2801Length];
  // The host slot is taken only when byte 1 is not 'A' and byte 2 is not 'B'; only then is the
  // owner name queried.
  if (Query(device, 15, 0, reply) && reply[1] != 'A' && reply[2] != 'B') {
    record.pc_index = reply[2];
    // The owner name goes into the manufacturer field.
    if (Query(device, 16, 0, reply)) WidenBytes(record.manufacturer, reply + 2, kOwnerNameLength);
  }
  // Page 2 is used only when its byte 2 echoes the record's model identifier.
  if (record.model_id >= kModelRows && Query(device, 16, 2, reply) && reply[2] == record.model_id) {
    PX_CHAR text[kNameLength];
    WidenBytes(text, reply + 3, kPar2801Length - 3);
    // The sensor prefix is left off when vid is 1.
    SetModelName(record, TextOf(text), record.vid != 1);
  }
}

}  // namespace

bool ProbePar2801(const std::u16string& path) {
  ProbeSession session;
  if (!session.Open(path, os::kHidOpenQuery, PX_FAMILY_PAR2801, false)) return false;
  // Probing stops unless the model table holds at least one of the four par2801 families.
  const core::ModelTable& models = core::Models();
  if (!FamilyPresent(models, PX_FAMILY_PAR2801) && !FamilyPresent(models, PX_FAMILY_PAR2801_B) &&
      !FamilyPresent(models, PX_FAMILY_PAR2801_C) && !FamilyPresent(models, PX_FAMILY_PAR2801_D)) {
    return false;
  }
  // Checked before the first exchange, which uses buffers of exactly kPar2801Length.
  if (session.caps.feature_length != kPar2801Length) return false;
  uint8_t command[kPar2801Length] = {};
  uint8_t reply[kPar2801Length] = {};
  // The all-zero command serves as identification, and the reply must carry 'A' and 'B' at bytes 1
  // and 2.
  if (Par2801Exchange(session.device(), command, reply, kDelayMs, 0) != kExchangeDone) return false;
  if (reply[1] != 'A' || reply[2] != 'B') return false;
  PX_ITEM_DEF& record = session.record;
  FillIdentification(record, reply);
  // Acceptance comes before the address, names and buffers are filled, so a rejected device costs
  // no further queries.
  if (!session.Accepted(record.vid, kAnyCode, record.model_id, false)) return false;
  // Bytes 16 down to 11 become the address, reversed. Byte 16 also filled pc_index above.
  for (int i = 0; i < 6; ++i) record.bt_address[i] = reply[16 - i];
  const char16_t* model = NameOf(NameTable::kPar2801Models, record.model_id);
  if (model != nullptr) SetModelName(record, model, true);
  CopyName(NameTable::kPar2801Sensors, record.sensor_index, record.sensor_name);
  // The product field gets the name BluetoothFriendlyName returns for that address.
  CopyText(record.product, BluetoothFriendlyName(record.bt_address));
  // Only variants C and D get work buffers.
  if (record.type == PX_FAMILY_PAR2801_C || record.type == PX_FAMILY_PAR2801_D) {
    AllocateWorkBuffers(record, kParBufferSize);
  }
  // Runs after the table name is set, so a model name read from the device overrides it.
  ReadNames(session.device(), record);
  return session.Add();
}

}  // namespace px::devices
