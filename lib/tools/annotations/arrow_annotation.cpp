// Arrows: a shaft from the start and a filled head whose tip is the end.
#include <algorithm>
#include <cmath>

#include "tools/annotations/annotations.h"
#include "tools/annotations/bounds.h"

namespace px::ScreenCapturer {
namespace {

constexpr float kShortestDrawn = 3;        // shorter arrows are neither drawn nor hit
constexpr float kMinHeadLength = 14;
constexpr float kMaxHeadShare = 0.7f;      // of the arrow's length
constexpr float kHeadHalfWidthShare = 0.55f;  // of the head's length
// A point hits when it lies within the larger of this and twice the stroke width.
constexpr float kMinHitDistance = 10;
constexpr float kMinBoundsMargin = 14;

}  // namespace

ArrowShape ArrowAnnotation::Shape() const {
  ArrowShape shape;
  const float dx = end_x - start_x, dy = end_y - start_y;
  const float length = std::hypot(dx, dy);
  if (length < kShortestDrawn) return shape;
  // The head is max(14, 3 * w + 6) long, capped at 0.7 of the arrow: w 2.5 gives 14, and w 9 on a
  // 40-long arrow gives min(33, 28) = 28, with a half-width of 0.55 * 28 = 15.4.
  const float head = std::min(std::max(kMinHeadLength, 3 * stroke_width + 6), kMaxHeadShare * length);
  const float ux = dx / length, uy = dy / length;
  const float px = -uy, py = ux;  // u turned by a right angle
  const PointF base{end_x - ux * head, end_y - uy * head};
  const float half = kHeadHalfWidthShare * head;
  shape.visible = true;
  shape.head_length = head;
  shape.shaft_end = base;
  shape.head[0] = {end_x, end_y};
  shape.head[1] = {base.x + px * half, base.y + py * half};
  shape.head[2] = {base.x - px * half, base.y - py * half};
  return shape;
}

void ArrowAnnotation::Draw(Canvas& graphics, const PixelImage*) const {
  const ArrowShape shape = Shape();
  if (!shape.visible) return;
  // The shaft has a round cap at the start and a flat one at the end. It stops at the head's base,
  // so its width cannot poke out past the tip, and the filled triangle covers the joint.
  const os::Stroke shaft{colour, stroke_width, os::LineCap::kRound, os::LineCap::kFlat, false};
  graphics.DrawLine(shaft, {start_x, start_y}, shape.shaft_end);
  graphics.FillPolygon(colour, shape.head, 3);
}

// The point is projected onto the start-to-end segment and t is clamped to 0 to 1, so points
// beyond an end measure to that end. From (0, 0) to (100, 0), the point (50, 8) is 8 away and
// hits, while (120, 0) is 20 away and misses.
bool ArrowAnnotation::HitTest(int x, int y) const {
  const float dx = end_x - start_x, dy = end_y - start_y;
  const float length_squared = dx * dx + dy * dy;
  // The squared length is compared with 3 * 3, the same cut as Shape uses, so arrows too short to
  // draw cannot be hit.
  if (length_squared < kShortestDrawn * kShortestDrawn) return false;
  const float t = std::clamp(((x - start_x) * dx + (y - start_y) * dy) / length_squared, 0.0f, 1.0f);
  const float distance = std::hypot(x - (start_x + t * dx), y - (start_y + t * dy));
  return distance <= std::max(2 * stroke_width, kMinHitDistance);
}

void ArrowAnnotation::Move(int dx, int dy) {
  start_x += dx;
  start_y += dy;
  end_x += dx;
  end_y += dy;
}

IntRect ArrowAnnotation::GetBounds() const {
  // The margin is max(14, 3.5 * w), wider than the head's half-width: w 9 gives 31.5 against at
  // most 18.15.
  return GrownBox(std::min(start_x, end_x), std::min(start_y, end_y), std::max(start_x, end_x),
                  std::max(start_y, end_y), std::max(kMinBoundsMargin, 3.5f * stroke_width));
}

std::unique_ptr<AnnotationObject> ArrowAnnotation::Clone() const { return std::make_unique<ArrowAnnotation>(*this); }

}  // namespace px::ScreenCapturer
