// What every annotation shares: the base answers, and moving boxes and points.
#include "tools/annotations/annotations.h"

namespace px::ScreenCapturer {

bool AnnotationObject::HitTest(int, int) const { return false; }

void AnnotationObject::Move(int, int) {}

IntRect AnnotationObject::GetBounds() const { return {}; }

void BoxAnnotation::Move(int dx, int dy) {
  x += dx;
  y += dy;
}

void PointsAnnotation::Move(int dx, int dy) {
  for (PointF& point : points) {
    point.x += dx;
    point.y += dy;
  }
}

}  // namespace px::ScreenCapturer
