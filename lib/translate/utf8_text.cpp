/*
 * Converts text between the library's UTF-16 strings and UTF-8 bytes, trims Unicode white space at
 * both ends, and makes zero-terminated heap copies for export. Neither conversion fails. On the
 * UTF-16 side a lone surrogate becomes U+FFFD. On the UTF-8 side a malformed, overlong, surrogate
 * or out-of-range sequence becomes U+FFFD, one lead byte at a time, so a round trip of valid text
 * returns it unchanged. The exported copies are made with new[], and the caller owns them.
 */
#include "translate/utf8_text.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "core/text.h"

namespace px::translate {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point picks the encoded length: below 0x80 one byte, below 0x800 two, below 0x10000
// three, otherwise four. For example, U+00E9 becomes 0xC3 0xA9. Its one caller passes BMP units or
// joined surrogate pairs, so no value exceeds 0x10FFFF.
void AppendUtf8(uint32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Code points from 0x10000 are split into a surrogate pair. For U+1F600, subtracting 0x10000 gives
// 0xF600, whose top ten bits give 0xD83D and low ten bits give 0xDE00.
void AppendUtf16(uint32_t code, os::Text* out) {
  if (code < 0x10000) {
    out->push_back(static_cast<char16_t>(code));
    return;
  }
  code -= 0x10000;
  out->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
  out->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

// Decodes the UTF-8 sequence at bytes[*at]; advances *at past it, or by one byte
// (answering U+FFFD) when the sequence is malformed, overlong or a surrogate.
uint32_t DecodeUtf8(std::string_view bytes, size_t* at) {
  const auto lead = static_cast<unsigned char>(bytes[*at]);
  if (lead < 0x80) {
    ++*at;
    return lead;
  }
  // The lead byte's top bits give the number of continuation bytes: 110xxxxx one, 1110xxxx two,
  // 11110xxx three. A stray continuation byte, or a lead from 0xF8 up, gives zero and is rejected.
  const size_t extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
  // The sequence is also rejected when fewer than `extra` bytes follow the lead, so the loop below
  // never reads past the end.
  if (extra == 0 || bytes.size() - *at <= extra) {
    ++*at;
    return kReplacement;
  }
  static constexpr uint32_t kLeadMask[] = {0, 0x1F, 0x0F, 0x07};
  static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  uint32_t code = lead & kLeadMask[extra];
  for (size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(bytes[*at + k]);
    if ((next & 0xC0) != 0x80) {
      ++*at;
      return kReplacement;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // kSmallest rejects overlong forms: 0xC0 0x80 decodes to 0, which is below 0x80. On any
  // rejection only the lead byte is consumed, so the bytes after it are decoded again on their
  // own.
  if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++*at;
    return kReplacement;
  }
  *at += extra + 1;
  return code;
}

bool IsWhiteSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::string Utf8FromText(const os::Text& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t unit = text[i];
    // A high surrogate followed by a low one is joined and the second unit skipped. For 0xD83D,
    // 0xDE00 this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      unit = kReplacement;
    }
    AppendUtf8(unit, &out);
  }
  return out;
}

os::Text TextFromUtf8(std::string_view bytes) {
  os::Text out;
  out.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) AppendUtf16(DecodeUtf8(bytes, &at), &out);
  return out;
}

os::Text TrimWhiteSpace(const os::Text& text) {
  size_t first = 0;
  size_t end = text.size();
  while (first < end && IsWhiteSpace(text[first])) ++first;
  while (end > first && IsWhiteSpace(text[end - 1])) --end;
  // The two scans stop where they meet, so text made only of white space gives an empty result.
  return text.substr(first, end - first);
}

os::Text WholeText(const PX_CHAR* text) { return core::TextFrom(text, std::numeric_limits<size_t>::max()); }

char* NewExportedBytes(const std::string& bytes) {
  // One extra element holds the terminator, which c_str supplies and memcpy copies along with the
  // bytes.
  char* copy = new char[bytes.size() + 1];
  std::memcpy(copy, bytes.c_str(), bytes.size() + 1);
  return copy;
}

PX_CHAR* NewExportedText(const os::Text& text) {
  PX_CHAR* copy = new PX_CHAR[text.size() + 1];
  for (size_t i = 0; i < text.size(); ++i) copy[i] = static_cast<PX_CHAR>(text[i]);
  copy[text.size()] = 0;
  return copy;
}

}  // namespace px::translate
