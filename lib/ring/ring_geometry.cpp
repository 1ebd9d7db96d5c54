#include "ring/ring_geometry.h"

#include <algorithm>
#include <cmath>

namespace px::ring {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kOrbit = 0.36;          // slot centres' distance from the ring centre, times S
constexpr double kReach = 20;            // no hit beyond this many centre radii
constexpr double kSectorStart = 250;     // slot 1's sector starts here (screen degrees)
constexpr double kSectorWidth = 40;
constexpr double kKeepInside = 0.6;      // radius kept on the monitor, times S
// Angles this close below a sector's start count as its start: a point placed on the
// boundary comes back from atan2 a rounding step short of it.
constexpr double kAngleTolerance = 1e-9;

double Radians(double degrees) { return degrees * kPi / 180; }

// Degrees made 0 to just below 360: a value that rounds to 360 reads as 0.
double Wrapped(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0) wrapped += 360;
  return wrapped >= 360 ? 0 : wrapped;
}

int SectorOf(double dx, double dy) {
  double a = Wrapped(Wrapped(std::atan2(dy, dx) * 180 / kPi) - kSectorStart);
  if (a > 360 - kAngleTolerance) a = 0;
  return std::min(1 + static_cast<int>((a + kAngleTolerance) / kSectorWidth), kOuterSlots);
}

int CircleOf(double dx, double dy, double size) {
  for (int slot = 1; slot <= kOuterSlots; ++slot) {
    const Circle circle = SlotCircle(slot, size);
    if (std::hypot(dx - circle.x, dy - circle.y) <= circle.radius) return slot;
  }
  return kNoHit;
}

}  // namespace

int RingSize(int primary_width, bool opened_before) { return primary_width / (opened_before ? 6 : 5); }

double SlotAngle(int slot) { return (slot - 1) * kSectorWidth - 90; }

Circle SlotCircle(int slot, double size) {
  if (slot == 0) return {0, 0, size / 15};
  const double angle = Radians(SlotAngle(slot));
  return {kOrbit * size * std::cos(angle), kOrbit * size * std::sin(angle), size / 10};
}

int RingHitTest(const HitState& state, double dx, double dy) {
  if (state.scale < 1 || state.animating || state.show_mode != 1) return kNoHit;
  const double m = state.size / 15 * state.scale;
  const double d = std::hypot(dx, dy);
  if (d > kReach * m) return kNoHit;
  if (state.layout == Layout::kCircles) return d <= m ? kCentreHit : CircleOf(dx, dy, state.size);
  return d <= 2 * m ? kCentreHit : SectorOf(dx, dy);
}

os::Point PlaceRing(const os::Rect& monitor, os::Point cursor, int size) {
  const int keep = static_cast<int>(std::ceil(kKeepInside * size));
  auto axis = [keep](int low, int high, int value) {
    if (high - low < 2 * keep) return low + (high - low) / 2;
    return std::clamp(value, low + keep, high - keep);
  };
  return {axis(monitor.left, monitor.right, cursor.x), axis(monitor.top, monitor.bottom, cursor.y)};
}

os::Rect RingWindowArea(const os::Rect& monitor) {
  os::Rect area = monitor;
  area.bottom -= 1;
  return area;
}

float LabelFontSize(int size) { return static_cast<float>(size / 14) * 0.8f; }

os::RectF PlaceLabel(int slot, int size, os::SizeF text) {
  const float width = text.width + 24;
  const float height = text.height + 12;
  const double angle = Radians(SlotAngle(slot));
  const double c = std::cos(angle), s = std::sin(angle);
  const double reach = kOrbit * size + LabelFontSize(size) * 0.2 + 4 + size / 10.0;
  const double x = reach * c, y = reach * s;
  const double left = c > 0.1 ? x : c < -0.1 ? x - width : x - width / 2;
  const double top = s < -0.1 ? y - height : s > 0.1 ? y : y - height / 2;
  return {static_cast<float>(left), static_cast<float>(top), width, height};
}

}  // namespace px::ring
