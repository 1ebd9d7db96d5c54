/*
 * Collects pointer points into strokes and hands them to the painter, carrying a held stroke's
 * last point across each hand-over.
 */
#include "tools/presentation/stroke_ink.h"

#include <utility>

namespace px::tools::presentation {

void StrokeInk::Begin(os::Point point) {
  pending_.push_back({point});
  drawing_ = true;
}

void StrokeInk::Extend(os::Point point) {
  if (!drawing_) return;
  Polyline& stroke = pending_.back();
  // A repeat of the last point adds nothing, so a still pointer does not grow the stroke.
  if (stroke.back().x == point.x && stroke.back().y == point.y) return;
  stroke.push_back(point);
}

void StrokeInk::End(os::Point point) {
  Extend(point);
  drawing_ = false;
}

void StrokeInk::Clear() {
  if (drawing_) {
    // While the button is held, the stroke restarts at its last point, so the next Extend
    // continues from there.
    pending_ = {{pending_.back().back()}};
  } else {
    pending_.clear();
  }
}

std::vector<StrokeInk::Polyline> StrokeInk::Take() {
  std::vector<Polyline> taken = std::move(pending_);
  // A moved-from vector is only valid but unspecified, so it is cleared before reuse.
  pending_.clear();
  if (drawing_) pending_.push_back({taken.back().back()});
  return taken;
}

}  // namespace px::tools::presentation
