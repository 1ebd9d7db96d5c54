// The report-7 device: output report 7 is answered by input report 7 carrying 0x12 'B'
// 'T', its identification, report rate and Bluetooth address.
#include <algorithm>

#include "os/sim/devices/virtual_devices.h"

namespace px::sim {

VirtualReport7::VirtualReport7(Text path, Text container, Report7Identity identity)
    : VirtualDevice(std::move(path), std::move(container)), identity_(identity) {}

os::HidCaps VirtualReport7::FirmwareCaps() const {
  return {0xFF31, 1, identity_.report_length, identity_.report_length, 0};
}

bool VirtualReport7::FirmwareWrite(const uint8_t* buffer, uint32_t count) {
  // Any output report 7 of at least 17 bytes queues one reply, whatever its content.
  if (count < 17 || buffer[0] != 7) return false;
  // The reply is at least 20 bytes, so indices up to 19 exist even when report_length is smaller.
  std::vector<uint8_t> reply(std::max<size_t>(identity_.report_length, 20), 0);
  reply[0] = 7;
  reply[1] = 0x12;
  reply[2] = 'B';
  reply[3] = 'T';
  reply[4] = identity_.fw_version;
  reply[5] = identity_.model_id;
  reply[7] = identity_.sensor_index;
  // The rate is split in base 255: 1000 gives 235 in byte 12 and 3 in byte 13.
  reply[12] = static_cast<uint8_t>(identity_.rate % 255);
  reply[13] = static_cast<uint8_t>(identity_.rate / 255);
  std::copy(identity_.bt_address.begin(), identity_.bt_address.end(), reply.begin() + 14);
  replies_.push_back(std::move(reply));
  return true;
}

// Replies leave in write order, one per read. A short buffer truncates the reply, a longer one is
// zero-padded, and an empty queue fails the read.
bool VirtualReport7::FirmwareRead(uint8_t* buffer, uint32_t count) {
  if (replies_.empty()) return false;
  const std::vector<uint8_t>& reply = replies_.front();
  std::fill(buffer, buffer + count, 0);
  std::copy(reply.begin(), reply.begin() + std::min<size_t>(count, reply.size()), buffer);
  replies_.pop_front();
  return true;
}

}  // namespace px::sim
