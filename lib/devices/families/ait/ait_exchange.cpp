// The AIT receiver's exchange: feature report 0 of 9 bytes; byte 8 = byte 8 XOR bytes 1
// to 7 (callers leave it 0); polls of 100 x 2 ms.
#include "devices/exchange/exchange.h"
#include "devices/exchange/feature_exchange.h"
#include "devices/families/ait/ait_exchange.h"

namespace px::devices {
namespace {

void AitChecksum(uint8_t* command) { command[8] ^= XorBytes(command, 1, 7); }

constexpr FeatureFamily kAit = {0, kAitLength, AitChecksum, 100, 2, 100, 2, false, false};

}  // namespace

int AitExchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags) {
  return FeatureExchange(device, kAit, command, reply, delay_ms, flags);
}

}  // namespace px::devices
