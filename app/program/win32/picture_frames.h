// The frames of a multi-frame picture (an animated GIF) as GDI+ decodes them.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <gdiplus.h>

#include <vector>

#include "pxlib.h"

namespace px::program::win32 {

// The delay values of the picture's frames (hundredths of a second), one per frame in
// frame order, kMissingFrameDelay where the picture gives none; empty for a still picture.
std::vector<int> FrameDelays(PX_PICTURE& picture);

}  // namespace px::program::win32
