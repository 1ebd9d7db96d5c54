// The Muchip exchange: the command as an output report, the reply as an input report.
#pragma once

#include <cstdint>

#include "devices/exchange/exchange.h"
#include "os/hid.h"

namespace px::devices {

// Repeated up to 12 writes while nothing comes. 0 when a write fails or no reply
// arrives; the reply buffer is left as it was then.
int MuchipExchange(os::HidDevice& device, const uint8_t* command, uint32_t command_length, uint8_t* reply,
                   uint32_t reply_length, bool expect_reply);

}  // namespace px::devices
