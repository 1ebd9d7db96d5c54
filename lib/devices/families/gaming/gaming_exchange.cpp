// The 64-byte gaming exchanges: feature report 1, byte 63 = XOR of bytes 1 to 62;
// the 8-bit controller polls every 2 ms, the ARM controller every 1 ms, 200 times.
#include "devices/exchange/exchange.h"
#include "devices/exchange/feature_exchange.h"
#include "devices/families/gaming/gaming_exchange.h"

namespace px::devices {
namespace {

void GamingChecksum(uint8_t* command) { command[63] = XorBytes(command, 1, 62); }

constexpr FeatureFamily kGaming8Bit = {1, kGamingLength, GamingChecksum, 200, 2, 200, 2, false, false};
constexpr FeatureFamily kGamingArm = {1, kGamingLength, GamingChecksum, 200, 1, 200, 1, false, false};

}  // namespace

int Gaming8BitExchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags) {
  return FeatureExchange(device, kGaming8Bit, command, reply, delay_ms, flags);
}

int GamingArmExchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags) {
  return FeatureExchange(device, kGamingArm, command, reply, delay_ms, flags);
}

}  // namespace px::devices
