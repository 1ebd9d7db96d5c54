// The PAR2403 exchange: feature report 0 of 65 bytes; byte 0 is written by the exchange.
#pragma once

#include <cstdint>

#include "devices/exchange/exchange.h"
#include "os/hid.h"

namespace px::devices {

constexpr uint32_t kPar2403Length = 65;

// `timeout_ms` bounds the reply poll; there is no fixed wait before it. The command and
// reply buffers hold at least kPar2403Length bytes.
int Par2403Exchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t timeout_ms, int flags);

}  // namespace px::devices
