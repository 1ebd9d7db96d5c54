// The `loyal` vendor reports: report 0xBB of the device's feature length, last byte =
// 0x12 XOR the bytes between, so a valid report's payload XOR is 0x12. Byte 0 is the
// report identifier; byte numbers count from it.
#pragma once

#include <cstdint>

#include "input/reports/report_frames.h"

namespace px::input::reports {

constexpr uint8_t kLoyalReportId = 0xBB;
constexpr uint8_t kLoyalSeed = 0x12;
constexpr uint32_t kLoyalMinSize = 8;
constexpr uint8_t kLoyalLink = 3;     // byte 1; byte 2: 1 linked, 0 unlinked
constexpr uint8_t kLoyalButtons = 4;  // byte 1; buttons in bytes 2, 3, signed wheel in byte 5
constexpr uint32_t kLoyalWheelUp = 0x100;
constexpr uint32_t kLoyalWheelDown = 0x200;

inline void SealLoyal(uint8_t* report, uint32_t size) {
  SealXor(report, size);
  report[size - 1] ^= kLoyalSeed;
}

}  // namespace px::input::reports
