/*
 * Maps one UTF-16 character to its hexadecimal digit value, or −1; HexDigitsValue adds the digits
 * in order and skips the rest.
 */
#include "core/hex.h"

namespace px::core {
namespace {

int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

int32_t HexDigitsValue(const os::Text& text) {
  uint32_t value = 0;
  for (char16_t c : text) {
    int digit = DigitValue(c);
    // Unsigned arithmetic wraps long inputs modulo 2^32 without overflow; "1g2" reads as 0x12, 18.
    if (digit >= 0) value = value * 16 + static_cast<uint32_t>(digit);
  }
  return static_cast<int32_t>(value);
}

}  // namespace px::core
