// Where the ring's parts lie: its size, the slot circles, the hit test in both layouts,
// the ring's place on a monitor and the place of a slot's name label. Plain numbers;
// every length derives from the ring size S.
#pragma once

#include "os/canvas.h"
#include "os/window.h"

namespace px::ring {

// What the hit test answers besides the ring slots 1 to 9.
constexpr int kNoHit = 0;
constexpr int kCentreHit = 10;
constexpr int kOuterSlots = 9;

enum class Layout : int { kSectors = 0, kCircles = 1 };

// S: a sixth of the primary monitor's width, a fifth before the ring first opened.
int RingSize(int primary_width, bool opened_before);

// Slot 1 to 9 on a circle of 0.36 S, radius S / 10, slot 1 at the top and the others
// clockwise; slot 0 (the centre) of radius S / 15. Relative to the ring's centre.
struct Circle {
  double x = 0;
  double y = 0;
  double radius = 0;
};
Circle SlotCircle(int slot, double size);
// The direction of ring slot `slot` (1 to 9) in degrees, screen coordinates (y down).
double SlotAngle(int slot);

// What the hit test depends on besides the point.
struct HitState {
  double size = 0;     // S
  double scale = 1;    // the opening or closing factor
  bool animating = false;
  int show_mode = 1;   // only an animated ring (1) is hit
  Layout layout = Layout::kSectors;
};
// 0 nothing, 1 to 9 a ring slot, 10 the centre, for a point at (dx, dy) from the centre.
int RingHitTest(const HitState& state, double dx, double dy);

// The ring's centre on `monitor` (screen coordinates) for a cursor at `cursor`: at the
// cursor, moved inwards so that a circle of 0.6 S around it stays on the monitor; on a
// monitor too short for that circle, centred on that axis.
os::Point PlaceRing(const os::Rect& monitor, os::Point cursor, int size);
// The window covers the monitor, one pixel less in height.
os::Rect RingWindowArea(const os::Rect& monitor);

// The name label of ring slot `slot` for a name that measured `text` in LabelFont:
// outside the slot, away from the centre. Relative to the ring's centre.
float LabelFontSize(int size);
os::RectF PlaceLabel(int slot, int size, os::SizeF text);

}  // namespace px::ring
