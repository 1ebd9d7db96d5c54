// The signature-33 device: feature report 0 of 33 bytes carries the signature
// 0x0C 0x12 0x03 0x05 'P' 'X', its identification and a name from byte 17.
#include <cstring>

#include "os/sim/devices/virtual_devices.h"

namespace px::sim {

VirtualSignature33::VirtualSignature33(Text path, Text container, Signature33Identity identity)
    : FeatureDevice(std::move(path), std::move(container), 0, 33) {
  const uint8_t head[] = {0, 0x0C, 0x12, 0x03, 0x05, 'P', 'X', identity.fw_version, identity.model_id, identity.vid};
  std::memcpy(status_.data(), head, sizeof(head));
  std::memcpy(status_.data() + 17, identity.name.data(), std::min<size_t>(identity.name.size(), 16));
}

os::HidCaps VirtualSignature33::FirmwareCaps() const { return {0xFF00, 1, 0, 0, 33}; }

void VirtualSignature33::Answer(const uint8_t*, uint8_t*) {}

}  // namespace px::sim
