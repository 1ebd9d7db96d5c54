// Clipboard blocks as programs put them, for the history and translator tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "os/canvas.h"
#include "os/clipboard.h"

namespace px::test {

// UTF-16LE units with the terminating zero unit, as a program puts Unicode text.
inline std::vector<uint8_t> UnicodeBytes(const std::u16string& text, bool terminated = true) {
  std::vector<uint8_t> bytes(text.size() * 2);
  if (!bytes.empty()) std::memcpy(bytes.data(), text.data(), bytes.size());
  if (terminated) bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

inline std::vector<uint8_t> AnsiBytes(const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

inline os::ClipboardBlock TextBlock(const std::u16string& text) { return {os::kClipboardUnicodeText, UnicodeBytes(text)}; }

// A packed bottom-up 32-bit bitmap of `width` x `height` pixels of one colour, as
// programs put pictures (BITMAPINFOHEADER, no masks, no colour table).
inline std::vector<uint8_t> SolidDib(int width, int height, uint32_t rgb) {
  std::vector<uint8_t> dib(40 + static_cast<size_t>(width) * height * 4);
  auto put32 = [&](size_t at, uint32_t value) { std::memcpy(dib.data() + at, &value, 4); };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(width));
  put32(8, static_cast<uint32_t>(height));
  dib[12] = 1;   // planes
  dib[14] = 32;  // bits per pixel
  put32(20, static_cast<uint32_t>(width * height * 4));
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) put32(40 + 4 * i, rgb);
  return dib;
}

}  // namespace px::test
