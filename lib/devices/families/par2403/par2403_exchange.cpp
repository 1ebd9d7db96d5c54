// The PAR2403 exchange: feature report 0 of 65 bytes, byte 64 = XOR of bytes 1 to 63;
// 200 x 1 ms pre-polls; the reply is polled every 1 ms until the caller's time-out.
#include "devices/exchange/exchange.h"
#include "devices/exchange/feature_exchange.h"
#include "devices/families/par2403/par2403_exchange.h"

namespace px::devices {
namespace {

void Par2403Checksum(uint8_t* command) { command[64] = XorBytes(command, 1, 63); }

constexpr FeatureFamily kPar2403 = {0, kPar2403Length, Par2403Checksum, 200, 1, 0, 0, false, true};

}  // namespace

int Par2403Exchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t timeout_ms, int flags) {
  return FeatureExchange(device, kPar2403, command, reply, timeout_ms, flags);
}

}  // namespace px::devices
