// The G4 exchange: feature report 0 of 9 bytes; byte 8 = XOR of bytes 1 to 7 unless the
// command (byte 1) is 9, whose byte 8 carries data. Nine 1 ms pre-polls, after which the
// command goes out even if the device is still busy; 200 x 1 ms reply polls.
#include "devices/exchange/exchange.h"
#include "devices/exchange/feature_exchange.h"
#include "devices/families/gaming/gaming_exchange.h"

namespace px::devices {
namespace {

constexpr uint8_t kDataInByte8 = 9;

void G4Checksum(uint8_t* command) {
  if (command[1] != kDataInByte8) command[8] = XorBytes(command, 1, 7);
}

constexpr FeatureFamily kG4 = {0, kG4Length, G4Checksum, 9, 1, 200, 1, true, false};

}  // namespace

int GamingG4Exchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags) {
  return FeatureExchange(device, kG4, command, reply, delay_ms, flags);
}

}  // namespace px::devices
