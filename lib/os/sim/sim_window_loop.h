// The message queue and loop of a simulated window. The owner keeps it under its own
// lock: messages are queued with the lock held and handled one at a time on the
// window's thread with the lock released. A message's ticket is its number in the order
// of queueing; it was handled once Handled() reaches it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

#include "os/platform.h"

namespace px::sim {

// A timer of a simulated window: when it falls due next, and its period.
struct SimTimer {
  uint64_t due_ms;
  uint32_t period_ms;
};

// Advances `clock` by `ms` with the owner's lock held in `hold`. Each round, `settle`
// waits (releasing the lock) until the windows have handled what was queued, `next`
// gives the earliest timer set now (null when none) and, when it falls due on the way,
// `fire` has it handled on its window's thread before time goes on. A timer that is not
// killed fires again after its period.
template <class Settle, class Next, class Fire>
void RunTimersFor(os::Clock& clock, uint32_t ms, Settle settle, Next next, Fire fire) {
  const uint64_t end = clock.NowMs() + ms;
  for (;;) {
    settle();
    SimTimer* timer = next();
    if (timer == nullptr || timer->due_ms > end) break;
    const uint64_t now = clock.NowMs();
    if (timer->due_ms > now) {
      clock.SleepMs(static_cast<uint32_t>(timer->due_ms - now));
      continue;  // settle again: other threads may have posted meanwhile
    }
    timer->due_ms += timer->period_ms;
    fire();
  }
  const uint64_t now = clock.NowMs();
  if (end > now) clock.SleepMs(static_cast<uint32_t>(end - now));
}

template <class Message>
class SimWindowLoop {
 public:
  // All but Run with the owner's lock held; notify the owner's condition afterwards.
  uint64_t Queue(Message message) {
    queue_.push_back(std::move(message));
    return ++queued_;
  }
  void Quit() { quit_ = true; }
  uint64_t Handled() const { return handled_; }
  bool Idle() const { return queue_.empty() && !busy_; }
  // For a thread whose loop also serves its other windows: one message at a time, taken
  // and marked done with the lock held, handled between the two without it.
  bool QuitAsked() const { return quit_; }
  bool HasMessage() const { return !queue_.empty(); }
  Message Take() {
    Message message = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    return message;
  }
  void Done() {
    busy_ = false;
    ++handled_;
  }

  // On the window's thread, with `hold` holding the owner's lock, until Quit: hands each
  // message to `dispatch` with the lock released and notifies `changed` after each.
  template <class Dispatch>
  void Run(std::unique_lock<std::mutex>& hold, std::condition_variable& changed, Dispatch dispatch) {
    for (;;) {
      changed.wait(hold, [this] { return quit_ || !queue_.empty(); });
      if (quit_) return;
      const Message message = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      hold.unlock();
      dispatch(message);
      hold.lock();
      busy_ = false;
      ++handled_;
      changed.notify_all();
    }
  }

 private:
  std::deque<Message> queue_;
  uint64_t queued_ = 0;
  uint64_t handled_ = 0;
  bool busy_ = false;
  bool quit_ = false;
};

}  // namespace px::sim
