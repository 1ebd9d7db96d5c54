// Signature-33 vendor reports: buttons in byte 5 after the signature in bytes 1 to 4.
#pragma once

#include <cstdint>

namespace px::input::reports {

constexpr uint8_t kSignature33Mark[4] = {0x0C, 0x12, 0x03, 0x05};
constexpr uint32_t kSignature33MinSize = 6;

}  // namespace px::input::reports
