// The mosaic image of a captured screen: every 12 x 12 block replaced by its average
// colour. The capture editor builds it once per opening; mosaic strokes show it.
#pragma once

#include <cstdint>

#include "os/canvas.h"

namespace px::ScreenCapturer {

constexpr int kMosaicBlock = 12;

// Reads `height` rows of `width` 32-bit pixels (blue in the low byte, then green, red,
// and an unused byte), `stride` pixels apart, top row first. Blocks are cut from the
// top-left; those on the right and bottom edges keep the remaining size. Each block is
// filled with the integer average of its blue, green and red values, alpha 0xFF.
void BuildMosaicImage(const uint32_t* pixels, int width, int height, int stride, os::PixelImage& out);

}  // namespace px::ScreenCapturer
