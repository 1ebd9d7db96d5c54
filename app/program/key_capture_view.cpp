/*
 * Lays out, hit-tests and paints the key capture dialog. LayOutKeyCapture derives every rectangle
 * from one unit, a tenth of the dialog's height. The hit test and the painter both read the same
 * KeyCaptureLayout, so they agree on where each control is. PaintKeyCapture draws a
 * KeyCaptureView: the combination in a filled band, a check box per modifier group that is filled
 * when any of the group's bits is set, and an OK button whose colour shows whether confirming is
 * allowed.
 */
#include "program/key_capture_view.h"

#include <algorithm>

#include "program/dialog_painter.h"
#include "program/key_capture.h"

namespace px::program {
namespace {

// Index i means the same group here, in kGroupNames and in layout.checks.
constexpr uint8_t kGroups[4] = {kCtrlGroup, kShiftGroup, kAltGroup, kWinGroup};
constexpr const char16_t* kGroupNames[4] = {u"Ctrl", u"Shift", u"Alt", u"Win"};

// Right and bottom edges are exclusive, so a point on the shared edge of two adjacent check boxes
// matches only one.
bool Inside(const os::RectF& box, os::PointF point) {
  return point.x >= box.x && point.x < box.x + box.width && point.y >= box.y && point.y < box.y + box.height;
}

}  // namespace

KeyCaptureLayout LayOutKeyCapture(float scale) {
  KeyCaptureLayout layout;
  // Scale 1 gives 1100 x 680; below a scale of about 0.38, both floors (420 and 260) apply.
  layout.width = std::max(420.0f, 1100 * scale);
  layout.height = std::max(260.0f, 680 * scale);
  // With height 680, unit is 68 and pad is 40.8; each row sits at a fixed multiple of the unit.
  const float unit = layout.height / 10;
  const float pad = unit * 0.6f;
  layout.text_size = std::max(13.0f, unit * 0.45f);
  layout.title = {pad, pad * 0.5f, layout.width - 2 * pad, unit};
  layout.prompt = {pad, unit * 1.6f, layout.width - 2 * pad, unit};
  layout.combination = {pad, unit * 2.8f, layout.width - 2 * pad, unit * 2};
  // The four check boxes divide the inner width evenly, side by side.
  const float check_width = (layout.width - 2 * pad) / 4;
  for (int i = 0; i < 4; ++i) layout.checks[i] = {pad + i * check_width, unit * 5.3f, check_width, unit};
  // The two buttons share the width left after three pads: one on each side and one between them.
  const float button_width = (layout.width - 3 * pad) / 2;
  layout.ok = {pad, unit * 7.6f, button_width, unit * 1.6f};
  layout.cancel = {2 * pad + button_width, unit * 7.6f, button_width, unit * 1.6f};
  return layout;
}

CaptureControl HitKeyCapture(const KeyCaptureLayout& layout, os::PointF point) {
  for (int i = 0; i < 4; ++i) {
    // Relies on CaptureControl listing kCtrl, kShift, kAlt and kWin consecutively, in the order of
    // layout.checks.
    if (Inside(layout.checks[i], point)) return CaptureControl(int(CaptureControl::kCtrl) + i);
  }
  if (Inside(layout.ok, point)) return CaptureControl::kOk;
  if (Inside(layout.cancel, point)) return CaptureControl::kCancel;
  return CaptureControl::kNone;
}

void PaintKeyCapture(os::Canvas& canvas, const KeyCaptureLayout& layout, const KeyCaptureView& view) {
  const os::FontSpec font{view.font_family.c_str(), layout.text_size, false};
  canvas.Clear(colours::kBackground);
  canvas.DrawRectangle({colours::kAccent, 2}, {1, 1, layout.width - 2, layout.height - 2});
  canvas.DrawText(view.title, {font.family, font.size * 1.2f, true}, colours::kText, {layout.title.x, layout.title.y});
  canvas.DrawText(view.prompt, font, colours::kDimText, {layout.prompt.x, layout.prompt.y});
  canvas.FillRectangle(colours::kLabel, layout.combination);
  canvas.DrawTextCentred(view.combination, {font.family, font.size * 1.4f, true}, colours::kText, layout.combination);
  for (int i = 0; i < 4; ++i) {
    const os::RectF& box = layout.checks[i];
    const float side = box.height * 0.55f;
    const os::RectF check{box.x, box.y + (box.height - side) / 2, side, side};
    canvas.DrawRectangle({colours::kText, 2}, check);
    // A group shows as checked when either its left or its right bit is set.
    if ((view.modifiers & kGroups[i]) != 0) {
      canvas.FillRectangle(colours::kAccent, {check.x + side * 0.2f, check.y + side * 0.2f, side * 0.6f, side * 0.6f});
    }
    canvas.DrawText(kGroupNames[i], font, colours::kText, {box.x + side * 1.5f, box.y + (box.height - font.size * 1.3f) / 2});
  }
  // OK is painted in the accent colour only when the view allows confirming; otherwise it gets the
  // button colour and dim text.
  canvas.FillRectangle(view.can_confirm ? colours::kAccent : colours::kButton, layout.ok);
  canvas.DrawTextCentred(view.ok, font, view.can_confirm ? colours::kText : colours::kDimText, layout.ok);
  canvas.FillRectangle(colours::kButton, layout.cancel);
  canvas.DrawTextCentred(view.cancel, font, colours::kText, layout.cancel);
}

}  // namespace px::program
