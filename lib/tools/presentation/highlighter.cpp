/*
 * Runs the highlighter on its window's thread. Show and Hide post requests from any thread, and
 * OnRequest builds or hides the canvas there. Pointer events only feed StrokeInk and schedule a
 * frame. The frame timer, re-armed at most once per kFrameMs, draws the strokes gathered since the
 * last frame into the lasting canvas. It then copies the canvas into the frame, adds the cursor
 * mark when no pen cursor is set, and shows the frame as a layered window. shown_ is the
 * cross-thread flag; visible_ and the rest belong to the owner thread.
 */
#include "tools/presentation/highlighter.h"

#include <algorithm>

#include "core/window_title.h"
#include "tools/presentation/tool_roles.h"
#include "tools/presentation/tool_cursors.h"
#include "tools/presentation/tool_geometry.h"
#include "tools/presentation/tool_pixels.h"

namespace px::tools::presentation {
namespace {

enum Request : uint32_t { kShow = 1, kHide = 2 };
constexpr uint32_t kFrameTimer = 1;
// Frames follow the pointer at most this often; strokes keep every point meanwhile.
constexpr uint32_t kFrameMs = 8;

os::WindowOptions Options() {
  os::WindowOptions options;
  options.role = kHighlighterRole;
  options.title = core::RandomWindowTitle(u"HLPWIN");
  options.overlay = true;
  options.catches_mouse = true;
  return options;
}

os::PointF F(os::Point point) { return {static_cast<float>(point.x), static_cast<float>(point.y)}; }


// A disc of the pen's size in its colour, half opaque, in a light and a dark ring.
void DrawMark(os::PixelImage& frame, os::Point at, float width, uint32_t colour) {
  // Integer tenth of the width: width 25 gives outline 2, so the light ring gets 6 and the dark
  // ring, drawn over it, gets 4.
  const float outline = static_cast<float>(static_cast<int>(width) / 10);
  // Keeps the colour's RGB and replaces its alpha byte with 0x80.
  BlendDisc(frame, F(at), width, (colour & 0x00FFFFFF) | 0x80000000);
  BlendRing(frame, F(at), width, outline + 4, 0xC8FFFFFF);
  BlendRing(frame, F(at), width, outline + 2, 0xC8080808);
}

}  // namespace

Highlighter::Highlighter(os::Platform& os, os::ThreadPort& threads)
    : os_(os), window_(os, threads, "highlighter", Options(), this) {}

bool Highlighter::Show(const os::Rect& monitor) {
  if (!window_.Ensure()) return false;
  // Set before posting so Shown() is true at once, and reset below when the post fails.
  shown_.store(true);
  // The rect is packed as right in value, left and top in point, and bottom in value2; OnRequest
  // unpacks it in the same order.
  if (window_.Post(kShow, monitor.right, {monitor.left, monitor.top}, monitor.bottom)) return true;
  shown_.store(false);
  return false;
}

void Highlighter::Hide() {
  // Cleared before the post, so callers see the tool hidden while the request still waits.
  shown_.store(false);
  window_.Post(kHide);
}

void Highlighter::OnRequest(const os::WindowRequest& request) {
  if (request.code == kShow) {
    ShowOn({request.point.x, request.point.y, static_cast<int>(request.value), static_cast<int>(request.value2)});
  } else if (request.code == kHide) {
    // The pending frame timer is killed and frame_waiting_ cleared, so the next show can schedule
    // frames again.
    window_.own()->KillTimer(kFrameTimer);
    frame_waiting_ = false;
    visible_ = false;
    window_.own()->Hide();
  }
}

void Highlighter::ShowOn(const os::Rect& monitor) {
  area_ = monitor;
  pen_ = PenWidth(area_.width());
  // A fresh canvas on each show: strokes do not survive a hide, while colour_ does.
  canvas_ = {area_.width(), area_.height(), std::vector<uint32_t>(static_cast<size_t>(area_.width()) * area_.height(),
                                                                   kEmptyColour)};
  ink_ = {};
  os::Point cursor;
  os_.desktop->CursorPos(&cursor);
  // Canvas coordinates relative to the monitor: a monitor at left 1920 with the cursor at x 2000
  // gives x 80.
  current_ = {cursor.x - area_.left, cursor.y - area_.top};
  visible_ = true;
  SetPointer();
  // Shows the empty canvas right away, before any pointer event.
  DrawFrame();
}

// The host's cursor of the colour at the pen's size, else the arrow with the mark.
void Highlighter::SetPointer() {
  ShowHostCursor(*os_.windows, *window_.own(), Cursors().pens[colour_].load(), pen_, pen_cursor_);
}

void Highlighter::OnPointer(const os::PointerEvent& event) {
  // Events that arrive before a show or after a hide are dropped.
  if (!visible_) return;
  current_ = {event.point.x - area_.left, event.point.y - area_.top};
  const bool left = event.button == os::PointerButton::kLeft;
  switch (event.action) {
    case os::PointerAction::kDown:
      if (left) ink_.Begin(current_);
      break;
    case os::PointerAction::kMove:
      ink_.Extend(current_);
      break;
    case os::PointerAction::kUp:
      if (left) ink_.End(current_);
      if (event.button == os::PointerButton::kRight) {
        ink_.Clear();
        // A right-button release clears both the pending ink and everything already drawn.
        std::fill(canvas_.pixels.begin(), canvas_.pixels.end(), kEmptyColour);
      }
      break;
    case os::PointerAction::kWheel:
      colour_ = ColourAfterWheel(colour_, event.wheel);
      SetPointer();
      break;
    case os::PointerAction::kDoubleClick:
      if (left) ink_.Begin(current_);
      break;
    case os::PointerAction::kLeave:  // the canvas covers its monitor; the cursor stays on it
      return;
  }
  // Each handled event only schedules a frame; the drawing waits for the timer.
  ScheduleFrame();
}

void Highlighter::ScheduleFrame() {
  if (frame_waiting_) return;
  // True only when the timer was set, so a failed SetTimer lets the next event try again.
  frame_waiting_ = window_.own()->SetTimer(kFrameTimer, kFrameMs);
}

void Highlighter::OnTimer(uint32_t timer) {
  if (timer != kFrameTimer) return;
  // Killed on expiry so that it fires once per scheduled frame.
  window_.own()->KillTimer(kFrameTimer);
  frame_waiting_ = false;
  if (visible_) DrawFrame();
}

void Highlighter::OnPaint() {
  if (visible_) DrawFrame();
}

// The strokes that came since the last frame go into the canvas; the mark at the cursor
// goes only into the frame.
void Highlighter::DrawFrame() {
  const uint32_t colour = HighlighterColour(colour_);
  const float width = static_cast<float>(pen_);
  for (const StrokeInk::Polyline& line : ink_.Take()) {
    // The first point is drawn as a capsule to itself, so a click without a move still leaves a
    // dot.
    FillCapsule(canvas_, F(line[0]), F(line[0]), width, colour);
    for (size_t i = 1; i < line.size(); ++i) FillCapsule(canvas_, F(line[i - 1]), F(line[i]), width, colour);
  }
  // The frame is rebuilt from the canvas each time, so the cursor mark never lands in the canvas.
  frame_ = canvas_;
  if (pen_cursor_ == nullptr) DrawMark(frame_, current_, width, colour);
  window_.own()->ShowLayered(frame_, area_, 255);
}


}  // namespace px::tools::presentation
