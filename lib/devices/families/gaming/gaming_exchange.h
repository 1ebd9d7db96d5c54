// The gaming exchanges: 64-byte feature reports for the ARM and 8-bit controllers,
// 9-byte ones for the G4. Byte 0 is written by the exchange.
#pragma once

#include <cstdint>

#include "devices/exchange/exchange.h"
#include "os/hid.h"

namespace px::devices {

constexpr uint32_t kGamingLength = 64;
constexpr uint32_t kG4Length = 9;

// The command and reply buffers hold at least the controller's report length.
int Gaming8BitExchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags);
int GamingArmExchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags);
int GamingG4Exchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags);

}  // namespace px::devices
