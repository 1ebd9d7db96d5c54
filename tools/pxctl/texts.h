// The library's UTF-16 texts on pxctl's UTF-8 command line and output, through the
// settings program's conversions (malformed input becomes U+FFFD).
#pragma once

#include <cstddef>
#include <string>

#include "config/text.h"
#include "pxlib.h"

// A zero-terminated UTF-16 field of `capacity` characters as UTF-8.
inline std::string FieldUtf8(const PX_CHAR* field, size_t capacity) {
  return px::config::Utf8FromUtf16(px::config::FieldText(field, capacity));
}

template <size_t N>
std::string FieldUtf8(const PX_CHAR (&field)[N]) {
  return FieldUtf8(field, N);
}

// A zero-terminated UTF-16 text as UTF-8.
inline std::string Utf8(const PX_CHAR* text) {
  return px::config::Utf8FromUtf16(reinterpret_cast<const char16_t*>(text));
}

// Keeps the UTF-16 form of a UTF-8 text for the library's PX_CHAR parameters.
class Utf16 {
 public:
  explicit Utf16(const std::string& text) : text_(px::config::Utf16FromUtf8(text)) {}
  const PX_CHAR* data() const { return reinterpret_cast<const PX_CHAR*>(text_.c_str()); }

 private:
  std::u16string text_;
};
