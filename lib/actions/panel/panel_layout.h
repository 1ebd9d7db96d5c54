// Where the adjustment panel goes and what its parts are: the panel's size and place
// on the monitor under the cursor, its four segments, the segment under the cursor, the
// fade-out steps and the picture of each segment. Plain numbers, no window.
#pragma once

#include <cstdint>

#include "actions/panel_control.h"
#include "os/window.h"

namespace px::actions::panel {

constexpr int kSegments = 4;
// The panel keeps this far inside the monitor's work area.
constexpr int kWorkAreaMargin = 2;
// The segments' distance from the panel's edges.
constexpr int kSegmentMargin = 10;
// The smallest panel: on a monitor narrower than 14 times this the panel stays this big,
// so that its segments keep a size of 10 pixels (a width / 14 panel would leave them
// none below about 616 pixels).
constexpr int kMinPanelSide = 64;

// The fade-out: timer 777 lowers the opacity by 20 each time it fires, every 10 ms.
constexpr uint32_t kFadeTimer = 777;
constexpr uint32_t kFadeStepMs = 10;
constexpr int kFadeStep = 20;
constexpr uint8_t kOpaque = 255;

struct PanelLayout {
  os::Rect area;          // the panel on the screen
  int side = 0;           // P: the panel's width and height
  int segment_side = 0;   // B: each segment's width and height
  os::Rect segments[kSegments];  // in panel coordinates
};

// The panel's side on a monitor `monitor_width` pixels wide.
int PanelSide(int monitor_width);
// A segment's side in a panel of side `panel_side`.
int SegmentSide(int panel_side);
// The panel of side `side` placed at `origin` (screen coordinates of its top-left).
PanelLayout LayoutAt(os::Point origin, int side);
// The panel shown at `cursor` on `monitor`: centred on the cursor, then moved inside the
// work area with the margin.
PanelLayout LayoutFor(const os::Monitor& monitor, os::Point cursor);
// The segment under `screen` (screen coordinates), kNoSegment when none.
int SegmentAt(const PanelLayout& layout, os::Point screen);
// The opacity after one fade step from `alpha`; 0 ends the fade.
uint8_t FadedAlpha(uint8_t alpha);
// The picture resource of `segment`, in image-editor mode or not.
unsigned PictureOf(int segment, bool editor_mode);

}  // namespace px::actions::panel
