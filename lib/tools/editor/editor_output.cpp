/*
 * Produces the final picture. ComposeOutput clips the region to the screen copy and crops both the
 * screen and the mosaic source. It then moves clones of the annotations so that the region's
 * corner becomes (0, 0), and paints them through a canvas on the cropped picture.
 */
#include "tools/editor/editor_output.h"

#include <algorithm>
#include <memory>

#include "tools/editor/editor_painter.h"

namespace px::ScreenCapturer {

// Copies row by row starting at area.top, with no bounds checks, so callers clip first, as
// ComposeOutput does.
PixelImage Crop(const PixelImage& image, const IntRect& area) {
  PixelImage part;
  part.width = area.right - area.left;
  part.height = area.bottom - area.top;
  part.pixels.resize(static_cast<size_t>(part.width) * part.height);
  for (int y = 0; y < part.height; ++y) {
    const uint32_t* row = image.pixels.data() + static_cast<size_t>(area.top + y) * image.width + area.left;
    std::copy(row, row + part.width, part.pixels.data() + static_cast<size_t>(y) * part.width);
  }
  return part;
}

bool ComposeOutput(os::WindowPort& windows, const PixelImage& screen, const PixelImage& mosaic,
                   const AnnotationList& annotations, const IntRect& region, PixelImage* out) {
  const IntRect wanted = Normalised(region);
  const IntRect area{std::max(wanted.left, 0), std::max(wanted.top, 0), std::min(wanted.right, screen.width),
                     std::min(wanted.bottom, screen.height)};
  if (IsEmpty(area)) return false;
  PixelImage picture = Crop(screen, area);
  // The mosaic image is cut the same way, so that mosaic strokes find their blocks
  // at the shifted places.
  const PixelImage mosaic_part =
      mosaic.width == screen.width && mosaic.height == screen.height ? Crop(mosaic, area) : PixelImage{};
  AnnotationList shifted;
  shifted.reserve(annotations.size());
  for (const auto& annotation : annotations) {
    // Moving clones leaves the editor's own annotations where they were.
    shifted.push_back(annotation->Clone());
    shifted.back()->Move(-area.left, -area.top);
  }
  {
    std::unique_ptr<Canvas> canvas = windows.CanvasOn(picture);
    if (canvas == nullptr) return false;
    PaintAnnotations(*canvas, shifted, mosaic_part.pixels.empty() ? nullptr : &mosaic_part,
                     {0, 0, picture.width, picture.height});
  }
  *out = std::move(picture);
  return true;
}

}  // namespace px::ScreenCapturer
