// The vendor input reports of the device families: identifiers, lengths, marker bytes
// and checksums, shared by the parser and the virtual devices that send them. Byte 0
// is the report identifier; byte numbers count from it.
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

// ---- `loyal`: report 0xBB of the device's feature length, last byte = 0x12 XOR the
// bytes between, so a valid report's payload XOR is 0x12.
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

// ---- Report 7 (family 6): 8 bytes sealed with the XOR; a 35-byte form carries buttons
// in byte 1 without a checksum.
constexpr uint8_t kReport7Id = 7;
constexpr uint32_t kReport7Size = 8;
constexpr uint32_t kReport7LongSize = 35;
constexpr uint8_t kReport7KeepAlive[4] = {0xFF, 0xFF, 0x0C, 0x12};  // bytes 1 to 4
constexpr uint8_t kReport7Status[2] = {0xFE, 0xFD};                 // bytes 1, 2; state 3, DPI level 4

// ---- PAR2403: report 0 of 33 bytes sealed with the XOR, 0xFD in byte 1. Byte 2: the
// sender's slot in bits 5 to 7, its kind in bits 0 to 4.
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

// ---- Long reports: more than 12 bytes sealed with the XOR, from a listed device.
constexpr uint32_t kLongMinSize = 13;
constexpr uint8_t kLongDpi = 12;          // byte 1; level 2, x 3, y 4, state 5
constexpr uint8_t kLongButtonWord = 11;   // byte 1; buttons in bytes 2, 3
constexpr uint8_t kLongAcknowledge = 19;  // bytes 1 and 2; data 4 to 6, code 7

// ---- Signature-33: buttons in byte 5 after the signature in bytes 1 to 4.
constexpr uint8_t kSignature33Mark[4] = {0x0C, 0x12, 0x03, 0x05};
constexpr uint32_t kSignature33MinSize = 6;

// ---- AIT (family 1): byte 1 = 0x12, byte 2 the kind.
constexpr uint8_t kAitMark = 0x12;
constexpr uint8_t kAitButtons = 0x14;      // buttons 3, 4, code 5; the model in byte 16
constexpr uint8_t kAitStatus = 0x13;       // fw_sub 4, model 5, flags 8, mode 9
constexpr uint8_t kAitByteButtons = 0x12;  // buttons 3, flags 7; the model in byte 16
constexpr uint32_t kAitButtonsMinSize = 6;
constexpr uint32_t kAitStatusMinSize = 10;
constexpr uint32_t kAitByteButtonsMinSize = 8;
constexpr uint32_t kAitModelByte = 16;
constexpr uint8_t kAitAsksRefresh = 0x20;  // in the flags byte

// Reports of this size or less are parsed by their markers even when their XOR is zero.
constexpr uint32_t kShortReportMax = 12;

}  // namespace px::input::reports
