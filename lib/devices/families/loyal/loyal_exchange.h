// The `loyal` exchange: feature report 0xBB of the device's length (7 to 11 bytes).
#pragma once

#include <cstdint>

#include "devices/exchange/exchange.h"
#include "os/hid.h"

namespace px::devices {

constexpr uint32_t kLoyalMinLength = 7;
constexpr uint32_t kLoyalMaxLength = 11;
constexpr uint8_t kLoyalReportId = 0xBB;

// `length` is the device's feature report length (7 to 11).
int LoyalExchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t length, uint32_t delay_ms,
                  int flags);
// The checksum byte of a `loyal` report of `length` bytes.
uint8_t LoyalChecksum(const uint8_t* report, uint32_t length);

}  // namespace px::devices
