// The capture editor's toolbar as plain numbers: its metrics, the rectangles of its 21
// buttons, which button a point is on, which buttons can be used, and where the toolbar
// is placed when the user has chosen a region.
#pragma once

#include "os/window.h"
#include "tools/annotations/annotations.h"

namespace px::ScreenCapturer {

// Buttons by index: undo, redo, the eight tools, three sizes, six colours (the upper
// row first), close and confirm.
constexpr int kButtonUndo = 0;
constexpr int kButtonRedo = 1;
constexpr int kFirstToolButton = 2;
constexpr int kFirstSizeButton = 10;
constexpr int kFirstColourButton = 13;
constexpr int kButtonClose = 19;
constexpr int kButtonConfirm = 20;
constexpr int kButtonCount = 21;
constexpr int kNoButton = -1;

struct ToolbarMetrics {
  int button = 30;  // a: the side of a button
  int grip = 13;    // the grip's width, trunc(0.45 a)
  int width = 0;    // 18 a + grip + 8
  int height = 0;   // a + 8
};

// The metrics for a primary screen `primary_width` pixels wide.
ToolbarMetrics MetricsFor(int primary_width);

// The rectangle of button `index` in toolbar coordinates.
IntRect ButtonRect(const ToolbarMetrics& metrics, int index);

// The first button whose rectangle holds the point, kNoButton when none.
int ButtonAt(const ToolbarMetrics& metrics, int x, int y);

// Whether the point lies on the grip, by which the toolbar is dragged.
inline bool OnGrip(const ToolbarMetrics& metrics, int x) { return x <= metrics.grip; }

// Undo and redo can be used only when their stack holds a step.
bool ButtonActive(int index, bool can_undo, bool can_redo);

// The toolbar's top-left corner in desktop coordinates. `region` is the chosen region,
// normalised, in the editor's coordinates (the virtual screen's top-left is 0, 0);
// `screen` is the virtual screen in desktop coordinates.
os::Point ToolbarPlacement(const ToolbarMetrics& metrics, const IntRect& region, const os::Rect& screen);

}  // namespace px::ScreenCapturer
