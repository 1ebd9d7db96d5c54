// Free-hand strokes through points: pen, highlighter and mosaic.
#include <algorithm>
#include <cmath>

#include "tools/annotations/annotations.h"
#include "tools/annotations/bounds.h"

namespace px::ScreenCapturer {
namespace {

constexpr uint32_t kHighlighterAlpha = 0x80000000;
constexpr float kPenHitSlack = 4;    // beyond half the stroke width
constexpr float kPenBoundsSlack = 6;
constexpr float kRadiusBoundsSlack = 6;

os::Stroke RoundStroke(uint32_t colour, float width) {
  return {colour, width, os::LineCap::kRound, os::LineCap::kRound, true};
}

}  // namespace

IntRect GrownPointsBox(const std::vector<PointF>& points, float margin) {
  if (points.empty()) return {};
  float left = points[0].x, top = points[0].y, right = left, bottom = top;
  for (const PointF& point : points) {
    left = std::min(left, point.x);
    top = std::min(top, point.y);
    right = std::max(right, point.x);
    bottom = std::max(bottom, point.y);
  }
  return GrownBox(left, top, right, bottom, margin);
}

bool AnyPointWithin(const std::vector<PointF>& points, int x, int y, float reach) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  return std::any_of(points.begin(), points.end(), [&](const PointF& point) {
    return std::fabs(point.x - fx) <= reach && std::fabs(point.y - fy) <= reach;
  });
}

void PenAnnotation::Draw(Canvas& graphics, const PixelImage*) const {
  if (points.size() < 2) return;
  graphics.DrawLines(RoundStroke(colour, stroke_width), points.data(), points.size());
}

bool PenAnnotation::HitTest(int x, int y) const {
  return AnyPointWithin(points, x, y, stroke_width / 2 + kPenHitSlack);
}

IntRect PenAnnotation::GetBounds() const { return GrownPointsBox(points, stroke_width / 2 + kPenBoundsSlack); }

std::unique_ptr<AnnotationObject> PenAnnotation::Clone() const { return std::make_unique<PenAnnotation>(*this); }

bool RadiusAnnotation::HitTest(int x, int y) const { return AnyPointWithin(points, x, y, Radius()); }

IntRect RadiusAnnotation::GetBounds() const { return GrownPointsBox(points, Radius() + kRadiusBoundsSlack); }

void HighlighterAnnotation::Draw(Canvas& graphics, const PixelImage*) const {
  if (points.size() < 2) return;
  const uint32_t translucent = (colour & 0x00FFFFFF) | kHighlighterAlpha;
  graphics.DrawLines(RoundStroke(translucent, 2 * half_width), points.data(), points.size());
}

std::unique_ptr<AnnotationObject> HighlighterAnnotation::Clone() const {
  return std::make_unique<HighlighterAnnotation>(*this);
}

void MosaicAnnotation::Draw(Canvas& graphics, const PixelImage* mosaic_image) const {
  if (points.empty() || mosaic_image == nullptr) return;
  graphics.SaveState();
  if (points.size() == 1) {
    graphics.ClipToCircle(points[0], radius);
  } else {
    graphics.ClipToStroke(points.data(), points.size(), 2 * radius);
  }
  graphics.DrawImage(*mosaic_image);
  graphics.RestoreState();
}

std::unique_ptr<AnnotationObject> MosaicAnnotation::Clone() const { return std::make_unique<MosaicAnnotation>(*this); }

}  // namespace px::ScreenCapturer
