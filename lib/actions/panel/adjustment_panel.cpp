/*
 * Runs the adjustment panel on a window thread of its own, while other threads drive it through
 * atomic words and posted requests. Show, CursorMoved and FadeOut run on the caller's thread: they
 * work out the layout or the hovered segment, store it in atomics and post kShow, kRedraw or
 * kFade. OnRequest, OnTimer and OnPaint then run on the panel's thread, which alone touches
 * layout_, frame_ and alpha_. A fade is a chain of timer firings, each lowering alpha_ through
 * FadedAlpha and presenting the same frame again, until it reaches zero and the window hides.
 */
#include "actions/panel/adjustment_panel.h"

#include <string>

#include "actions/panel/panel_painter.h"

namespace px::actions::panel {
namespace {

// Puts x in the high 32 bits and y in the low 32, so a point fits one atomic word; e.g. (3, -1)
// packs to 0x00000003FFFFFFFF, and Unpack's unsigned casts turn that back into (3, -1).
uint64_t Pack(os::Point point) {
  return uint64_t{static_cast<uint32_t>(point.x)} << 32 | static_cast<uint32_t>(point.y);
}

os::Point Unpack(uint64_t word) {
  return {static_cast<int32_t>(static_cast<uint32_t>(word >> 32)), static_cast<int32_t>(static_cast<uint32_t>(word))};
}

}  // namespace

// Of the two callbacks handed to the thread, one loads the segment pictures on the panel's thread
// and the other runs Ended when that thread ends.
AdjustmentPanel::AdjustmentPanel(os::Platform& os, os::ThreadPort& threads)
    : os_(os), thread_(os, threads, "adjustment panel", this, {[this] { pictures_.Load(); }, [this] { Ended(); }}) {}

bool AdjustmentPanel::Start() {
  if (thread_.Start(core::OverlayOptions(os::WindowRole::kAdjustmentPanel, u"GLPWIN"))) return true;
  Stop();  // a thread whose window failed has ended or ends with it
  return false;
}

void AdjustmentPanel::StartOnDemand() {
  thread_.StartOnDemand(core::OverlayOptions(os::WindowRole::kAdjustmentPanel, u"GLPWIN"));
}

void AdjustmentPanel::Stop() { thread_.Stop(); }

// Resets the words that other threads read, so once the thread has ended they see the panel hidden
// and no segment hovered.
void AdjustmentPanel::Ended() {
  showing_.store(false);
  hovered_.store(kNoSegment);
  visible_ = false;
}

// Packs the arguments into one window request; false when the thread would not take it, which lets
// callers undo what they stored ahead of the post.
bool AdjustmentPanel::Post(Request code, intptr_t value, os::Point point, intptr_t value2) {
  os::WindowRequest request;
  request.code = code;
  request.value = value;
  request.point = point;
  request.value2 = value2;
  return thread_.Post(std::move(request));
}

bool AdjustmentPanel::Showing() { return showing_.load(); }

int AdjustmentPanel::HoveredSegment() { return hovered_.load(); }

// The place is worked out here, so that the hover test of the moves that follow sees it
// at once; the panel's thread shows the panel there.
void AdjustmentPanel::Show(bool editor_mode) {
  os::Point cursor;
  os::Monitor monitor;
  // Nothing is shown when the thread cannot be made ready or the cursor or its monitor cannot be
  // read; the atomic words then keep their old values.
  if (!thread_.Ensure() || !os_.desktop->CursorPos(&cursor) || !os_.windows->MonitorNear(cursor, &monitor)) return;
  const PanelLayout layout = LayoutFor(monitor, cursor);
  // Every word is stored before the post, so the hover test and the action path see the new panel
  // at once. Origin and side come before showing_ because CursorMoved reads them only after it has
  // seen showing_; a failed post takes showing_ back.
  shown_at_.store(Pack(cursor));
  just_shown_.store(true);
  side_.store(layout.side);
  origin_.store(Pack({layout.area.left, layout.area.top}));
  showing_.store(true);
  if (!Post(kShow, editor_mode ? 1 : 0, {layout.area.left, layout.area.top}, layout.side)) showing_.store(false);
}

void AdjustmentPanel::FadeOut(uint32_t delay_ms) { Post(kFade, delay_ms); }

void AdjustmentPanel::CursorMoved(os::Point screen) {
  if (!showing_.load()) return;
  // The hover test rebuilds the layout from the stored origin and side instead of reading layout_,
  // which belongs to the panel's thread.
  const int segment = SegmentAt(LayoutAt(Unpack(origin_.load()), side_.load()), screen);
  // Posts only when the segment changed and no redraw is waiting yet; the paint reads hovered_
  // itself, so one redraw covers any number of changes. A failed post clears the flag so that the
  // next change can try again.
  if (hovered_.exchange(segment) == segment || redraw_waiting_.exchange(true)) return;
  if (!Post(kRedraw, 0)) redraw_waiting_.store(false);
}

bool AdjustmentPanel::JustShown() { return just_shown_.load(); }

void AdjustmentPanel::ClearJustShown() { just_shown_.store(false); }

os::Point AdjustmentPanel::ShownAt() { return Unpack(shown_at_.load()); }

void AdjustmentPanel::OnRequest(const os::WindowRequest& request) {
  switch (request.code) {
    case kShow:
      // value2 carries the side and value the editor flag, as Show posted them.
      return ShowAt(LayoutAt(request.point, static_cast<int>(request.value2)), request.value != 0);
    case kFade:
      // Restarting the timer replaces a wait or a fade that runs: one timer at most.
      if (visible_) thread_.own()->SetTimer(kFadeTimer, static_cast<uint32_t>(request.value));
      return;
    case kRedraw:
      // The flag is cleared before painting, so a change stored during the paint posts a fresh
      // redraw.
      redraw_waiting_.store(false);
      if (visible_) Redraw();
      return;
  }
}

void AdjustmentPanel::OnTimer(uint32_t timer) {
  if (timer == kFadeTimer) FadeStep();
}

void AdjustmentPanel::OnPaint() {
  if (visible_) Redraw();
}

void AdjustmentPanel::ShowAt(const PanelLayout& layout, bool editor_mode) {
  // A fade still pending from the previous showing is cancelled, so the new panel starts opaque.
  thread_.own()->KillTimer(kFadeTimer);
  layout_ = layout;
  editor_mode_ = editor_mode;
  alpha_ = kOpaque;
  // The frame is the panel's square, zeroed before painting; e.g. side 137 gives 18769 pixels.
  frame_.width = frame_.height = layout_.side;
  frame_.pixels.assign(static_cast<size_t>(layout_.side) * layout_.side, 0);
  os::Point now;
  // The hover is taken again here because the cursor may have moved since Show stored its layout.
  if (os_.desktop->CursorPos(&now)) hovered_.store(SegmentAt(layout_, now));
  visible_ = true;
  showing_.store(true);
  Redraw();
}

void AdjustmentPanel::FadeStep() {
  // The timer is killed and set again on each step, so one firing is pending at a time. From 255
  // the opacity runs 235, 215, …, 15 and reaches 0 on the 13th firing, 120 ms after the first,
  // when the window hides.
  thread_.own()->KillTimer(kFadeTimer);
  if (!visible_) return;
  alpha_ = FadedAlpha(alpha_);
  if (alpha_ == 0) return HideNow();
  // The picture is the same: only its opacity changes. Painting it again would cost a
  // large share of the step on a wide monitor (bench/wine/panel_timing).
  Present();
  thread_.own()->SetTimer(kFadeTimer, kFadeStepMs);
}

void AdjustmentPanel::Redraw() {
  // When no canvas can be made on the frame, the previous picture is presented unchanged.
  if (std::unique_ptr<os::Canvas> canvas = os_.windows->CanvasOn(frame_)) {
    PaintPanel(*canvas, layout_, hovered_.load(), pictures_.For(editor_mode_));
  }
  Present();
}

void AdjustmentPanel::Present() { thread_.own()->ShowLayered(frame_, layout_.area, alpha_); }

// Clears the shared words as Ended does, so CursorMoved ignores moves until the next Show.
void AdjustmentPanel::HideNow() {
  thread_.own()->Hide();
  visible_ = false;
  showing_.store(false);
  hovered_.store(kNoSegment);
}

}  // namespace px::actions::panel
