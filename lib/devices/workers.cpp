/*
 * Starts detached worker threads and counts them under one mutex, so a waiter can block on the
 * condition variable until the count reaches zero.
 */
#include "devices/workers.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "os/platform.h"
#include "os/threads.h"

namespace px::devices {
namespace {

struct Workers {
  std::mutex lock;
  std::condition_variable finished;
  int running = 0;
};

Workers& State() {
  static Workers* workers = new Workers;  // workers may outlive static destruction
  return *workers;
}

void CountEnded(Workers& state) {
  std::lock_guard<std::mutex> hold(state.lock);
  --state.running;
  state.finished.notify_all();
}

}  // namespace

bool StartWorker(std::function<void()> work) {
  Workers& state = State();
  {
    std::lock_guard<std::mutex> hold(state.lock);
    // Counted before the thread starts, so a WaitForWorkers call made right after cannot see zero
    // while the work is pending.
    ++state.running;
  }
  const uint64_t starter_now = os::Current().clock->NowMs();
  const bool started = os::Threads().StartDetached("device worker", [work = std::move(work), starter_now, &state] {
    os::Current().clock->StartTimeline(starter_now);
    work();
    CountEnded(state);
  });
  // A thread that never started is uncounted here, because its lambda will never run CountEnded.
  if (!started) CountEnded(state);
  return started;
}

int RunningWorkers() {
  std::lock_guard<std::mutex> hold(State().lock);
  return State().running;
}

bool WaitForWorkers(uint32_t timeout_ms) {
  Workers& state = State();
  std::unique_lock<std::mutex> hold(state.lock);
  // The predicate is rechecked after every wakeup; false means workers still ran when the timeout
  // passed.
  return state.finished.wait_for(hold, std::chrono::milliseconds(timeout_ms), [&] { return state.running == 0; });
}

}  // namespace px::devices
