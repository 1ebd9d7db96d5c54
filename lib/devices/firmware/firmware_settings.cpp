/*
 * Supplies the scrambling key and the loader-unlock word. Each comes from its environment variable
 * when that parses, and otherwise from the built-in value. Hex digits are read in pairs, in upper
 * or lower case. A wrong length or any bad character rejects the whole text, so a partly valid
 * setting is never mixed with the shipped value.
 */
#include "devices/firmware/firmware_settings.h"

#include <cstdlib>

namespace px::devices::firmware {
namespace {

constexpr ScrambleKey kShippedKey = {
    0x5A, 0x3C, 0x96, 0x17, 0xE2, 0x4B, 0x81, 0xD0, 0x2F, 0x6E, 0xB5, 0x09, 0x73, 0xC8,
    0x1D, 0xA4, 0x58, 0xF3, 0x3A, 0x8F, 0x62, 0x07, 0xDB, 0x95, 0x4E, 0x21, 0xBC, 0x70,
    0xE9, 0x36, 0x8A, 0x5D, 0xC1, 0x14, 0xA7, 0x6B, 0xF8, 0x03, 0x9E, 0x42, 0xD5, 0x2C,
};

constexpr uint32_t kShippedUnlockWord = 0x5AA5C33C;
constexpr size_t kUnlockDigits = 8;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `count` hexadecimal digits into bytes; false for any other text.
bool ParseHex(const std::string& text, uint8_t* bytes, size_t count) {
  // Exactly two digits per byte are required, so 7 digits for a 4-byte word fail.
  if (text.size() != 2 * count) return false;
  for (size_t i = 0; i < count; ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return true;
}

}  // namespace

bool ParseKey(const std::string& text, ScrambleKey* key) {
  ScrambleKey parsed{};
  // Parsing into a local leaves *key unchanged when the text fails.
  if (!ParseHex(text, parsed.data(), kKeyLength)) return false;
  *key = parsed;
  return true;
}

ScrambleKey ConfiguredKey() {
  ScrambleKey key = kShippedKey;
  const char* configured = std::getenv("PXLIB_FIRMWARE_KEY");
  // When the variable does not parse, the shipped key in key is kept.
  if (configured != nullptr) ParseKey(configured, &key);
  return key;
}

uint32_t LoaderUnlockWord() {
  const char* configured = std::getenv("PXLIB_LOADER_UNLOCK");
  uint8_t bytes[kUnlockDigits / 2];
  if (configured == nullptr || !ParseHex(configured, bytes, sizeof(bytes))) return kShippedUnlockWord;
  // The digits read big-endian, so "12345678" gives 0x12345678. PutLittle later sends that word
  // lowest byte first.
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace px::devices::firmware
