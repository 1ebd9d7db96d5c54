// Report 7 (family 6): 8 bytes sealed with the XOR; a 35-byte form carries buttons in
// byte 1 without a checksum. Byte 0 is the report identifier.
#pragma once

#include <cstdint>

namespace px::input::reports {

constexpr uint8_t kReport7Id = 7;
constexpr uint32_t kReport7Size = 8;
constexpr uint32_t kReport7LongSize = 35;
constexpr uint8_t kReport7KeepAlive[4] = {0xFF, 0xFF, 0x0C, 0x12};  // bytes 1 to 4
constexpr uint8_t kReport7Status[2] = {0xFE, 0xFD};                 // bytes 1, 2; state 3, DPI level 4

}  // namespace px::input::reports
