// The gaming ARM or 8-bit mouse: identification in indexed string 199 ("AG"), the DPI
// table (command 0x20), memory size (0x21), button defaults (0x22), wireless status
// (0x23), all through feature report 1 of 64 bytes.
#include <cstring>

#include "os/sim/devices/virtual_devices.h"

namespace px::sim {

VirtualGaming::VirtualGaming(Text path, Text container, GamingIdentity identity)
    : FeatureDevice(std::move(path), std::move(container), 1, 64), identity_(identity) {
  const GamingIdentity& id = identity_;
  SetIndexedString(199, {0, 0, 'A', 'G', id.chip_type, id.vid, id.pid, id.model_id, id.sensor_index, id.fw_version,
                         static_cast<uint8_t>(id.wireless ? 0x40 : 0), id.interval});
}

os::HidCaps VirtualGaming::FirmwareCaps() const { return {0xFF18, 1, 0, 0, 64}; }

bool VirtualGaming::ChecksumValid(const uint8_t* command) const { return XorOf(command, 1, 63) == 0; }

void VirtualGaming::Answer(const uint8_t* command, uint8_t* reply) {
  std::memset(reply, 0, 64);
  reply[1] = command[1];
  switch (command[1]) {
    case 0x20:  // level, state index, then five x and y pairs (16-bit, high byte first)
      reply[2] = 2;
      reply[3] = 1;
      for (int level = 0; level < 5; ++level) {
        const uint16_t dpi = static_cast<uint16_t>(400 * (level + 1));
        reply[4 + 4 * level] = static_cast<uint8_t>(dpi >> 8);
        reply[5 + 4 * level] = static_cast<uint8_t>(dpi);
        reply[6 + 4 * level] = static_cast<uint8_t>(dpi >> 8);
        reply[7 + 4 * level] = static_cast<uint8_t>(dpi);
      }
      break;
    case 0x21:
      reply[2] = static_cast<uint8_t>(identity_.memory_top >> 16);
      reply[3] = static_cast<uint8_t>(identity_.memory_top >> 8);
      reply[4] = static_cast<uint8_t>(identity_.memory_top);
      break;
    case 0x22:
      for (int i = 0; i < 56; ++i) reply[2 + i] = static_cast<uint8_t>(i + 1);
      break;
    case 0x23:
      reply[2] = 0x21;  // status
      reply[3] = 1;
      reply[4] = 2;
      reply[5] = 3;
      break;
    default:
      break;
  }
  reply[63] = XorOf(reply, 1, 62);
}

}  // namespace px::sim
