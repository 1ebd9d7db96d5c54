// The region snap: an overlay over one monitor that catches the mouse. A drag selects a
// rectangle or a lasso; on release the region is copied from the screen (the overlay
// hidden meanwhile), made opaque, cut to the lasso, put on the clipboard and kept; a
// right click saves the kept picture as a PNG file in "Screen Snap" on the desktop. The
// overlay's own thread does all of it, so the selection and the kept picture are never
// shared with another thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/notices.h"
#include "os/window.h"
#include "tools/presentation/tool_window.h"
#include "tools/snap/snap_selection.h"

namespace px::tools::snap {

// A paint waits this long after a change, so that a fast drag paints at most this often.
constexpr uint32_t kSnapFrameMs = 10;
// How long a copy notice waits before the overlay closes itself.
constexpr uint32_t kCloseAfterNoticeMs = 200;
// How long the screen is given to drop the hidden overlay before it is copied: the
// system composes the screen a few frames later, and later still on a busy machine
// (Wine's X server took more than 40 ms there).
constexpr uint32_t kHiddenSettleMs = 100;

class SnapTool : private os::WindowHandler {
 public:
  SnapTool(os::Platform& os, os::ThreadPort& threads);
  // The window's thread ends before the state it uses (its cursor among it) goes.
  ~SnapTool() override { Stop(); }
  SnapTool(const SnapTool&) = delete;
  SnapTool& operator=(const SnapTool&) = delete;

  // Where notices go; null shows none.
  void SetNotices(core::NoticeSink* notices) { notices_.store(notices); }
  // Any thread. Shows the overlay over `monitor` with a new selection in `mode`; with
  // `notify_on_copy` 1 a copy shows "Saved !!" and closes the overlay.
  bool Show(const os::Monitor& monitor, SnapMode mode, int notify_on_copy);
  void Hide();
  bool Shown() const { return shown_.load(); }
  bool Created() const { return window_.Created(); }
  // Captures the selection now (capture) or saves the kept picture; nothing when the
  // overlay was never made.
  void Save(bool capture);
  os::WindowId Id() const { return window_.Id(); }
  void Stop() { window_.Stop(); }

 private:
  void OnRequest(const os::WindowRequest& request) override;
  void OnTimer(uint32_t timer) override;
  void OnPaint() override;
  void OnPointer(const os::PointerEvent& event) override;

  // Owner thread.
  void ShowNow();
  void HideNow();
  void ScheduleFrame();
  void DrawFrame();
  void Capture();
  void SavePicture();
  void Notify(const os::Text& text, int duration_ms);

  os::Platform& os_;
  presentation::ToolWindow window_;
  std::atomic<bool> shown_{false};
  std::atomic<core::NoticeSink*> notices_{nullptr};
  // Handed from Show to the owner thread with the show request.
  std::atomic<int> next_mode_{0};
  std::atomic<int> next_notify_{0};
  os::Monitor next_monitor_;  // written before the request is posted, read by its handler
  std::mutex next_lock_;

  // Owner thread.
  bool visible_ = false;
  bool frame_waiting_ = false;
  int notify_on_copy_ = 0;
  os::Monitor monitor_;
  SnapSelection selection_;
  os::Point cursor_;
  os::PixelImage frame_;
  os::PixelImage kept_;  // the last capture
  bool has_kept_ = false;
  std::unique_ptr<os::CursorImage> cut_cursor_;  // the host's cut cursor shows instead of the crosshair
  os::Text saved_as_;     // where the kept capture was saved, if it was
};

}  // namespace px::tools::snap
