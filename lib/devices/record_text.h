// Texts in device records: fixed arrays of UTF-16 code units, always zero-terminated.
// Every copy is bounded by the field's capacity and by the source's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pxlib.h"

namespace px::devices {

// Copies at most N - 1 characters of `text` (up to its terminator) and zero-fills the rest.
template <size_t N>
void CopyText(PX_CHAR (&field)[N], const char16_t* text, size_t limit = N - 1) {
  size_t i = 0;
  if (limit > N - 1) limit = N - 1;
  for (; text != nullptr && i < limit && text[i] != 0; ++i) field[i] = static_cast<PX_CHAR>(text[i]);
  for (; i < N; ++i) field[i] = 0;
}

template <size_t N>
void CopyText(PX_CHAR (&field)[N], const std::u16string& text, size_t limit = N - 1) {
  CopyText(field, text.c_str(), limit);
}

// Widens 8-bit characters: at most `count` bytes of `bytes`, up to the first zero byte.
template <size_t N>
void WidenBytes(PX_CHAR (&field)[N], const uint8_t* bytes, size_t count) {
  std::u16string text;
  for (size_t i = 0; i < count && bytes[i] != 0; ++i) text.push_back(bytes[i]);
  CopyText(field, text);
}

// The text of a field, up to its terminator or its end.
template <size_t N>
std::u16string TextOf(const PX_CHAR (&field)[N]) {
  std::u16string text;
  for (size_t i = 0; i < N && field[i] != 0; ++i) text.push_back(static_cast<char16_t>(field[i]));
  return text;
}

// A UTF-16 string the system returned as bytes (little-endian code units), up to its
// terminator or the end of the bytes.
inline std::u16string TextOfUtf16Bytes(const uint8_t* bytes, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

// ASCII lower case; other characters unchanged.
inline std::u16string LowerCase(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

}  // namespace px::devices
