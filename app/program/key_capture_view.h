// The key capture dialog's face: title, prompt, the combination, four check marks for
// the modifier groups, and the OK and Cancel buttons.
#pragma once

#include <array>

#include "config/text.h"
#include "os/canvas.h"

namespace px::program {

enum class CaptureControl { kNone, kCtrl, kShift, kAlt, kWin, kOk, kCancel };

struct KeyCaptureLayout {
  float width = 0;
  float height = 0;
  float text_size = 14;
  os::RectF title, prompt, combination;
  std::array<os::RectF, 4> checks{};  // Ctrl, Shift, Alt, Win
  os::RectF ok, cancel;
};

// The dialog's size follows the scale (at least 420 x 260 pixels).
KeyCaptureLayout LayOutKeyCapture(float scale);
CaptureControl HitKeyCapture(const KeyCaptureLayout& layout, os::PointF point);

struct KeyCaptureView {
  config::Text title, prompt, combination, ok, cancel;
  config::Text font_family = u"Tahoma";
  uint8_t modifiers = 0;
  bool can_confirm = false;
};

void PaintKeyCapture(os::Canvas& canvas, const KeyCaptureLayout& layout, const KeyCaptureView& view);

}  // namespace px::program
