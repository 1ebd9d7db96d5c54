// The probe of families 2, 11, 12 and 13 (`par2801`): the identification command ('A' 'B'),
// then query 15 (host slot) and query 16 (owner name; model name on page 2); and the
// family's refresh operation, which repeats them.
#include <cstring>

#include "devices/bluetooth_names.h"
#include "devices/exchange/exchange.h"
#include "devices/families/par2801/par2801_exchange.h"
#include "devices/families/par2801/par2801_family.h"
#include "devices/families/par2801/par2801_frames.h"
#include "devices/firmware/firmware_identity.h"
#include "devices/name_tables.h"
#include "devices/operations/device_session.h"
#include "devices/probes/probe_session.h"
#include "devices/record_text.h"
#include "devices/records.h"

namespace px::devices {
namespace {

constexpr uint32_t kDelayMs = 20;
constexpr int kModelRows = 40;
constexpr size_t kOwnerNameLength = 18;

bool Query(os::HidDevice& device, uint8_t number, uint8_t page, uint8_t* reply) {
  uint8_t command[kPar2801Length] = {};
  PutBytes(command, {0x00, 0x00, par2801::kAction, number, page});
  std::memset(reply, 0, kPar2801Length);
  return Par2801Exchange(device, command, reply, kDelayMs, 0) == kExchangeDone;
}

// The identification command; true when the reply carries the family's mark.
bool Identify(os::HidDevice& device, uint8_t* reply) {
  uint8_t command[kPar2801Length] = {};
  if (Par2801Exchange(device, command, reply, kDelayMs, 0) != kExchangeDone) return false;
  return reply[1] == par2801::kIdentificationMark[0] && reply[2] == par2801::kIdentificationMark[1];
}

int FamilyOf(uint8_t bits) {
  switch (bits & 0xE0) {
    case 0x80: return PX_FAMILY_PAR2801_B;
    case 0x40: return PX_FAMILY_PAR2801_C;
    case 0xC0: return PX_FAMILY_PAR2801_D;
    default: return PX_FAMILY_PAR2801;
  }
}

// The sensor's prefix in front of the model name.
void SetModelName(PX_ITEM_DEF& record, const std::u16string& model, bool prefixed) {
  const std::u16string prefix = prefixed ? firmware::SensorPrefix(record.sensor_index) : u"";
  CopyText(record.name, prefix + model);
}

// The identification reply's fields; the family code is the probe's to set.
void FillIdentification(PX_ITEM_DEF& record, Par2801State& state, const uint8_t* reply) {
  record.vid = reply[3];
  record.fw_version = reply[4];
  record.model_id = reply[5];
  record.sensor_index = reply[6];
  record.mode_value = reply[10];
  record.pc_index = reply[16];
  state.id_byte = reply[17];
  record.rate = static_cast<float>(reply[8] * 20) / 1000.0f;
  if (record.type != PX_FAMILY_PAR2801 || record.fw_version > 62) {
    state.reply_bytes = {reply[18], reply[19]};
    record.slot_extra = reply[20];
  }
}

// What an accepted device is called: its Bluetooth address, model and sensor names
// from the tables, and the system's name for the address.
void FillNames(PX_ITEM_DEF& record, const uint8_t* reply) {
  for (int i = 0; i < 6; ++i) record.bt_address[i] = reply[16 - i];
  const char16_t* model = NameOf(NameTable::kPar2801Models, record.model_id);
  if (model != nullptr) SetModelName(record, model, true);
  CopyName(NameTable::kPar2801Sensors, record.sensor_index, record.sensor_name);
  CopyText(record.product, BluetoothFriendlyName(record.bt_address));
}

// Query 15 and, when the device keeps a host slot, query 16 for the owner name.
// False when the device did not answer.
bool ReadOwner(os::HidDevice& device, PX_ITEM_DEF& record) {
  uint8_t reply[kPar2801Length];
  if (!Query(device, par2801::kHostSlotQuery, par2801::kOwnerPage, reply)) return false;
  if (reply[1] == par2801::kIdentificationMark[0] || reply[2] == par2801::kIdentificationMark[1]) return true;
  record.pc_index = reply[2];
  if (!Query(device, par2801::kNameQuery, par2801::kOwnerPage, reply)) return false;
  WidenBytes(record.manufacturer, reply + 2, kOwnerNameLength);
  return true;
}

// A model number past the table's rows: query 16 on page 2 names the model. False
// when the device did not answer.
bool ReadModelName(os::HidDevice& device, PX_ITEM_DEF& record) {
  if (record.model_id < kModelRows) return true;
  uint8_t reply[kPar2801Length];
  if (!Query(device, par2801::kNameQuery, par2801::kModelPage, reply)) return false;
  if (reply[2] == record.model_id) {
    PX_CHAR text[kNameLength];
    WidenBytes(text, reply + 3, kPar2801Length - 3);
    SetModelName(record, TextOf(text), record.vid != 1);
  }
  return true;
}

void TakeRefreshed(PX_ITEM_DEF& listed, const PX_ITEM_DEF& fresh) {
  listed.vid = fresh.vid;
  listed.fw_version = fresh.fw_version;
  listed.model_id = fresh.model_id;
  listed.sensor_index = fresh.sensor_index;
  listed.mode_value = fresh.mode_value;
  listed.pc_index = fresh.pc_index;
  listed.rate = fresh.rate;
  listed.slot_extra = fresh.slot_extra;
  std::memcpy(listed.bt_address, fresh.bt_address, sizeof(listed.bt_address));
  std::memcpy(listed.name, fresh.name, sizeof(listed.name));
  std::memcpy(listed.sensor_name, fresh.sensor_name, sizeof(listed.sensor_name));
  std::memcpy(listed.product, fresh.product, sizeof(listed.product));
  std::memcpy(listed.manufacturer, fresh.manufacturer, sizeof(listed.manufacturer));
}

// Reads the identification and the queries again. A device that fails part way leaves
// its record as it was.
int Par2801Refresh(uint32_t unique_id) {
  DeviceSession session;
  if (!OpenSession(unique_id, os::kHidOpenQuery, &session)) return 0;
  PX_ITEM_DEF fresh = session.record;
  Par2801State state = ListedState<Par2801State>(session);
  uint8_t reply[kPar2801Length] = {};
  if (!Identify(*session.device, reply)) return 0;
  FillIdentification(fresh, state, reply);
  FillNames(fresh, reply);
  if (!ReadOwner(*session.device, fresh) || !ReadModelName(*session.device, fresh)) return 0;
  StoreRefreshed(fresh, state, TakeRefreshed);
  return 1;
}

}  // namespace

bool ProbePar2801(const std::u16string& path) {
  ProbeSession session;
  if (!session.Open(path, os::kHidOpenQuery, PX_FAMILY_PAR2801, false)) return false;
  const core::ModelTable& models = core::Models();
  if (!FamilyPresent(models, PX_FAMILY_PAR2801) && !FamilyPresent(models, PX_FAMILY_PAR2801_B) &&
      !FamilyPresent(models, PX_FAMILY_PAR2801_C) && !FamilyPresent(models, PX_FAMILY_PAR2801_D)) {
    return false;
  }
  if (session.caps.feature_length != kPar2801Length) return false;
  uint8_t reply[kPar2801Length] = {};
  if (!Identify(session.device(), reply)) return false;
  PX_ITEM_DEF& record = session.record;
  record.type = FamilyOf(reply[7]);
  FillIdentification(record, session.made.family_state<Par2801State>(), reply);
  if (!session.Accepted(record.vid, kAnyCode, record.model_id, false)) return false;
  FillNames(record, reply);
  if (record.type == PX_FAMILY_PAR2801_C || record.type == PX_FAMILY_PAR2801_D) {
    session.made.AllocateWork(kParBufferSize);
  }
  // A device that leaves a query unanswered is listed with what it told.
  ReadOwner(session.device(), record);
  ReadModelName(session.device(), record);
  record.operations.refresh = Par2801Refresh;
  return session.Add();
}

}  // namespace px::devices
