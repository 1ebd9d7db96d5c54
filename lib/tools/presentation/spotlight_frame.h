// The picture of one spotlight shade: its monitor dimmed, with a rounded hole around the
// cursor that shows the screen undimmed. A new frame repaints only the rows that the old
// or the new hole touches.
#pragma once

#include "os/canvas.h"
#include "os/window.h"

namespace px::tools::presentation {

constexpr uint32_t kShadeColour = 0xB4000000;

class SpotlightFrame {
 public:
  // `centre` in the shade's coordinates (it may lie off the shade: no hole shows).
  void Paint(int width, int height, os::Point centre, int radius);
  const os::PixelImage& picture() const { return picture_; }

  // The hole for a centre and radius: a square of side 2r whose corners are quarters of
  // ellipses 1.5r wide.
  static os::Rect Hole(os::Point centre, int radius) {
    return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
  }
  static int Corner(int radius) { return radius * 3 / 2; }

 private:
  os::PixelImage picture_;
  os::Rect hole_;
};

}  // namespace px::tools::presentation
