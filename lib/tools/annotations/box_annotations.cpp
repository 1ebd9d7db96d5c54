// Rectangles and ellipses: outlines of a box, hit only near the outline.
#include <algorithm>

#include "tools/annotations/annotations.h"
#include "tools/annotations/bounds.h"

namespace px::ScreenCapturer {
namespace {

os::RectF Box(const BoxAnnotation& shape) { return {shape.x, shape.y, shape.width, shape.height}; }

os::Stroke Outline(const AnnotationObject& shape) { return {shape.colour, shape.stroke_width}; }

IntRect OutlineBounds(const BoxAnnotation& shape) {
  return GrownBox(shape.x, shape.y, shape.x + shape.width, shape.y + shape.height, shape.stroke_width / 2 + 4);
}

}  // namespace

void RectAnnotation::Draw(Canvas& graphics, const PixelImage*) const {
  graphics.DrawRectangle(Outline(*this), Box(*this));
}

bool RectAnnotation::HitTest(int px, int py) const {
  const float t = std::max(stroke_width, 8.0f);
  const float left = x, top = y, right = x + width, bottom = y + height;
  const bool near_or_inside = px >= left - t && px <= right + t && py >= top - t && py <= bottom + t;
  const bool deep_inside = px > left + t && px < right - t && py > top + t && py < bottom - t;
  return near_or_inside && !deep_inside;
}

IntRect RectAnnotation::GetBounds() const { return OutlineBounds(*this); }

std::unique_ptr<AnnotationObject> RectAnnotation::Clone() const { return std::make_unique<RectAnnotation>(*this); }

void EllipseAnnotation::Draw(Canvas& graphics, const PixelImage*) const {
  graphics.DrawEllipse(Outline(*this), Box(*this));
}

bool EllipseAnnotation::HitTest(int px, int py) const {
  const float a = width / 2, b = height / 2;
  if (a <= 0 || b <= 0) return false;
  const float e = std::max(0.2f, 2 * stroke_width / std::min(a, b));
  const float nx = (px - (x + a)) / a, ny = (py - (y + b)) / b;
  const float d = nx * nx + ny * ny;
  return d >= 1 - e && d <= 1 + e;
}

IntRect EllipseAnnotation::GetBounds() const { return OutlineBounds(*this); }

std::unique_ptr<AnnotationObject> EllipseAnnotation::Clone() const {
  return std::make_unique<EllipseAnnotation>(*this);
}

}  // namespace px::ScreenCapturer
