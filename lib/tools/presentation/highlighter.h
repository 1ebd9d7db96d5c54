// The highlighter: a canvas over one monitor that catches the mouse, on which the left
// button draws translucent strokes in the colour the wheel picks and the right button
// clears. Its own thread owns the window and every stroke; other threads only post.
#pragma once

#include <atomic>
#include <memory>

#include "os/window.h"
#include "tools/presentation/stroke_ink.h"
#include "tools/presentation/tool_window.h"

namespace px::tools::presentation {

class Highlighter : private os::WindowHandler {
 public:
  Highlighter(os::Platform& os, os::ThreadPort& threads);
  // The window's thread ends before the state it uses (its cursor among it) goes.
  ~Highlighter() override { Stop(); }
  Highlighter(const Highlighter&) = delete;
  Highlighter& operator=(const Highlighter&) = delete;

  // Any thread, without waiting. Shows an empty canvas over `monitor` (made on first
  // use, shown once made); false when the window could not be started.
  bool Show(const os::Rect& monitor);
  void Hide();
  bool Shown() const { return shown_.load(); }
  bool Created() const { return window_.Created(); }
  os::WindowId Id() const { return window_.Id(); }
  void Stop() { window_.Stop(); }

 private:
  void OnRequest(const os::WindowRequest& request) override;
  void OnTimer(uint32_t timer) override;
  void OnPaint() override;
  void OnPointer(const os::PointerEvent& event) override;

  // Owner thread.
  void ShowOn(const os::Rect& monitor);
  void ScheduleFrame();
  void DrawFrame();
  void SetPointer();

  os::Platform& os_;
  ToolWindow window_;
  std::atomic<bool> shown_{false};

  // Owner thread.
  bool visible_ = false;
  bool frame_waiting_ = false;
  os::Rect area_;
  int pen_ = 0;
  int colour_ = 0;  // kept from show to show
  std::unique_ptr<os::CursorImage> pen_cursor_;  // the host's pen cursor shows instead of the mark
  StrokeInk ink_;
  os::Point current_;
  os::PixelImage canvas_;  // the strokes
  os::PixelImage frame_;   // the strokes and the mark at the cursor
};

}  // namespace px::tools::presentation
