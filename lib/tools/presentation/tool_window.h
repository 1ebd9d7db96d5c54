// One window of a screen tool on a thread of its own, made on first use (Ensure) and
// ended by Stop. Callers wait a bounded time for the window: a window the system never
// makes leaves the tool off instead of hanging the caller (often the raw-input thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "os/threads.h"
#include "os/window.h"

namespace px::tools::presentation {

// How long Ensure waits for a new window.
constexpr uint32_t kWindowMadeBoundMs = 2000;

class ToolWindow {
 public:
  ToolWindow(os::Platform& os, os::ThreadPort& threads, const char* name, os::WindowOptions options,
             os::WindowHandler* handler)
      : os_(os), threads_(threads), name_(name), options_(std::move(options)), handler_(handler) {}
  ~ToolWindow() { Stop(); }
  ToolWindow(const ToolWindow&) = delete;
  ToolWindow& operator=(const ToolWindow&) = delete;

  // Starts the thread unless it runs and waits (bounded) for its window. True when the
  // window exists. On the window's own thread it answers at once.
  bool Ensure();
  // Ends the thread, which destroys the window. Harmless when none runs.
  void Stop();
  // True once Ensure was called (the tool was created), even if its window failed.
  bool Created() const { return created_.load(); }
  // From any thread: a request for the handler's OnRequest. False without a window.
  bool Post(uint32_t code, intptr_t value = 0, os::Point point = {}, intptr_t value2 = 0);
  os::WindowId Id() const;

  // The owner thread's window (null before it exists).
  os::Window* own() const { return own_; }

 private:
  struct Start;
  void Run(const std::shared_ptr<Start>& start);

  os::Platform& os_;
  os::ThreadPort& threads_;
  const char* name_;
  const os::WindowOptions options_;
  os::WindowHandler* handler_;
  std::mutex lock_;  // Ensure and Stop
  std::unique_ptr<os::Thread> thread_;
  std::atomic<bool> created_{false};
  mutable std::mutex window_lock_;
  bool stopping_ = false;
  os::Window* window_ = nullptr;  // while its loop may run
  std::atomic<std::thread::id> owner_thread_{};
  os::Window* own_ = nullptr;
};

}  // namespace px::tools::presentation
