// The thread port: every thread of the library is made here. A thread the system
// refuses is a plain failure the caller handles (never an exception that could cross
// the library's boundary), and the simulated platform counts the threads and can
// refuse them. Reached through os::Threads(), like the HID port.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace px::os {

// A thread that its owner joins.
class Thread {
 public:
  // Destroying a thread that was not joined leaves it running on its own.
  virtual ~Thread() = default;
  // Waits until the body has returned; never from the thread itself.
  virtual void Join() = 0;
  // True on the thread itself.
  virtual bool IsCurrent() = 0;
};

class ThreadPort {
 public:
  virtual ~ThreadPort() = default;
  // Runs `body` on a new thread; null when the system cannot make one. `name` says what
  // the thread is for (the simulated platform records it).
  virtual std::unique_ptr<Thread> Start(std::string_view name, std::function<void()> body) = 0;
  // Runs `body` on a new thread that nobody joins. The thread keeps the library's own
  // module loaded until the body has returned, so a host that unloads the library
  // meanwhile does not pull the code from under it. False when no thread can be made.
  virtual bool StartDetached(std::string_view name, std::function<void()> body) = 0;
};

ThreadPort& Threads();

}  // namespace px::os
