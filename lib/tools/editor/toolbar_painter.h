// The toolbar's picture: background, grip, the state of each button and its vector
// icon.
#pragma once

#include "tools/editor/toolbar_layout.h"

namespace px::ScreenCapturer {

struct ToolbarState {
  int tool = 1;
  int size_level = 1;
  int colour_index = 0;
  bool can_undo = false;
  bool can_redo = false;
  int hovered = kNoButton;
};

// Whether the button stands for the current tool, size level or colour.
bool ButtonCurrent(int index, const ToolbarState& state);

void PaintToolbar(Canvas& canvas, const ToolbarMetrics& metrics, const ToolbarState& state);

}  // namespace px::ScreenCapturer
