// PAR2403 vendor reports: report 0 of 33 bytes sealed with the XOR, 0xFD in byte 1.
// Byte 2: the sender's slot in bits 5 to 7, its kind in bits 0 to 4.
#pragma once

#include <cstdint>

namespace px::input::reports {

constexpr uint8_t kPar2403Id = 0;
constexpr uint8_t kPar2403Mark = 0xFD;
constexpr uint32_t kPar2403Size = 33;
constexpr uint8_t kPar2403KindMask = 0x1F;
constexpr int kPar2403SlotShift = 5;
constexpr uint8_t kPar2403Receiver = 14;
constexpr uint8_t kPar2403ReceiverB = 15;
constexpr uint8_t kPar2403Mouse = 16;
// Byte 6: what the report carries. Byte 3: the paired mouse's model; bytes 7, 8:
// buttons, signed wheel steps or the state and DPI level.
constexpr uint8_t kPar2403Refresh = 0;
constexpr uint8_t kPar2403Buttons = 1;
constexpr uint8_t kPar2403Wheel = 2;
constexpr uint8_t kPar2403Status = 4;

}  // namespace px::input::reports
