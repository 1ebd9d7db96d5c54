// The identification block of a firmware image: the signature 0C 12 03 05, followed by
// the image's identity bytes (numbered from the signature's first byte) and preceded
// by an optional name text.
//
//   byte 4 model number       byte 12 controller code (low five bits: the family code)
//   byte 5 firmware revision  byte 13 build number
//   byte 6 sensor index       bytes 7 to 10 as stored
#pragma once

#include <cstddef>
#include <cstdint>

#include "pxlib.h"

namespace px::devices::firmware {

// Identity bytes read after the signature's first byte.
constexpr size_t kBlockLength = 14;
// The name marker sits 20 and 19 bytes before the signature.
constexpr size_t kNameMarkerDistance = 20;
constexpr size_t kShortNameLength = 16;
constexpr size_t kLongNameDistance = 40;
constexpr size_t kLongNameLength = 20;
constexpr size_t kNameCapacity = 32;

// A name table (model or sensor names): row `index`, or null past the table's end.
using NameLookup = const char16_t* (*)(size_t index);

// The position of the first signature whose block and name marker lie inside the
// image; 0 (never a valid position) when there is none.
// "L" for the sensors of laser-class mice, "B" for the others that have one, else "".
const char16_t* SensorPrefix(uint8_t sensor_index);

size_t FindIdentification(const uint8_t* image, size_t length);

// The identity of an image. Without an identification block only `length` and
// `checksum` are filled and `no_identification` is 1. Model and sensor names come
// from the tables when the indices are inside them, else they stay empty.
PX_FIRMWARE_DEF DescribeFirmware(const uint8_t* image, size_t length, NameLookup models, NameLookup sensors);

}  // namespace px::devices::firmware
