/*
 * Turns the primary screen's width into toolbar metrics and maps each of the 21 button indices to
 * one of 18 slots, left to right after the grip. The six colour buttons share three slots as two
 * half-height rows. ButtonAt hit-tests against the same rectangles that ButtonRect returns for
 * painting, and ToolbarPlacement places the whole bar beside the region.
 */
#include "tools/editor/toolbar_layout.h"

#include <algorithm>

namespace px::ScreenCapturer {
namespace {

constexpr int kMinButton = 30;
constexpr int kSlots = 18;
constexpr int kPadding = 4;  // around the buttons, on every side
constexpr int kGap = 10;     // between the region and the toolbar
constexpr int kMargin = 5;   // from the screen's edge when the toolbar is pushed back in

// The slot a button sits in, and which rows it takes.
enum class Rows { kFull, kUpper, kLower };

// Indices 0 to 12 keep their slot, colours 13 to 18 fold onto slots 13, 14, 15, and close and
// confirm take 16 and 17, which fills exactly kSlots.
int SlotOf(int index) {
  if (index < kFirstColourButton) return index;
  if (index < kButtonClose) return kFirstColourButton + (index - kFirstColourButton) % 3;
  return index - 3;  // close and confirm follow the three colour columns
}

Rows RowsOf(int index) {
  if (index < kFirstColourButton || index >= kButtonClose) return Rows::kFull;
  return index < kFirstColourButton + 3 ? Rows::kUpper : Rows::kLower;
}

}  // namespace

ToolbarMetrics MetricsFor(int primary_width) {
  ToolbarMetrics metrics;
  // At 1920 pixels: button 64, grip trunc(28.8) = 28, width 18 * 64 + 28 + 8 = 1188, height 72;
  // any screen narrower than 930 pixels keeps the button at 30.
  metrics.button = std::max(kMinButton, primary_width / 30);
  metrics.grip = static_cast<int>(0.45 * metrics.button);
  metrics.width = kSlots * metrics.button + metrics.grip + 2 * kPadding;
  metrics.height = metrics.button + 2 * kPadding;
  return metrics;
}

IntRect ButtonRect(const ToolbarMetrics& metrics, int index) {
  const int a = metrics.button;
  IntRect rect;
  rect.left = metrics.grip + kPadding + SlotOf(index) * a;
  rect.right = rect.left + a;
  switch (RowsOf(index)) {
    case Rows::kFull: rect.top = kPadding, rect.bottom = a + kPadding; break;
    // a / 2 rounds down, so for an odd a the lower half is one pixel taller; the rows meet at a /
    // 2 + kPadding without overlapping under ButtonAt's half-open test.
    case Rows::kUpper: rect.top = kPadding, rect.bottom = a / 2 + kPadding; break;
    case Rows::kLower: rect.top = a / 2 + kPadding, rect.bottom = a + kPadding; break;
  }
  return rect;
}

int ButtonAt(const ToolbarMetrics& metrics, int x, int y) {
  for (int index = 0; index < kButtonCount; ++index) {
    const IntRect rect = ButtonRect(metrics, index);
    // Points on the grip, in the padding or between rows hit no rectangle and end as kNoButton.
    if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) return index;
  }
  return kNoButton;
}

bool ButtonActive(int index, bool can_undo, bool can_redo) {
  if (index == kButtonUndo) return can_undo;
  if (index == kButtonRedo) return can_redo;
  // kNoButton and any other index out of range are never active.
  return index >= 0 && index < kButtonCount;
}

os::Point ToolbarPlacement(const ToolbarMetrics& metrics, const IntRect& region, const os::Rect& screen) {
  // Aligns the toolbar's right edge with the region's, below it. Example: screen 0,0 to 1920,1080,
  // region right 1000, bottom 1050, width 1188, height 72: x = -188 falls off the left, so 5;
  // below would end at 1132 > 1080, so y = 1050 - 72 - 10 = 968.
  const int right = screen.left + region.right, bottom = screen.top + region.bottom;
  int x = right - metrics.width;
  if (right > screen.right) x = screen.right - metrics.width - kMargin;
  if (x < screen.left) x = screen.left + kMargin;
  int y = bottom + kGap;
  if (screen.bottom < bottom + kGap + metrics.height) y = bottom - metrics.height - kGap;
  if (y < screen.top) y = screen.top + kMargin;
  return {x, y};
}

}  // namespace px::ScreenCapturer
