// Settings of firmware upgrades, each replaced without a rebuild by an environment
// variable and never logged: the scrambling key shared with whoever builds firmware
// files (PXLIB_FIRMWARE_KEY, 84 hexadecimal digits) and the word that unlocks the
// devices' loaders (PXLIB_LOADER_UNLOCK, 8 hexadecimal digits).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace px::devices::firmware {

constexpr size_t kKeyLength = 42;
using ScrambleKey = std::array<uint8_t, kKeyLength>;

// The key the library and the packer use: PXLIB_FIRMWARE_KEY when it holds a valid
// key, else the shipped one.
ScrambleKey ConfiguredKey();

// Reads a key written as 84 hexadecimal digits; false for any other text.
bool ParseKey(const std::string& text, ScrambleKey* key);

// The loader-unlock word: PXLIB_LOADER_UNLOCK when it holds 8 hexadecimal digits, else
// the shipped word.
uint32_t LoaderUnlockWord();

}  // namespace px::devices::firmware
