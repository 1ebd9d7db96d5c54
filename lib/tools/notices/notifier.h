// The notification window: a label over every window that shows a short message, lets
// the mouse through, and fades out. Its thread and window live from Start (PX_InitLib)
// to Stop (PX_FreeLib); the window's thread alone shows, times and paints it.
#pragma once

#include "core/notices.h"
#include "core/window_thread.h"
#include "os/threads.h"
#include "os/window.h"
#include "tools/notices/notice_model.h"

namespace px::tools {

class Notifier : public core::NoticeSink, private os::WindowHandler {
 public:
  Notifier(os::Platform& os, os::ThreadPort& threads) : os_(os), thread_(os, threads, "notification window", this) {}
  ~Notifier() override;
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;

  // Starts the window's thread and waits (with a bound) until the window exists. False
  // when no thread could be made; a window the system refuses leaves notices unshown.
  bool Start();
  // The window's thread starts with the first notice, its window as Start makes it.
  void StartOnDemand();
  // Ends the window's thread and waits for it; the window goes with it. Nothing starts
  // on demand after it.
  void Stop();
  // Posts the notice to the window's thread and returns at once (the first one starts
  // the window and is kept until it is made); nothing while no window runs or may start.
  void Notify(const os::Text& text, int duration_ms, int x, int y) override;

 private:
  void OnTimer(uint32_t timer) override;
  void OnRequest(const os::WindowRequest& request) override;
  void OnPaint() override;
  void Hide();

  os::Platform& os_;
  core::WindowThread thread_;

  // The window's thread only.
  NoticeFade fade_;
  os::PixelImage picture_;
  os::Rect area_;
};

}  // namespace px::tools
