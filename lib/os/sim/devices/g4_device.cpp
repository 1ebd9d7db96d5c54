// The G4 gaming mouse: identification in indexed strings 199 and 198, a wrapping
// memory (command 1 reads four bytes, command 2 writes two), the DPI table (command 3)
// and the identifier echo (command 9, identifier in byte 8, echoed in byte 7).
#include <cstring>

#include "os/sim/devices/virtual_devices.h"

namespace px::sim {

VirtualG4::VirtualG4(Text path, Text container, G4Identity identity)
    : FeatureDevice(std::move(path), std::move(container), 0, 9), identity_(identity), memory_(identity.memory_size) {
  SetIndexedString(199, {0, 0, 'A', 'R', 'G', identity_.fw_version, identity_.sensor_index});
  SetIndexedString(198, {identity_.model_id, identity_.vid, identity_.pid});
}

uint8_t VirtualG4::Identifier() {
  std::lock_guard<std::mutex> hold(lock());
  return identifier_;
}

os::HidCaps VirtualG4::FirmwareCaps() const { return {1, 2, 5, 0, 9}; }

bool VirtualG4::ChecksumValid(const uint8_t* command) const {
  return command[1] == 9 || XorOf(command, 1, 8) == 0;
}

void VirtualG4::Answer(const uint8_t* command, uint8_t* reply) {
  std::memset(reply, 0, 9);
  reply[1] = command[1];
  const uint32_t address = (command[2] << 8) | command[3];
  auto cell = [&](uint32_t offset) -> uint8_t& { return memory_[(address + offset) % memory_.size()]; };
  switch (command[1]) {
    case 1:  // read four bytes
      for (int i = 0; i < 4; ++i) reply[4 + i] = cell(i);
      break;
    case 2:  // write two bytes
      cell(0) = command[4];
      cell(1) = command[5];
      break;
    case 3:  // DPI level command[2]: x and y in hundreds; current level and state
      reply[2] = command[2];
      reply[3] = static_cast<uint8_t>(8 * (command[2] + 1));
      reply[4] = static_cast<uint8_t>(8 * (command[2] + 1));
      reply[5] = 1;  // current level
      reply[6] = 2;  // state index
      break;
    case 9:
      if (identity_.echo_identifier) identifier_ = command[8];
      reply[7] = identifier_;
      break;
    default:
      break;
  }
  reply[8] = XorOf(reply, 1, 7);
}

}  // namespace px::sim
