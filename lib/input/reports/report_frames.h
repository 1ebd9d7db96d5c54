// What every vendor report shares: the payload XOR that seals most of them, and the
// long reports that any listed device sends. Byte 0 is the report identifier; byte
// numbers count from it. Each family's own reports are described in its folder.
#pragma once

#include <cstdint>

namespace px::input::reports {

// XOR of bytes 1 .. size-1: zero for a report whose last byte is the XOR of the others.
inline uint8_t XorOfPayload(const uint8_t* report, uint32_t size) {
  uint8_t x = 0;
  for (uint32_t i = 1; i < size; ++i) x ^= report[i];
  return x;
}

// Writes the last byte so that the payload's XOR is zero.
inline void SealXor(uint8_t* report, uint32_t size) {
  report[size - 1] = 0;
  report[size - 1] = XorOfPayload(report, size);
}

// Long reports: more than 12 bytes sealed with the XOR, from a listed device.
constexpr uint32_t kLongMinSize = 13;
constexpr uint8_t kLongDpi = 12;          // byte 1; level 2, x 3, y 4, state 5
constexpr uint8_t kLongButtonWord = 11;   // byte 1; buttons in bytes 2, 3
constexpr uint8_t kLongAcknowledge = 19;  // bytes 1 and 2; data 4 to 6, code 7

// Reports of this size or less are parsed by their markers even when their XOR is zero.
constexpr uint32_t kShortReportMax = 12;

}  // namespace px::input::reports
