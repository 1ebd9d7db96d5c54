// A thread that owns one window of the library: Start makes the thread, which makes the
// window and runs its loop; Stop quits the loop and joins the thread, and the window goes
// with it. The caller of Start waits a bounded time for the window, so a window the
// system never makes cannot hang PX_InitLib. A window shown on demand starts without
// anyone waiting (Launch, Ensure): requests posted while it is being made are kept and
// queued to the window, ahead of any other, as soon as it exists, so the raw-input thread
// and the hooks never wait for a window. While the thread runs it keeps the library's module
// loaded: it runs the library's code.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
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
// How many requests are kept for a window that is being made; more are refused.
constexpr size_t kKeptRequests = 8;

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
  // Starts the thread with a window of `options` unless one runs, without waiting. True
  // when the window runs or is being made (what is posted meanwhile is kept for it).
  bool Launch(const os::WindowOptions& options);
  // For a window shown only on demand: from now until Stop, Ensure starts the thread
  // with a window of `options` when none runs. Nothing starts yet.
  void StartOnDemand(const os::WindowOptions& options);
  // Launch with the options StartOnDemand allowed, or the window that runs: true when the
  // window runs or is being made. False when none runs and none is allowed (never, or
  // not since Stop), or the system refused it. Never waits.
  bool Ensure();
  // Quits the window's loop and joins the thread; harmless when none runs. From any
  // thread but the window's own.
  void Stop();
  // True from a Start that made a thread until the Stop after it.
  bool HasThread();
  // From any thread: hands `request` to the handler's OnRequest; while the window is
  // being made, it is kept until the window exists. False while no window runs or is
  // being made, or when the queue (or the kept requests) is full.
  bool Post(os::WindowRequest request);
  // The window that runs now; 0 when none.
  os::WindowId Id() const;

  // The window's thread only: its window, null before it exists.
  os::Window* own() const { return own_; }

 private:
  struct Startup;
  // With lock_ held and no thread: starts one. Null when the system refused it.
  std::shared_ptr<Startup> StartLocked(const os::WindowOptions& options);
  // True when the window runs or is being made.
  bool RunsOrComes() const;
  bool OnOwnThread() const { return owner_thread_.load() == std::this_thread::get_id(); }
  void Run(const os::WindowOptions& options, const std::shared_ptr<Startup>& startup);
  // With window_lock_ held: forgets the kept requests.
  void DropKeptLocked();

  os::Platform& os_;
  os::ThreadPort& threads_;
  const char* const name_;
  os::WindowHandler* const handler_;
  const Steps steps_;
  const uint32_t start_bound_ms_;
  std::mutex stop_lock_;  // one Stop at a time
  std::mutex lock_;       // thread_ and on_demand_; never held while waiting
  std::unique_ptr<os::Thread> thread_;
  std::optional<os::WindowOptions> on_demand_;  // what Ensure starts
  mutable std::mutex window_lock_;
  bool stopping_ = false;
  bool making_ = false;           // the thread runs and its window is not made yet
  os::Window* window_ = nullptr;  // while its loop may run
  std::array<os::WindowRequest, kKeptRequests> kept_;  // posted while making_
  size_t kept_count_ = 0;
  std::atomic<std::thread::id> owner_thread_{};
  os::Window* own_ = nullptr;
};

}  // namespace px::core
