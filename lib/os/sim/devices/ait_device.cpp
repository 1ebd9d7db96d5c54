// The AIT receiver: page 0 and page 1 identification queries; other commands echoed.
#include "os/sim/devices/virtual_devices.h"

namespace px::sim {

// When the identity carries string 199, indexed string 199 is set to a text made of that first
// character followed by a zero.
VirtualAit::VirtualAit(Text path, Text container, AitIdentity identity)
    : FeatureDevice(std::move(path), std::move(container), 0, 9), identity_(identity) {
  if (identity_.has_string_199) SetIndexedString(199, {identity_.string_199_first, 0});
}

os::HidCaps VirtualAit::FirmwareCaps() const { return {1, 2, 5, 0, 9}; }

// A command counts as valid only when XorOf(command, 1, 8) comes to zero, so a sender must choose
// its bytes in that span so that they cancel out.
bool VirtualAit::ChecksumValid(const uint8_t* command) const { return XorOf(command, 1, 8) == 0; }

void VirtualAit::Answer(const uint8_t* command, uint8_t* reply) {
  // A query has bytes 1 to 3 all zero, and byte 4 then picks the page. Any other command,
  // including a query for another page, is echoed back unchanged.
  const bool query = command[1] == 0 && command[2] == 0 && command[3] == 0;
  if (query && command[4] == 0) {
    // The version is split big-endian into bytes 6 to 8, so 0x010203 gives 1, 2, 3 and any higher
    // byte is dropped.
    const uint8_t page0[] = {0,
                             'Q',
                             'X',
                             identity_.fw_version,
                             identity_.fw_sub,
                             identity_.status,
                             static_cast<uint8_t>(identity_.version >> 16),
                             static_cast<uint8_t>(identity_.version >> 8),
                             static_cast<uint8_t>(identity_.version)};
    std::copy(page0, page0 + 9, reply);
  } else if (query && command[4] == 1) {
    const uint8_t page1[] = {0, 'I', 'R', identity_.rate_bits, identity_.model_id, 0, 0, 0, 0};
    std::copy(page1, page1 + 9, reply);
  } else {
    std::copy(command, command + 9, reply);
  }
}

}  // namespace px::sim
