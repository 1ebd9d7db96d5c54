// The probe of family 5 (`gaming_g4`): identification in indexed strings 199 ("ARG") and
// 198, the DPI table, the memory size and the button defaults; after adding, the device
// learns its identifier. Commands: 1 reads four bytes at an address, 2 writes two, 3
// reads a DPI level, 9 sets the identifier (byte 8), echoed in reply byte 7.
#include <cstring>

#include "devices/exchange/exchange.h"
#include "devices/families/gaming/gaming_exchange.h"
#include "devices/families/gaming/gaming_family.h"
#include "devices/name_tables.h"
#include "devices/probes/probe_session.h"
#include "devices/record_text.h"
#include "devices/records.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

constexpr uint8_t kReadMemory = 1;
constexpr uint8_t kWriteMemory = 2;
constexpr uint8_t kReadDpi = 3;
constexpr uint8_t kSetIdentifier = 9;
constexpr uint8_t kMarker = 0x12;
constexpr uint32_t kMarkerAddress = 0xFFFE;
constexpr uint32_t kSmallestMemory = 0x100;
constexpr int kButtonDefaultBytes = 32;
constexpr int kIdentifierTries = 50;
constexpr uint32_t kIdentifierPauseMs = 2;

bool Command(os::HidDevice& device, uint8_t code, uint32_t address, uint8_t a, uint8_t b, uint8_t* reply) {
  uint8_t command[kG4Length] = {0, code, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address), a, b};
  std::memset(reply, 0, kG4Length);
  return GamingG4Exchange(device, command, reply, kIdentifierPauseMs, 0) == kExchangeDone && reply[1] == code;
}

bool MarkerAt(os::HidDevice& device, uint32_t address) {
  uint8_t reply[kG4Length];
  return Command(device, kReadMemory, address, 0, 0, reply) && reply[4] == kMarker && reply[5] == kMarker;
}

// The memory wraps at its size: the marker at the top of the address space shows up at
// the top of every range that is at least as large as the memory.
uint32_t MemoryTop(os::HidDevice& device) {
  uint8_t reply[kG4Length];
  if (!MarkerAt(device, kMarkerAddress)) Command(device, kWriteMemory, kMarkerAddress, kMarker, kMarker, reply);
  uint32_t size = kMarkerAddress + 2;
  while (size > kSmallestMemory && MarkerAt(device, size / 2 - 2)) size /= 2;
  return size - 1;
}

void ReadDeviceState(os::HidDevice& device, PX_ITEM_DEF& record, GamingState& state, uint8_t* gaming) {
  uint8_t reply[kG4Length];
  for (int level = 0; level < 5; ++level) {
    if (!Command(device, kReadDpi, static_cast<uint32_t>(level) << 8, 0, 0, reply)) continue;
    record.dpi_x[level] = reply[3] * 100u;
    record.dpi_y[level] = reply[4] * 100u;
    record.dpi_level = reply[5];
    record.state_index = reply[6];
  }
  state.memory_top = MemoryTop(device);
  for (int offset = 0; offset < kButtonDefaultBytes; offset += 4) {
    if (Command(device, kReadMemory, static_cast<uint32_t>(offset), 0, 0, reply)) {
      std::memcpy(gaming + offset, reply + 4, 4);
    }
  }
}

// The device keeps one byte of its identifier; tell it until it echoes, a bounded
// number of times.
void SendIdentifier(const std::u16string& path, uint32_t unique_id) {
  auto device = OpenInterface(path, os::kHidOpenQuery);
  if (device == nullptr) return;
  const uint8_t value = static_cast<uint8_t>((unique_id / 10) % 256);
  for (int attempt = 0; attempt < kIdentifierTries; ++attempt) {
    uint8_t command[kG4Length] = {0, kSetIdentifier};
    command[8] = value;
    uint8_t reply[kG4Length] = {};
    if (GamingG4Exchange(*device, command, reply, kIdentifierPauseMs, 0) == kExchangeDone && reply[7] == value) return;
    Wait(kIdentifierPauseMs);
  }
}

}  // namespace

bool ProbeG4(const std::u16string& path) {
  ProbeSession session;
  if (!session.Open(path, os::kHidOpenQuery, PX_FAMILY_GAMING_G4, true)) return false;
  const os::HidCaps& caps = session.caps;
  if (caps.usage_page != 1 || caps.usage != 2 || caps.feature_length != kG4Length) return false;
  uint8_t id[8];
  if (!session.ReadIndexedString(199, id, sizeof(id)) || std::memcmp(id + 2, "ARG", 3) != 0) return false;
  PX_ITEM_DEF& record = session.record;
  record.fw_version = id[5];
  record.sensor_index = id[6];
  uint8_t model[4];
  if (record.fw_version > 27 && session.ReadIndexedString(198, model, sizeof(model))) {
    record.model_id = model[0];
    record.vid = model[1];
    record.pid = model[2];
  }
  session.made.AllocateGaming();
  session.made.AllocateWork(kGamingBufferSize);
  ReadDeviceState(session.device(), record, session.made.family_state<GamingState>(), session.made.gaming());
  CopyName(NameTable::kG4Models, record.model_id, record.name);
  if (record.sensor_index > 16) record.sensor_index = 0;
  CopyName(NameTable::kG4Sensors, record.sensor_index, record.sensor_name);
  session.ReadProductStrings();
  session.Add();
  if (record.unique_id != 0) SendIdentifier(path, record.unique_id);
  return true;
}

}  // namespace px::devices
