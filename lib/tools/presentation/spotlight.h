// The spotlight: one shade over each of the first three monitors that dims it, with a
// rounded hole around the cursor. The shades let the mouse through; each follows the
// cursor and the radius on a short timer of its own thread, painting only on a change.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "os/window.h"
#include "tools/presentation/input_shields.h"
#include "tools/presentation/tool_geometry.h"

namespace px::tools::presentation {

// How often a shade looks at the cursor and the radius.
constexpr uint32_t kShadeTickMs = 10;

class Spotlight {
 public:
  Spotlight(os::Platform& os, os::ThreadPort& threads);
  ~Spotlight();
  Spotlight(const Spotlight&) = delete;
  Spotlight& operator=(const Spotlight&) = delete;

  // Any thread. Makes the shades on first use.
  void Create();
  bool Created() const { return created_.load(); }
  // Shows a shade over each of `monitors` (the first three); the radius range comes from
  // the cursor's monitor, `cursor_monitor_height` high.
  void Show(const std::vector<os::Rect>& monitors, int cursor_monitor_height);
  void Hide();
  bool Shown() const { return shown_.load(); }
  // A wheel turn: 10 pixels smaller towards the user, larger away, within the range.
  void Wheel(int wheel);
  int Radius() const { return radius_.load(); }
  RadiusRange Range() const { return {min_.load(), max_.load()}; }
  os::WindowId ShadeId(size_t index) const;
  void Stop();

 private:
  class Shade;
  os::Platform& os_;
  std::array<std::unique_ptr<Shade>, kMaxToolMonitors> shades_;
  std::atomic<bool> created_{false};
  std::atomic<bool> shown_{false};
  std::atomic<bool> radius_set_{false};
  std::atomic<int> radius_{0};
  std::atomic<int> min_{0};
  std::atomic<int> max_{0};
};

}  // namespace px::tools::presentation
