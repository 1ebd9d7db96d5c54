// The probe of families 14 and 15 (receivers) and 16 (single mouse) of `par2403`: the
// identification in indexed string 199 ("AP"); and the family's refresh operation,
// which reads the identification again.
#include <cstring>

#include "devices/exchange/exchange.h"
#include "devices/families/par2403/par2403_exchange.h"
#include "devices/families/par2403/par2403_family.h"
#include "devices/families/par2403/par2403_frames.h"
#include "devices/operations/device_session.h"
#include "devices/probes/probe_session.h"
#include "devices/record_text.h"
#include "devices/records.h"

namespace px::devices {
namespace {

// The mouse name comes from identification bytes 101 to 116, widened into the record's name.
constexpr size_t kMouseNameStart = 101;
constexpr size_t kMouseNameLength = 16;
// Marks a linked slot in slot byte 1; AcceptReceiver only tests that byte for zero.
constexpr uint8_t kLinked = 3;
// Where the nine bytes of each slot's identification go in the receiver slot.
constexpr int kSlotOffsets[9] = {5, 6, 2, 3, 7, 4, 11, 12, 13};

using IdentificationBytes = uint8_t[par2403::kIdentificationLength];

// Big-endian 24-bit value: bytes 0x01, 0x02, 0x03 give 0x010203.
uint32_t Version24(const uint8_t* bytes) { return (bytes[0] << 16) | (bytes[1] << 8) | bytes[2]; }

int FamilyOf(uint8_t type) {
  // Bit 7 of the type byte is ignored, so 0x81 names the single mouse like 0x01; any other low
  // value gives 0, which callers treat as not this family.
  switch (type & 0x7F) {
    case 0: return PX_FAMILY_PAR2403_RX;
    case 1: return PX_FAMILY_PAR2403_MOUSE;
    case 2: return PX_FAMILY_PAR2403_RX_B;
    default: return 0;  // no known device: not ours
  }
}

// Reads the identification; the family it names, 0 when it is missing or unmarked.
int ReadIdentification(os::HidDevice& device, IdentificationBytes& id) {
  // Zeroing first keeps bytes the indexed string does not fill at 0 on every call. The checks run
  // in order: the string must be readable, bytes 2 and 3 must hold the mark, then byte 8 picks the
  // family.
  std::memset(id, 0, sizeof(id));
  if (!device.IndexedString(par2403::kIdentificationString, id, sizeof(id))) return 0;
  if (std::memcmp(id + 2, par2403::kIdentificationMark, sizeof(par2403::kIdentificationMark)) != 0) return 0;
  return FamilyOf(id[par2403::kTypeByte]);
}

void FillCommon(PX_ITEM_DEF& record, Par2403State& state, const IdentificationBytes& id) {
  // Uses identification bytes 4 to 14, skipping the type byte 8: bytes 9 and 10 go to the family
  // state and bytes 11 to 13 form the 24-bit version.
  record.model_id = id[4];
  record.vid = id[5];
  record.fw_version = id[6];
  record.slot_extra = id[7];
  state.reply_bytes = {id[9], id[10]};
  record.version = Version24(id + 11);
  record.status = id[14];
}

void FillMouse(PX_ITEM_DEF& record, const IdentificationBytes& id) {
  // Bytes 15 to 20 are reversed: id[20] becomes bt_address[0] and id[15] bt_address[5].
  for (int i = 0; i < 6; ++i) record.bt_address[i] = id[20 - i];
  WidenBytes(record.name, id + kMouseNameStart, kMouseNameLength);
}

void FillReceiver(PX_ITEM_DEF& record, Par2403State& state, const IdentificationBytes& id) {
  // The receiver layout reuses bytes 15 onward: version in 15 to 17, presence bits in 18 and link
  // bits in 19 with bit n for slot n, then nine bytes per slot from byte 20. Example: slot 1 takes
  // bytes 29 to 37, byte 29 going to slot byte 5 and byte 31 to slot byte 2.
  state.receiver_version = Version24(id + 15);
  for (int n = 0; n < 6; ++n) {
    uint8_t* slot = record.slots[n].bytes;
    slot[0] = (id[18] >> n) & 1;
    slot[1] = ((id[19] >> n) & 1) ? kLinked : 0;
    for (int k = 0; k < 9; ++k) slot[kSlotOffsets[k]] = id[20 + 9 * n + k];
  }
}

void FillFamily(PX_ITEM_DEF& record, Par2403State& state, const IdentificationBytes& id) {
  FillCommon(record, state, id);
  if (record.type == PX_FAMILY_PAR2403_MOUSE) {
    FillMouse(record, id);
  } else {
    FillReceiver(record, state, id);
  }
}

// The acceptance test for slot 0 and every linked slot.
bool AcceptReceiver(const ProbeSession& session) {
  const PX_ITEM_DEF& record = session.record;
  for (int n = 0; n < 6; ++n) {
    // Slot 0 is always tested, other slots only when linked; the first slot whose byte 2 is
    // accepted with the record's vid accepts the whole receiver.
    if (n > 0 && record.slots[n].bytes[1] == 0) continue;
    if (session.Accepted(record.vid, kAnyCode, record.slots[n].bytes[2], false)) return true;
  }
  return false;
}

void TakeRefreshed(PX_ITEM_DEF& listed, const PX_ITEM_DEF& fresh) {
  // Only identification-derived fields are copied; the listed record's type, unique id and
  // operations stay as they are.
  listed.model_id = fresh.model_id;
  listed.vid = fresh.vid;
  listed.fw_version = fresh.fw_version;
  listed.slot_extra = fresh.slot_extra;
  listed.version = fresh.version;
  listed.status = fresh.status;
  std::memcpy(listed.slots, fresh.slots, sizeof(listed.slots));
  std::memcpy(listed.bt_address, fresh.bt_address, sizeof(listed.bt_address));
  std::memcpy(listed.name, fresh.name, sizeof(listed.name));
}

// Reads the identification again. A device that does not answer it, or now names
// another family, leaves its record as it was.
int Par2403Refresh(uint32_t unique_id) {
  DeviceSession session;
  if (!OpenSession(unique_id, os::kHidOpenQuery, &session)) return 0;
  IdentificationBytes id;
  // A family of 0 from a failed read also differs from the record's type, so the record is left
  // untouched and 0 returned.
  if (ReadIdentification(*session.device, id) != session.record.type) return 0;
  // Starting from the listed record and its listed state keeps every field FillFamily does not
  // write.
  PX_ITEM_DEF fresh = session.record;
  Par2403State state = ListedState<Par2403State>(session);
  FillFamily(fresh, state, id);
  StoreRefreshed(fresh, state, TakeRefreshed);
  return 1;
}

}  // namespace

bool ProbePar2403(const std::u16string& path) {
  ProbeSession session;
  if (!session.Open(path, os::kHidOpenQuery, PX_FAMILY_PAR2403_RX, false)) return false;
  IdentificationBytes id;
  const int family = ReadIdentification(session.device(), id);
  if (family == 0) return false;
  // The identification is read before the capabilities are checked; the interface must then be
  // Generic Desktop usage 2 with 65-byte feature reports.
  const os::HidCaps& caps = session.caps;
  if (caps.usage_page != 1 || caps.usage != 2 || caps.feature_length != kPar2403Length) return false;
  PX_ITEM_DEF& record = session.record;
  record.type = family;
  CopyText(record.name, u"PAR_RX");
  session.ReadProductStrings();
  FillFamily(record, session.made.family_state<Par2403State>(), id);
  // The single mouse is accepted by its model byte, a receiver by its slots; only an accepted
  // device gets work buffers and the refresh operation before it is added.
  const bool accepted = family == PX_FAMILY_PAR2403_MOUSE
                            ? session.Accepted(record.vid, kAnyCode, record.model_id, false)
                            : AcceptReceiver(session);
  if (!accepted) return false;
  session.made.AllocateWork(kParBufferSize);
  record.operations.refresh = Par2403Refresh;
  return session.Add();
}

}  // namespace px::devices
