// The input shields: near-invisible windows, one over each of the first three monitors,
// that catch every click while the laser pen (or the spotlight without click-through)
// shows, and report the pointer's moves and wheel turns to the tools.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "os/window.h"
#include "tools/presentation/tool_window.h"

namespace px::tools::presentation {

constexpr size_t kMaxToolMonitors = 3;

// Called on a shield's thread; it only posts.
class ShieldListener {
 public:
  virtual ~ShieldListener() = default;
  virtual void PointerMoved(os::Point screen) = 0;
  virtual void WheelTurned(int wheel) = 0;
};

class InputShields {
 public:
  InputShields(os::Platform& os, os::ThreadPort& threads, ShieldListener* listener);
  ~InputShields();
  InputShields(const InputShields&) = delete;
  InputShields& operator=(const InputShields&) = delete;

  // Any thread. Makes the shields on first use and shows one over each of `monitors` (the
  // first three); the others hide.
  void Show(const std::vector<os::Rect>& monitors);
  void Hide();
  void Create();
  bool Shown() const { return shown_.load(); }
  os::WindowId Id(size_t index) const;
  void Stop();

 private:
  class Shield;
  std::array<std::unique_ptr<Shield>, kMaxToolMonitors> shields_;
  std::atomic<bool> shown_{false};
};

}  // namespace px::tools::presentation
