// The Mosart receiver: feature report 1 of 9 bytes. The Win8 variant answers "MO8" and
// its firmware revision; the other keeps its revision in indexed string 148 ("23").
#include <algorithm>
#include <cstring>

#include "os/sim/devices/virtual_devices.h"

namespace px::sim {

VirtualMosart::VirtualMosart(Text path, Text container, bool win8, uint8_t fw_version, uint16_t feature_length)
    : FeatureDevice(std::move(path), std::move(container), 1, std::max<uint16_t>(feature_length, 9)), win8_(win8),
      fw_version_(fw_version), feature_length_(std::max<uint16_t>(feature_length, 9)) {
  SetAttributes(0x062A, 0x4102);
  if (!win8_) SetIndexedString(148, {'2', '3', 0, fw_version_});
}

os::HidCaps VirtualMosart::FirmwareCaps() const { return {1, 2, 5, 0, feature_length_}; }

void VirtualMosart::Answer(const uint8_t*, uint8_t* reply) {
  std::memset(reply, 0, feature_length_);
  if (win8_) {
    reply[2] = 'M';
    reply[3] = 'O';
    reply[4] = '8';
    reply[5] = fw_version_;
  }
}

}  // namespace px::sim
