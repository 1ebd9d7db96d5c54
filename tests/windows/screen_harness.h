// Tests of windows on the desktop: layered top-most windows shown for real, and
// screenshots of the whole virtual screen to probe. Run such tests on a screen of
// scripts/screen-session.sh (PX_WINE_DISPLAY=screen1 or screen2 for wine-run.sh): it
// has a compositor, so partial alpha blends as on Windows.
#pragma once

#include "render_harness.h"

#include <functional>
#include <vector>

namespace px::test {

// A picture of the virtual screen; `At` takes screen coordinates. Alpha is 0xFF.
struct Screenshot {
  RECT area{};
  Pixels pixels;

  uint32_t At(int x, int y) const { return pixels.At(x - area.left, y - area.top); }
};

Screenshot CaptureScreen();

// Takes screenshots, handling this thread's window messages in between, until `ready`
// accepts one or `timeout_ms` has passed. The last screenshot goes to `last`.
bool WaitForScreen(const std::function<bool(const Screenshot&)>& ready, Screenshot* last, DWORD timeout_ms = 10000);

// The monitors' rectangles, in the order the system lists them.
std::vector<RECT> MonitorRects();

// A top-most layered tool window, shown without activation at (x, y), whose pixels and
// per-pixel alpha are `picture` (straight, not premultiplied ARGB).
class LayeredWindow {
 public:
  LayeredWindow(int x, int y, const Pixels& picture);
  ~LayeredWindow();
  LayeredWindow(const LayeredWindow&) = delete;
  LayeredWindow& operator=(const LayeredWindow&) = delete;

  HWND handle() const { return window_; }

 private:
  void Show(int x, int y, const Pixels& picture);

  HWND window_ = nullptr;
};

// An ordinary opaque window filled with one colour (0xRRGGBB), shown without
// activation: an application window for layered windows to show over.
class SolidWindow {
 public:
  SolidWindow(const RECT& area, uint32_t rgb);
  ~SolidWindow();
  SolidWindow(const SolidWindow&) = delete;
  SolidWindow& operator=(const SolidWindow&) = delete;

  HWND handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// The colour a straight ARGB colour gives over an opaque one.
uint32_t BlendOver(uint32_t colour, uint32_t below);

}  // namespace px::test
