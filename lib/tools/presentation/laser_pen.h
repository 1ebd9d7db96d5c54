// The laser pen's dot: a glowing disc centred on the cursor, in a window of its own
// thread that lets the mouse through. The same thread runs the hold timer of the laser
// and spotlight action: a press arms it, and whichever of its expiry and the release
// comes first is handled first, one after the other.
#pragma once

#include <atomic>
#include <functional>

#include "os/window.h"
#include "tools/presentation/tool_window.h"

namespace px::tools::presentation {

// The laser dot's picture for size a, colour mode 1 green or else red: (6a + 2) square.
os::PixelImage LaserDot(int size, int colour_mode);

// How long the button is held before the laser pen shows instead of the spotlight.
constexpr uint32_t kLaserHoldMs = 250;

class LaserPen : private os::WindowHandler {
 public:
  // `held` runs on the dot's thread when the hold timer expires; `released` there when
  // a release comes, with its click-through byte.
  LaserPen(os::Platform& os, os::ThreadPort& threads, std::function<void()> held,
           std::function<void(int)> released);
  LaserPen(const LaserPen&) = delete;
  LaserPen& operator=(const LaserPen&) = delete;

  bool Create() { return window_.Ensure(); }
  bool Created() const { return window_.Created(); }
  // Any thread. Shows the dot at the cursor, in `colour_mode`, unless it shows already.
  void Show(int colour_mode);
  void Hide();
  bool Shown() const { return shown_.load(); }
  // Any thread, without waiting: the dot goes to where the cursor is now.
  void Follow();
  // The hold timer: armed by a press, stopped by a press that changes nothing, and a
  // release that decides.
  void ArmHold() { window_.Post(kArm); }
  void DisarmHold() { window_.Post(kDisarm); }
  void Release(int click_through) { window_.Post(kRelease, click_through); }
  os::WindowId Id() const { return window_.Id(); }
  void Stop() { window_.Stop(); }

 private:
  enum Request : uint32_t { kShow = 1, kHide, kFollow, kArm, kDisarm, kRelease };

  void OnRequest(const os::WindowRequest& request) override;
  void OnTimer(uint32_t timer) override;
  void OnPaint() override;
  // Owner thread.
  void Place();

  os::Platform& os_;
  std::function<void()> held_;
  std::function<void(int)> released_;
  ToolWindow window_;
  std::atomic<bool> shown_{false};
  std::atomic<bool> follow_waiting_{false};

  // Owner thread.
  bool visible_ = false;
  int size_ = 0;
  os::PixelImage picture_;
  os::Rect area_;
};

}  // namespace px::tools::presentation
