// A thread that owns one window of the library: Start makes the thread, which makes the
// window and runs its loop; Stop quits the loop and joins the thread, and the window goes
// with it. The caller of Start waits a bounded time for the window, so a window the
// system never makes cannot hang PX_InitLib or the raw-input thread. While the thread
// runs it keeps the library's module loaded: it runs the library's code.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "os/threads.h"
#include "os/window.h"

namespace px::core {

// How long Start waits for a new window by default.
constexpr uint32_t kWindowStartBoundMs = 5000;

// An overlay window of `role` (over every window, the mouse passing through, out of the
// task bar) titled `title_prefix` and a random number.
os::WindowOptions OverlayOptions(os::WindowRole role, const char16_t* title_prefix);

class WindowThread {
 public:
  // What the owner does on the window's thread around the window's life.
  struct Steps {
    // Before the window is made: state that only the window's thread uses.
    std::function<void()> before;
    // After the loop has ended, while the window still exists (it can still be hidden).
    std::function<void()> after;
  };

  // `name` says what the thread is for; `handler` gets the window's messages and must
  // outlive the thread.
  WindowThread(os::Platform& os, os::ThreadPort& threads, const char* name, os::WindowHandler* handler,
               Steps steps = {}, uint32_t start_bound_ms = kWindowStartBoundMs);
  ~WindowThread() { Stop(); }
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  // Starts the thread with a window of `options` unless one runs, and waits (bounded)
  // for the window. True when the window exists; on the window's own thread, true at
  // once. A window that comes after the bound still runs until Stop.
  bool Start(const os::WindowOptions& options);
  // For a window shown only on demand: from now until Stop, Ensure starts the thread
  // with a window of `options` when none runs. Nothing starts yet.
  void StartOnDemand(const os::WindowOptions& options);
  // True when the window exists: the one that runs, else one started as StartOnDemand
  // allowed, waited for (bounded). False when none runs and none is allowed (never, or
  // not since Stop). On the window's own thread, true at once.
  bool Ensure();
  // Quits the window's loop and joins the thread; harmless when none runs. From any
  // thread but the window's own.
  void Stop();
  // True from a Start that made a thread until the Stop after it.
  bool HasThread();
  // From any thread: hands `request` to the handler's OnRequest. False while no window
  // runs or when its queue is full.
  bool Post(os::WindowRequest request);
  // The window that runs now; 0 when none.
  os::WindowId Id() const;

  // The window's thread only: its window, null before it exists.
  os::Window* own() const { return own_; }

 private:
  struct Launch;
  // With lock_ held.
  bool StartLocked(const os::WindowOptions& options);
  bool OnOwnThread() const { return owner_thread_.load() == std::this_thread::get_id(); }
  void Run(const os::WindowOptions& options, const std::shared_ptr<Launch>& launch);

  os::Platform& os_;
  os::ThreadPort& threads_;
  const char* const name_;
  os::WindowHandler* const handler_;
  const Steps steps_;
  const uint32_t start_bound_ms_;
  std::mutex lock_;  // Start and Stop
  std::unique_ptr<os::Thread> thread_;
  std::optional<os::WindowOptions> on_demand_;  // what Ensure starts
  mutable std::mutex window_lock_;
  bool stopping_ = false;
  os::Window* window_ = nullptr;  // while its loop may run
  std::atomic<std::thread::id> owner_thread_{};
  os::Window* own_ = nullptr;
};

}  // namespace px::core
