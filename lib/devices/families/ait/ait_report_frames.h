// AIT (family 1) vendor reports: byte 1 = 0x12, byte 2 the kind.
#pragma once

#include <cstdint>

namespace px::input::reports {

constexpr uint8_t kAitMark = 0x12;
constexpr uint8_t kAitButtons = 0x14;      // buttons 3, 4, code 5; the model in byte 16
constexpr uint8_t kAitStatus = 0x13;       // fw_sub 4, model 5, flags 8, mode 9
constexpr uint8_t kAitByteButtons = 0x12;  // buttons 3, flags 7; the model in byte 16
constexpr uint32_t kAitButtonsMinSize = 6;
constexpr uint32_t kAitStatusMinSize = 10;
constexpr uint32_t kAitByteButtonsMinSize = 8;
constexpr uint32_t kAitModelByte = 16;
constexpr uint8_t kAitAsksRefresh = 0x20;  // in the flags byte

}  // namespace px::input::reports
