// The PAR2801 exchange: feature report of 21 bytes; byte 0 is written by the exchange.
#pragma once

#include <cstdint>

#include "devices/exchange/exchange.h"
#include "os/hid.h"

namespace px::devices {

constexpr uint32_t kPar2801Length = 21;

// Holds the PAR2801 exchange mutex from before sending until the reply poll ends. The
// command and reply buffers hold at least kPar2801Length bytes.
int Par2801Exchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags);

}  // namespace px::devices
