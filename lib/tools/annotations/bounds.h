// Bounding boxes of annotations: float boxes grown by a margin and cut to integers.
#pragma once

#include <vector>

#include "tools/annotations/annotations.h"

namespace px::ScreenCapturer {

// The box from (left, top) to (right, bottom) grown by `margin` on every side, each
// value truncated.
inline IntRect GrownBox(float left, float top, float right, float bottom, float margin) {
  return {static_cast<int>(left - margin), static_cast<int>(top - margin), static_cast<int>(right + margin),
          static_cast<int>(bottom + margin)};
}

// The points' bounding box grown by `margin`; all zero without points.
IntRect GrownPointsBox(const std::vector<PointF>& points, float margin);

// Whether some point lies within `reach` of (x, y) on both axes.
bool AnyPointWithin(const std::vector<PointF>& points, int x, int y, float reach);

}  // namespace px::ScreenCapturer
