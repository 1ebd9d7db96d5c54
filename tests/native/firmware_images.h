// Firmware images for tests: plain images with an identification block where a test
// wants one, and the name tables the tests describe them with.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/firmware/firmware_identity.h"

namespace px::test {

struct ImageIdentity {
  uint8_t model = 3;
  uint8_t revision = 20;
  uint8_t sensor = 2;
  uint8_t controller = PX_FAMILY_PAR2801;
  uint8_t build = 7;
};

// `length` bytes counting up from 0x40 (never a signature), with the signature and
// `identity` at `position` (none when `position` is 0).
std::vector<uint8_t> ImageWithBlock(size_t length, size_t position, const ImageIdentity& identity = {});

// The name marker before the block at `position` and `text` as the 16-byte name.
void AddShortName(std::vector<uint8_t>* image, size_t position, const char* text);

// Model rows "Model 0" to "Model 39" and sensor rows "Sensor 0" to "Sensor 6".
const char16_t* TestModels(size_t index);
const char16_t* TestSensors(size_t index);

}  // namespace px::test
