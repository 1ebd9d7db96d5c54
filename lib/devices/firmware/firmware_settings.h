// Settings of the firmware file format: the scrambling key shared with whoever builds
// firmware files. The shipped key is replaced without a rebuild by the environment
// variable PXLIB_FIRMWARE_KEY (84 hexadecimal digits). The key is never logged.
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

}  // namespace px::devices::firmware
