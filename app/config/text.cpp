/*
 * Converts between UTF-8 strings and UTF-16 Text, turning each malformed byte or unpaired
 * surrogate into U+FFFD, and copies Text into and out of fixed-width zero-terminated PX_CHAR
 * fields. Each UTF-8 sequence is checked whole before anything is emitted, and a bad one costs a
 * single replacement for its lead byte only.
 */
#include "config/text.h"

namespace px::config {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The length of the UTF-8 sequence starting with `lead`, 0 when it cannot start one.
int SequenceLength(unsigned char lead) {
  // Continuation bytes and the leads 0xC0, 0xC1 and 0xF5 upward all fall through to 0.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

Text Utf16FromUtf8(const std::string& text) {
  Text out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = SequenceLength(lead);
    // Payload bits of the lead byte: for C3 A9 this is 0x03, and the loop then makes (0x03 << 6) |
    // 0x29 = 0xE9.
    uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    const uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values past U+10FFFF and encoded surrogates; E0 80 80 decodes to 0,
    // which is below 0x800.
    valid = valid && code >= smallest[length] && code <= 0x10FFFF && !IsHighSurrogate(code) && !IsLowSurrogate(code);
    if (!valid) {
      out.push_back(kReplacement);
      // Only the lead byte is consumed, so E0 80 80 yields three U+FFFD as each continuation byte
      // then fails as a lead.
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // U+1F600 becomes 0xF600 here, then the pair 0xD83D, 0xDE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

std::string Utf8FromUtf16(const Text& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

void CopyToField(const Text& text, PX_CHAR* field, size_t capacity) {
  if (capacity == 0) return;
  size_t count = text.size() < capacity - 1 ? text.size() : capacity - 1;
  // A field of 4 taking "ab" plus a pair would end on the high half at count 3, so only "ab" is
  // copied.
  if (count > 0 && count < text.size() && IsHighSurrogate(text[count - 1])) --count;
  for (size_t i = 0; i < count; ++i) field[i] = static_cast<PX_CHAR>(text[i]);
  // Zeroes the whole tail, so no earlier characters remain after the terminator.
  for (size_t i = count; i < capacity; ++i) field[i] = 0;
}

Text FieldText(const PX_CHAR* field, size_t capacity) {
  Text out;
  // Stops at capacity even when the field has no terminating zero.
  for (size_t i = 0; i < capacity && field[i] != 0; ++i) out.push_back(static_cast<char16_t>(field[i]));
  return out;
}

}  // namespace px::config
