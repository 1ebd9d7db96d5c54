// The sizes of the presentation tools on a monitor, the wheel's steps, and the mapping
// from desktop coordinates to the physical pixels a screen copy reads.
#pragma once

#include "os/window.h"

namespace px::tools::presentation {

// The highlighter pen's width: an eightieth of the monitor's width, at least 16 pixels.
int PenWidth(int monitor_width);
// The laser dot's size a (its window is 6a square): at least 30, else a thirtieth.
int LaserSize(int monitor_width);

// The spotlight's radius bounds on a monitor of `monitor_height`: R = H / 2.5 and R / 4.
struct RadiusRange {
  int min = 0;
  int max = 0;
};
RadiusRange SpotlightRange(int monitor_height);
// The radius the spotlight starts with: a quarter of the way from the minimum.
int StartRadius(const RadiusRange& range);
int ClampRadius(int radius, const RadiusRange& range);
// One wheel report: 10 pixels smaller towards the user, larger away, kept in range.
int RadiusAfterWheel(int radius, int wheel, const RadiusRange& range);

// The highlighter's six colours: 0-4 translucent red, green, blue, yellow and cyan, 5
// the eraser (the empty colour, which strokes write over what is there).
constexpr int kColourCount = 6;
constexpr uint32_t kEmptyColour = 0x01000000;  // invisible, yet it still takes the mouse
uint32_t HighlighterColour(int index);
// One wheel report steps the colour down towards the user and up away, wrapping.
int ColourAfterWheel(int index, int wheel);

// The magnifier lens S: a fifth of the monitor's width, even, at least 100; its frame
// m = S / 100, at least 2.
int LensSize(int monitor_width);
int LensBorder(int lens);

// A point of the desktop as a physical pixel of the monitor that holds it: a scaled
// monitor (its mode wider than its desktop area) stretches from its own top-left corner.
os::Point PhysicalPoint(os::Point point, const os::Monitor& monitor);
os::Rect PhysicalRect(const os::Rect& area, const os::Monitor& monitor);

// What the lens shows: the physical source rectangle around the cursor, and the scale
// that makes it fill the lens (2 on an unscaled monitor, 2 / d on one scaled by d).
struct LensSource {
  os::Rect source;
  float scale_x = 2;
  float scale_y = 2;
};
LensSource LensSourceAt(os::Point cursor, const os::Monitor& monitor, int lens);

}  // namespace px::tools::presentation

namespace px::tools::presentation {

// Where the lens shows for the cursor: beside it (below and to the right, or on the
// other side where the monitor ends) and clear of the area it magnifies, so that a screen
// copy that includes the library's own windows never copies the lens into itself.
os::Rect LensArea(os::Point cursor, int lens, const os::Rect& monitor);

}  // namespace px::tools::presentation
