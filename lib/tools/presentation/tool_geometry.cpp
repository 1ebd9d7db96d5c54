/*
 * Plain functions that size the tools from a monitor's dimensions, step the spotlight radius and
 * the highlighter colour with the wheel, and map desktop points to physical pixels. The spotlight
 * functions work as a set: SpotlightRange gives the bounds, StartRadius the first radius, and
 * ClampRadius and RadiusAfterWheel keep every later value inside them. PhysicalPoint, PhysicalRect
 * and LensSourceAt share Ratio, the per-axis scale from the desktop area to the display mode.
 */
#include "tools/presentation/tool_geometry.h"

#include <algorithm>
#include <cmath>

namespace px::tools::presentation {
namespace {

constexpr int kRadiusStep = 10;

// Ratio is 1 when the mode is 0 or the area is empty, so such monitors map points unchanged. A
// mode 3840 wide over an area 1920 wide gives 2.
float Ratio(uint32_t mode, int area) { return mode == 0 || area <= 0 ? 1.0f : static_cast<float>(mode) / area; }

}  // namespace

// A monitor 1920 wide gives 24; anything under 1280 wide gives the floor of 16.
int PenWidth(int monitor_width) { return std::max(16, monitor_width / 80); }

int LaserSize(int monitor_width) { return std::max(30, monitor_width / 30); }

RadiusRange SpotlightRange(int monitor_height) {
  // A negative height counts as 0 and yields the range 0 to 0. A height of 1440 gives a maximum of
  // 576 and a minimum of 144.
  const int max = std::max(monitor_height, 0) * 2 / 5;
  return {max / 4, max};
}

// For the range 144 to 576 this gives 144 + 432 / 4 = 252.
int StartRadius(const RadiusRange& range) { return range.min + (range.max - range.min) / 4; }

int ClampRadius(int radius, const RadiusRange& range) { return std::clamp(radius, range.min, range.max); }

int RadiusAfterWheel(int radius, int wheel, const RadiusRange& range) {
  if (wheel < 0) radius -= kRadiusStep;
  if (wheel > 0) radius += kRadiusStep;
  return ClampRadius(radius, range);
}

uint32_t HighlighterColour(int index) {
  static constexpr uint32_t kColours[kColourCount] = {0x40FF2020, 0x4020FF20, 0x402020FF,
                                                      0x40FFFF20, 0x4020FFFF, kEmptyColour};
  // The double modulo maps any index, negative ones included, into 0 to 5: -1 gives 5 and 7 gives
  // 1.
  return kColours[((index % kColourCount) + kColourCount) % kColourCount];
}

int ColourAfterWheel(int index, int wheel) {
  if (wheel < 0) return index == 0 ? kColourCount - 1 : index - 1;
  if (wheel > 0) return index == kColourCount - 1 ? 0 : index + 1;
  return index;
}

// Dividing by 5 and then rounding down to even: a width of 1366 gives 273, then 272.
int LensSize(int monitor_width) { return std::max(100, monitor_width / 5 / 2 * 2); }

int LensBorder(int lens) { return std::max(2, lens / 100); }

os::Point PhysicalPoint(os::Point point, const os::Monitor& monitor) {
  const float dx = Ratio(monitor.mode.width, monitor.area.width());
  const float dy = Ratio(monitor.mode.height, monitor.area.height());
  return {monitor.area.left + static_cast<int>((point.x - monitor.area.left) * dx),
          monitor.area.top + static_cast<int>((point.y - monitor.area.top) * dy)};
}

os::Rect PhysicalRect(const os::Rect& area, const os::Monitor& monitor) {
  const os::Point from = PhysicalPoint({area.left, area.top}, monitor);
  const os::Point to = PhysicalPoint({area.right, area.bottom}, monitor);
  return {from.x, from.y, to.x, to.y};
}

LensSource LensSourceAt(os::Point cursor, const os::Monitor& monitor, int lens) {
  const float d = Ratio(monitor.mode.width, monitor.area.width());
  const float e = Ratio(monitor.mode.height, monitor.area.height());
  const os::Point at = PhysicalPoint(cursor, monitor);
  // lens / 2 is integer division before scaling. With lens 272 and d 1, half_x is 68, so the
  // source is 136 physical pixels square and scale 2 fills the lens. With d 2, half_x is 136 and
  // the scale is 1.
  const float half_x = std::trunc(lens / 2 * d) * 0.5f;
  const float half_y = std::trunc(lens / 2 * e) * 0.5f;
  LensSource source;
  source.source = {static_cast<int>(at.x - half_x), static_cast<int>(at.y - half_y),
                   static_cast<int>(at.x + half_x), static_cast<int>(at.y + half_y)};
  source.scale_x = 2 / d;
  source.scale_y = 2 / e;
  return source;
}

}  // namespace px::tools::presentation

namespace px::tools::presentation {

os::Rect LensArea(os::Point cursor, int lens, const os::Rect& monitor) {
  // The source reaches a quarter of the lens from the cursor (at most, on a scaled
  // monitor); the lens keeps a gap beyond that.
  const int clear = lens / 4 + 8;
  auto place = [&](int at, int low, int high) {
    // The lens goes after the cursor when it fits. With lens 272 (clear 76) and the cursor at x
    // 1800 on a monitor ending at 1920, 1800 + 76 + 272 overflows, so left becomes 1800 - 76 - 272
    // = 1452.
    if (at + clear + lens <= high) return at + clear;
    if (at - clear - lens >= low) return at - clear - lens;
    return at + clear;  // a monitor too small for either side: beside the cursor all the same
  };
  const int left = place(cursor.x, monitor.left, monitor.right);
  const int top = place(cursor.y, monitor.top, monitor.bottom);
  return {left, top, left + lens, top + lens};
}

}  // namespace px::tools::presentation
