// The input threads of the library, each an object that the composition root starts
// and stops: the hook and foreground threads (a message loop each), the
// horizontal-scroll worker and the raw-input window's thread. Each Stop is harmless
// when the thread does not run; a Stop from the thread itself (a host event) only asks
// it to end.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "os/platform.h"
#include "os/threads.h"

namespace px::input {

// Connects the device list to the trigger table and the action modes: a device that
// joins gets its trigger masks, one that leaves ends the modes.
void ConnectToDevices();

// A thread that runs a message loop until it is told to quit.
class LoopThread {
 public:
  using Body = void (*)(os::MessageLoop* loop);
  LoopThread(const char* name, Body body, os::Platform& os, os::ThreadPort& threads)
      : name_(name), body_(body), os_(os), threads_(threads) {}
  ~LoopThread() { Stop(); }
  LoopThread(const LoopThread&) = delete;
  LoopThread& operator=(const LoopThread&) = delete;

  // False when no thread could be made.
  bool Start();
  void Stop();

 private:
  const char* name_;
  Body body_;
  os::Platform& os_;
  os::ThreadPort& threads_;
  std::unique_ptr<os::MessageLoop> loop_;
  std::unique_ptr<os::Thread> thread_;
};

// Loop bodies: each installs its hook, runs the loop and removes the hook. A hook that
// the system removed because its procedure overran the time-out is put back by the
// loop's next tick (every 100 ms).
void RunMouseHook(os::MessageLoop* loop);  // no hook when the no-filter setting is 1
void RunKeyboardHook(os::MessageLoop* loop);

// The horizontal-scroll worker: no message loop, woken by the library's wake-up event.
class ScrollWorkerThread {
 public:
  explicit ScrollWorkerThread(os::ThreadPort& threads) : threads_(threads) {}
  ~ScrollWorkerThread() { Stop(); }
  ScrollWorkerThread(const ScrollWorkerThread&) = delete;
  ScrollWorkerThread& operator=(const ScrollWorkerThread&) = delete;

  bool Start();
  void Stop();

 private:
  os::ThreadPort& threads_;
  std::atomic<bool> stop_{false};
  std::unique_ptr<os::Thread> thread_;
};

// The raw-input window's thread: the first full enumeration, then the window, which
// handles raw input, vendor reports, device arrivals and removals, power broadcasts and
// the auto-scroll timer. Started only when the simple-mode flags are not 0. A stop that
// comes before the window exists keeps the loop from starting. The window's timers and
// notification registration end with it.
class RawInputThread {
 public:
  RawInputThread(os::Platform& os, os::ThreadPort& threads) : os_(os), threads_(threads) {}
  ~RawInputThread() { Stop(); }
  RawInputThread(const RawInputThread&) = delete;
  RawInputThread& operator=(const RawInputThread&) = delete;

  // True also when the simple-mode flags leave the window off.
  bool Start();
  void Stop();
  // From any thread, without waiting: the request reaches the window while it exists.
  void Post(uint32_t request, intptr_t value);

 private:
  void Body();

  os::Platform& os_;
  os::ThreadPort& threads_;
  std::mutex lock_;
  os::InputWindow* window_ = nullptr;
  bool stop_ = false;
  std::unique_ptr<os::Thread> thread_;
};

}  // namespace px::input
