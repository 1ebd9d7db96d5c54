// What the capture editor copies: the chosen region of the screen copy with the
// annotations drawn over it.
#pragma once

#include "os/window.h"
#include "tools/editor/editor_model.h"

namespace px::ScreenCapturer {

// The part `area` of `image` (which must lie inside it).
PixelImage Crop(const PixelImage& image, const IntRect& area);

// The region, cut to the screen copy, with the annotations drawn over it in their
// paint order, shifted by the region's top-left corner so that what lies outside it
// is cut off. False when the region holds no pixel of the screen or nothing can draw.
bool ComposeOutput(os::WindowPort& windows, const PixelImage& screen, const PixelImage& mosaic,
                   const AnnotationList& annotations, const IntRect& region, PixelImage* out);

}  // namespace px::ScreenCapturer
