// Filled discs for the editor's and the toolbar's pictures: a polygon fine enough to
// pass for a circle at the sizes they use.
#pragma once

#include <cmath>

#include "os/canvas.h"

namespace px::ScreenCapturer {

inline void FillDisc(os::Canvas& canvas, uint32_t colour, os::PointF centre, float radius) {
  constexpr int kCorners = 48;
  os::PointF points[kCorners];
  for (int i = 0; i < kCorners; ++i) {
    const float angle = 2 * 3.14159265f * i / kCorners;
    points[i] = {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
  }
  canvas.FillPolygon(colour, points, kCorners);
}

}  // namespace px::ScreenCapturer
