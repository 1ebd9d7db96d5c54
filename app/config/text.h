// UTF-8 and UTF-16 texts of the settings files and the fixed-width text fields of
// the records they fill.
#pragma once

#include <cstddef>
#include <string>

#include "pxlib.h"

namespace px::config {

using Text = std::u16string;

// Malformed input becomes U+FFFD, one per bad byte or lone surrogate.
Text Utf16FromUtf8(const std::string& text);
std::string Utf8FromUtf16(const Text& text);

// Copies `text` into a field of `capacity` characters: at most capacity - 1 of them
// (never half of a surrogate pair) and a terminating zero.
void CopyToField(const Text& text, PX_CHAR* field, size_t capacity);

// The text of a zero-terminated field of `capacity` characters.
Text FieldText(const PX_CHAR* field, size_t capacity);

template <size_t N>
void CopyToField(const Text& text, PX_CHAR (&field)[N]) {
  CopyToField(text, field, N);
}

template <size_t N>
Text FieldText(const PX_CHAR (&field)[N]) {
  return FieldText(field, N);
}

}  // namespace px::config
