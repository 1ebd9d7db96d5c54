/*
 * Computes the adjustment panel's geometry as plain arithmetic: the panel's side from the
 * monitor's width, its place clamped into the work area, four equal segments in its corners, the
 * segment under a point, the fade's opacity steps and each segment's picture id. LayoutFor places
 * the panel for a new showing. LayoutAt rebuilds the same layout from an origin and a side, which
 * lets other threads recompute it from two stored words.
 */
#include "actions/panel/panel_layout.h"

#include <algorithm>

namespace px::actions::panel {
namespace {

// Moves [start, start + length) inside [low, high); the low edge wins when it cannot fit.
int Inside(int start, int length, int low, int high) { return std::max(std::min(start, high - length), low); }

}  // namespace

// E.g. a 1920-pixel monitor gives 137; below 896 pixels the minimum of 64 holds.
int PanelSide(int monitor_width) { return std::max(monitor_width / 14, kMinPanelSide); }

// E.g. side 137 gives 137 / 2.1 - 20 = 45.2, truncated to 45; side 64 gives 10.
int SegmentSide(int panel_side) { return static_cast<int>(panel_side / 2.1 - 20); }

PanelLayout LayoutAt(os::Point origin, int side) {
  PanelLayout layout;
  layout.side = side;
  layout.area = {origin.x, origin.y, origin.x + side, origin.y + side};
  const int b = SegmentSide(side);
  layout.segment_side = b;
  const int near = kSegmentMargin;
  // The far segments end kSegmentMargin from the panel's edge; with side 137 and b 45 the segments
  // start at 10 and 82, leaving a gap of 27 between them.
  const int far = side - b - kSegmentMargin;
  const os::Point corners[kSegments] = {{near, near}, {far, near}, {near, far}, {far, far}};
  for (int i = 0; i < kSegments; ++i) {
    layout.segments[i] = {corners[i].x, corners[i].y, corners[i].x + b, corners[i].y + b};
  }
  return layout;
}

PanelLayout LayoutFor(const os::Monitor& monitor, os::Point cursor) {
  const int side = PanelSide(monitor.area.width());
  const os::Rect& work = monitor.work_area;
  const int x = Inside(cursor.x - side / 2, side, work.left + kWorkAreaMargin, work.right - kWorkAreaMargin);
  const int y = Inside(cursor.y - side / 2, side, work.top + kWorkAreaMargin, work.bottom - kWorkAreaMargin);
  return LayoutAt({x, y}, side);
}

int SegmentAt(const PanelLayout& layout, os::Point screen) {
  // The segment rectangles are in panel coordinates, so the point is first moved by the panel's
  // origin.
  const os::Point inside{screen.x - layout.area.left, screen.y - layout.area.top};
  for (int i = 0; i < kSegments; ++i) {
    if (layout.segments[i].Contains(inside)) return i;
  }
  return kNoSegment;
}

// The subtraction is done in int, so it cannot wrap; e.g. 15 gives 0, not 251.
uint8_t FadedAlpha(uint8_t alpha) { return static_cast<uint8_t>(std::max(alpha - kFadeStep, 0)); }

unsigned PictureOf(int segment, bool editor_mode) {
  static constexpr unsigned kPlain[kSegments] = {101, 102, 104, 103};
  static constexpr unsigned kEditor[kSegments] = {101, 107, 104, 106};
  // Indexes outside the table, kNoSegment included, get id 0.
  if (segment < 0 || segment >= kSegments) return 0;
  return editor_mode ? kEditor[segment] : kPlain[segment];
}

}  // namespace px::actions::panel
