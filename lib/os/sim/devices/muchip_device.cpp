// The Muchip and Nordic receivers: output report 1 answered by input report 1.
// Command byte 0 greets (reply byte 1 = 1), 3 gives status and version (Muchip marks
// itself with 0x22 0x33 0x44 in bytes 5 to 7), 1 gives the firmware revision.
#include <algorithm>

#include "os/sim/devices/virtual_devices.h"

namespace px::sim {

VirtualMuchip::VirtualMuchip(Text path, Text container, bool nordic, uint16_t version, uint8_t fw_version)
    : VirtualDevice(std::move(path), std::move(container)), nordic_(nordic), version_(version),
      fw_version_(fw_version) {}

void VirtualMuchip::DropAnswers(int count) {
  std::lock_guard<std::mutex> hold(lock());
  drop_ = count;
}

os::HidCaps VirtualMuchip::FirmwareCaps() const { return {0xFF12, 1, 8, 8, 0}; }

bool VirtualMuchip::FirmwareWrite(const uint8_t* buffer, uint32_t count) {
  if (count < 2 || buffer[0] != 1) return false;
  if (drop_ > 0) {
    --drop_;
    return true;
  }
  std::vector<uint8_t> reply(8, 0);
  reply[0] = 1;
  reply[1] = buffer[1] == 0 ? 1 : buffer[1];
  if (buffer[1] == 3) {
    reply[2] = 0x05;  // status
    reply[3] = static_cast<uint8_t>(version_ >> 8);
    reply[4] = static_cast<uint8_t>(version_);
    const uint8_t mark[3] = {0x22, 0x33, 0x44};
    if (nordic_) {
      reply[5] = 0x07;
    } else {
      std::copy(mark, mark + 3, reply.begin() + 5);
    }
  } else if (buffer[1] == 1) {
    reply[4] = fw_version_;
  }
  replies_.push_back(std::move(reply));
  return true;
}

bool VirtualMuchip::FirmwareRead(uint8_t* buffer, uint32_t count) {
  if (replies_.empty()) return false;
  std::fill(buffer, buffer + count, 0);
  std::copy(replies_.front().begin(), replies_.front().begin() + std::min<size_t>(count, 8), buffer);
  replies_.pop_front();
  return true;
}

}  // namespace px::sim
