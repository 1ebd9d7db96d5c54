// The AIT exchange: feature report 0 of 9 bytes; byte 0 is written by the exchange.
#pragma once

#include <cstdint>

#include "devices/exchange/exchange.h"
#include "os/hid.h"

namespace px::devices {

constexpr uint32_t kAitLength = 9;

// The command and reply buffers hold at least kAitLength bytes.
int AitExchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags);

}  // namespace px::devices
