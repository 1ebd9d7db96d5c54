// Probe 8, families 14 and 15 (receivers) and 16 (single mouse) of `par2403`: the
// identification in indexed string 199 ("AP").
#include "devices/probes/probe_session.h"
#include "devices/protocols/exchange.h"
#include "devices/record_text.h"
#include "devices/records.h"

namespace px::devices {
namespace {

// Length of the indexed string 199 read. Every offset used below, up to byte 116 of the name, lies
// within it.
constexpr uint32_t kIdentificationBytes = 240;
constexpr size_t kMouseNameStart = 101;
constexpr size_t kMouseNameLength = 16;
constexpr uint8_t kLinked = 3;
// Where the nine bytes of each slot's identification go in the receiver slot.
constexpr int kSlotOffsets[9] = {5, 6, 2, 3, 7, 4, 11, 12, 13};

// Three bytes, most significant first: 0x01 0x02 0x03 gives 0x010203.
uint32_t Version24(const uint8_t* bytes) { return (bytes[0] << 16) | (bytes[1] << 8) | bytes[2]; }

// Bit 7 of the type byte is ignored, so 0x81 counts as type 1.
int FamilyOf(uint8_t type) {
  switch (type & 0x7F) {
    case 0: return PX_FAMILY_PAR2403_RX;
    case 1: return PX_FAMILY_PAR2403_MOUSE;
    case 2: return PX_FAMILY_PAR2403_RX_B;
    default: return 0;  // no known device: not ours
  }
}

// The mouse is accepted by its own model identifier. Version, status, address and name are filled
// only after that.
bool AcceptMouse(ProbeSession& session, const uint8_t* id) {
  PX_ITEM_DEF& record = session.record;
  if (!session.Accepted(record.vid, kAnyCode, record.model_id, false)) return false;
  record.version = Version24(id + 11);
  record.status = id[14];
  // The address bytes are stored reversed: id[20] becomes bt_address[0] and id[15] becomes
  // bt_address[5].
  for (int i = 0; i < 6; ++i) record.bt_address[i] = id[20 - i];
  // The mouse's name replaces the PAR_RX name set earlier.
  WidenBytes(record.name, id + kMouseNameStart, kMouseNameLength);
  return true;
}

// The slots, then the acceptance test for slot 0 and every linked slot.
bool AcceptReceiver(ProbeSession& session, const uint8_t* id) {
  PX_ITEM_DEF& record = session.record;
  record.version = Version24(id + 11);
  record.status = id[14];
  record.receiver_version = Version24(id + 15);
  for (int n = 0; n < 6; ++n) {
    uint8_t* slot = record.slots[n].bytes;
    // Bit n of byte 18 and of byte 19 give slot n's first flag and its link state. A byte 19 of
    // 0x05 links slots 0 and 2.
    slot[0] = (id[18] >> n) & 1;
    slot[1] = ((id[19] >> n) & 1) ? kLinked : 0;
    // Slot n's nine bytes start at 20 + 9n and are scattered to the offsets kSlotOffsets lists.
    // Slot 1 uses bytes 29 to 37.
    for (int k = 0; k < 9; ++k) slot[kSlotOffsets[k]] = id[20 + 9 * n + k];
  }
  for (int n = 0; n < 6; ++n) {
    // Slot 0 is always tried, other slots only when linked. The first slot whose byte 2 model is
    // accepted accepts the whole receiver.
    if (n > 0 && record.slots[n].bytes[1] == 0) continue;
    if (session.Accepted(record.vid, kAnyCode, record.slots[n].bytes[2], false)) return true;
  }
  return false;
}

}  // namespace

bool ProbePar2403(const std::u16string& path) {
  ProbeSession session;
  // Opened as a receiver; the real family is read from the identification.
  if (!session.Open(path, os::kHidOpenQuery, PX_FAMILY_PAR2403_RX, false)) return false;
  uint8_t id[kIdentificationBytes];
  // The identification is read before the capabilities test, and its bytes 2 and 3 must hold 'A'
  // and 'P'.
  if (!session.ReadIndexedString(199, id, sizeof(id)) || id[2] != 'A' || id[3] != 'P') return false;
  const os::HidCaps& caps = session.caps;
  // Only the mouse collection whose feature length matches the par2403 exchange is kept.
  if (caps.usage_page != 1 || caps.usage != 2 || caps.feature_length != kPar2403Length) return false;
  PX_ITEM_DEF& record = session.record;
  record.type = FamilyOf(id[8]);
  if (record.type == 0) return false;
  record.model_id = id[4];
  record.vid = id[5];
  record.fw_version = id[6];
  record.slot_extra = id[7];
  record.reply_bytes[0] = id[9];
  record.reply_bytes[1] = id[10];
  CopyText(record.name, u"PAR_RX");
  session.ReadProductStrings();
  const bool accepted =
      record.type == PX_FAMILY_PAR2403_MOUSE ? AcceptMouse(session, id) : AcceptReceiver(session, id);
  if (!accepted) return false;
  // Work buffers are allocated only once the device is accepted, just before it is added.
  AllocateWorkBuffers(record, kParBufferSize);
  return session.Add();
}

}  // namespace px::devices
