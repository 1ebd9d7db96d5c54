// One window of a screen tool on a thread of its own, made on first use (Ensure) and
// ended by Stop. Callers never wait for the window (they are often the raw-input thread):
// what they post while it is being made reaches it once it exists.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "core/window_thread.h"
#include "os/threads.h"
#include "os/window.h"

namespace px::tools::presentation {

class ToolWindow {
 public:
  ToolWindow(os::Platform& os, os::ThreadPort& threads, const char* name, os::WindowOptions options,
             os::WindowHandler* handler)
      : options_(std::move(options)), thread_(os, threads, name, handler) {}
  ~ToolWindow() { Stop(); }
  ToolWindow(const ToolWindow&) = delete;
  ToolWindow& operator=(const ToolWindow&) = delete;

  // Starts the thread unless it runs, without waiting for its window. True when the
  // window runs or is being made.
  bool Ensure();
  // Ends the thread, which destroys the window. Harmless when none runs.
  void Stop();
  // True once Ensure was called (the tool was created), even if its window failed.
  bool Created() const { return created_.load(); }
  // From any thread: a request for the handler's OnRequest, kept while the window is
  // being made. False without a window.
  bool Post(uint32_t code, intptr_t value = 0, os::Point point = {}, intptr_t value2 = 0);
  os::WindowId Id() const { return thread_.Id(); }

  // The owner thread's window (null before it exists).
  os::Window* own() const { return thread_.own(); }

 private:
  const os::WindowOptions options_;
  core::WindowThread thread_;
  std::atomic<bool> created_{false};
};

}  // namespace px::tools::presentation
