// The magnifier: a round lens beside the cursor that shows the screen around it
// enlarged twice. Where the system's magnification library loads, a control of the
// library fills the lens; elsewhere the lens's own thread copies the screen and scales
// the copy into the lens. Either way the lens follows the cursor on a short timer while
// it shows, and lets the mouse through.
#pragma once

#include <atomic>

#include "os/window.h"
#include "tools/presentation/lens_picture.h"
#include "tools/presentation/tool_window.h"

namespace px::tools::presentation {

// How often the lens follows the cursor and copies the screen.
constexpr uint32_t kLensTickMs = 16;

class Magnifier : private os::WindowHandler {
 public:
  Magnifier(os::Platform& os, os::ThreadPort& threads);
  Magnifier(const Magnifier&) = delete;
  Magnifier& operator=(const Magnifier&) = delete;

  // Any thread. The lens size comes from the cursor's monitor at the first show.
  bool Show();
  void Hide();
  bool Shown() const { return shown_.load(); }
  bool Created() const { return window_.Created(); }
  int LensSide() const { return lens_.load(); }
  os::WindowId Id() const { return window_.Id(); }
  void Stop() { window_.Stop(); }

 private:
  void OnRequest(const os::WindowRequest& request) override;
  void OnTimer(uint32_t timer) override;
  void OnPaint() override;
  // Owner thread.
  void ChooseLibrary();
  void Update();

  os::Platform& os_;
  ToolWindow window_;
  std::atomic<bool> shown_{false};
  std::atomic<int> lens_{0};

  // Owner thread.
  bool visible_ = false;
  os::WindowId chosen_for_ = 0;  // the lens window the path below was chosen for
  os::WindowId control_ = 0;     // the library's control, 0 while the screen copy is used
  os::PixelImage screen_;
  os::PixelImage picture_;
  os::Rect area_;
};

}  // namespace px::tools::presentation
