// The magnifier lens's picture: a rounded grey frame, and inside its border the copied
// screen scaled into a rounded window.
#pragma once

#include <cstdint>

#include "os/canvas.h"

namespace px::tools::presentation {

constexpr uint32_t kLensFrameColour = 0xFA808080;

// Paints the lens (`lens` square) into `picture`, reusing its memory.
void PaintLens(os::PixelImage& picture, int lens, const os::PixelImage& screen);

}  // namespace px::tools::presentation
