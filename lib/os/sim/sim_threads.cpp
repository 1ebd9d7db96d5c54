/*
 * Runs simulated threads as real std::threads and counts them, with an optional limit on how many
 * may start. Admit, under lock_, refuses a thread once more_allowed_ is 0; a negative value is
 * never decremented, so it admits without limit. Admit counts the thread as running and logs its
 * start line. Each thread ends with Ended, which counts it off, logs its end line and wakes
 * WaitUntilNoneRuns. TakeLog hands over the lines and empties the log.
 */
#include <thread>
#include <utility>

#include "os/sim/sim_platform.h"
#include "os/std_thread.h"

namespace px::sim {
std::unique_ptr<os::Thread> SimThreads::Start(std::string_view name, std::function<void()> body) {
  const std::string started = "start " + std::string(name);
  if (!Admit(started)) return nullptr;
  // The end line is built before the thread starts, so the lambda owns its own copy. A refused
  // Start returns null and logs nothing.
  return std::make_unique<os::StdThread>(std::thread([this, ended = "end " + std::string(name), body = std::move(body)] {
    body();
    Ended(ended);
  }));
}

bool SimThreads::StartDetached(std::string_view, std::function<void()> body) {
  if (!Admit({})) return false;
  // HoldOwnModule is paired with ReleaseOwnModule, which runs after the body and before Ended
  // counts the thread off. Detached threads log no lines.
  resources_.HoldOwnModule();
  std::thread([this, body = std::move(body)] {
    body();
    resources_.ReleaseOwnModule();
    Ended({});
  }).detach();
  return true;
}

bool SimThreads::Admit(const std::string& line) {
  std::lock_guard<std::mutex> hold(lock_);
  // Example: LimitThreads(1) admits one thread and leaves 0, so the next is refused.
  if (more_allowed_ == 0) return false;
  if (more_allowed_ > 0) --more_allowed_;
  ++running_;
  if (!line.empty()) log_.push_back(line);
  return true;
}

void SimThreads::Ended(const std::string& line) {
  std::lock_guard<std::mutex> hold(lock_);
  --running_;
  if (!line.empty()) log_.push_back(line);
  ended_.notify_all();
}

int SimThreads::Running() {
  std::lock_guard<std::mutex> hold(lock_);
  return running_;
}

bool SimThreads::WaitUntilNoneRuns(uint32_t timeout_ms) {
  std::unique_lock<std::mutex> hold(lock_);
  return ended_.wait_for(hold, std::chrono::milliseconds(timeout_ms), [this] { return running_ == 0; });
}

void SimThreads::LimitThreads(int more) {
  std::lock_guard<std::mutex> hold(lock_);
  more_allowed_ = more;
}

std::vector<std::string> SimThreads::TakeLog() {
  std::lock_guard<std::mutex> hold(lock_);
  return std::exchange(log_, {});
}

}  // namespace px::sim
