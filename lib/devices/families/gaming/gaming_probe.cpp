// The probe of families 3 (`gaming_arm`) and 4 (`gaming_8bit`): identification in indexed
// string 199 ("AG"), then the DPI table, memory size and button defaults read into the
// record. Commands: 0x20 DPI table, 0x21 memory size, 0x22 button defaults, 0x23
// wireless status.
#include <cstdio>
#include <cstring>

#include "devices/exchange/exchange.h"
#include "devices/families/gaming/gaming_exchange.h"
#include "devices/families/gaming/gaming_family.h"
#include "devices/name_tables.h"
#include "devices/probes/probe_session.h"
#include "devices/record_text.h"
#include "devices/records.h"

namespace px::devices {
namespace {

// Each command code must come back in reply byte 1 for Ask to succeed.
constexpr uint8_t kReadDpiTable = 0x20;
constexpr uint8_t kReadMemorySize = 0x21;
constexpr uint8_t kReadButtonDefaults = 0x22;
constexpr uint8_t kReadWirelessStatus = 0x23;
// Chip bytes at or above this mark the ARM controller; lower ones mark the 8-bit controller.
constexpr uint8_t kFirstArmChip = 11;
constexpr uint32_t kDelayMs = 2;
// Copied from reply byte 2 on, so bytes 2 to 57 of the 64-byte reply are used.
constexpr int kButtonDefaultBytes = 56;

using Exchange = int (*)(os::HidDevice&, uint8_t*, uint8_t*, uint32_t, int);

// The reply is cleared first, so on failure the caller sees zeros rather than stale data; success
// needs a completed exchange and the echoed code.
bool Ask(os::HidDevice& device, Exchange exchange, uint8_t code, uint8_t* reply) {
  uint8_t command[kGamingLength] = {};
  command[1] = code;
  std::memset(reply, 0, kGamingLength);
  return exchange(device, command, reply, kDelayMs, 0) == kExchangeDone && reply[1] == code;
}

void ReadDeviceState(os::HidDevice& device, Exchange exchange, PX_ITEM_DEF& record, GamingState& state,
                     uint8_t* gaming) {
  uint8_t reply[kGamingLength];
  if (Ask(device, exchange, kReadDpiTable, reply)) {
    record.dpi_level = reply[2];
    record.state_index = reply[3];
    for (int level = 0; level < 5; ++level) {
      // Five levels of four bytes from reply byte 4, each a big-endian x then y: level 0 uses
      // bytes 4 to 7, level 4 bytes 20 to 23; bytes 0x03 0x20 give 800.
      record.dpi_x[level] = (reply[4 + 4 * level] << 8) | reply[5 + 4 * level];
      record.dpi_y[level] = (reply[6 + 4 * level] << 8) | reply[7 + 4 * level];
    }
  }
  // Big-endian 24-bit value in bytes 2 to 4.
  if (Ask(device, exchange, kReadMemorySize, reply)) state.memory_top = (reply[2] << 16) | (reply[3] << 8) | reply[4];
  if (Ask(device, exchange, kReadButtonDefaults, reply)) std::memcpy(gaming, reply + 2, kButtonDefaultBytes);
}

void NameWireless(os::HidDevice& device, Exchange exchange, PX_ITEM_DEF& record) {
  const char16_t* model = NameOf(NameTable::kGamingModels, record.model_id);
  // A model missing from the table leaves empty brackets: "Gaming RX[]".
  CopyText(record.name, u"Gaming RX[" + std::u16string(model != nullptr ? model : u"") + u"]");
  uint8_t reply[kGamingLength];
  if (Ask(device, exchange, kReadWirelessStatus, reply)) {
    record.status = reply[2];
    record.version = (reply[3] << 16) | (reply[4] << 8) | reply[5];
  }
}

}  // namespace

bool ProbeGaming(const std::u16string& path) {
  ProbeSession session;
  // Opened as ARM; the real family is decided from the chip byte once string 199 is read.
  if (!session.Open(path, os::kHidOpenQuery, PX_FAMILY_GAMING_ARM, false)) return false;
  const os::HidCaps& caps = session.caps;
  if (caps.usage_page != 0xFF18 || caps.usage != 1 || caps.feature_length != kGamingLength) return false;
  uint8_t id[16];
  if (!session.ReadIndexedString(199, id, sizeof(id)) || id[2] != 'A' || id[3] != 'G') return false;
  PX_ITEM_DEF& record = session.record;
  const bool arm = id[4] >= kFirstArmChip;
  record.type = arm ? PX_FAMILY_GAMING_ARM : PX_FAMILY_GAMING_8BIT;
  GamingState& state = session.made.family_state<GamingState>();
  state.chip_type = id[4];
  record.vid = id[5];
  record.pid = id[6];
  record.model_id = id[7];
  record.sensor_index = id[8];
  record.fw_version = id[9];
  // Only ARM controllers with bit 0x40 in byte 10 are treated as wireless receivers.
  const bool wireless = arm && (id[10] & 0x40) != 0;
  if (arm) {
    const uint8_t g = id[11];
    // Low seven bits times 32 when the top bit is set, else times 16, over 1000: 0x85 gives 5 × 32
    // / 1000 = 0.16, and 0x0A gives 10 × 16 / 1000 = 0.16 too.
    record.rate = static_cast<float>((g & 0x7F) * ((g & 0x80) ? 32 : 16)) / 1000.0f;
  }
  // Rejected devices fail here, before any buffer is allocated or further command sent.
  if (!session.Accepted(record.vid, record.pid, record.model_id, true)) return false;
  session.made.AllocateGaming();
  session.made.AllocateWork(kGamingBufferSize);
  const Exchange exchange = arm ? GamingArmExchange : Gaming8BitExchange;
  ReadDeviceState(session.device(), exchange, record, state, session.made.gaming());
  // Indices above 20 fall back to 0 before the sensor name lookup.
  if (record.sensor_index > 20) record.sensor_index = 0;
  CopyName(NameTable::kGamingSensors, record.sensor_index, record.sensor_name);
  // Wireless receivers get the receiver name and status; wired devices take their name straight
  // from the model table.
  if (wireless) {
    NameWireless(session.device(), exchange, record);
  } else {
    CopyName(NameTable::kGamingModels, record.model_id, record.name);
  }
  session.ReadProductStrings();
  return session.Add();
}

}  // namespace px::devices
