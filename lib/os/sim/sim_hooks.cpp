// Low-level hooks and message loops of the simulated platform.
#include <algorithm>
#include <condition_variable>

#include "os/sim/sim_platform.h"

namespace px::sim {
namespace {
// The foreground hook always gets this one id, so RemoveForegroundHook clears the handler only for
// this value.
constexpr os::HookId kForegroundHook = 3;
}  // namespace

// A ticking loop ticks only when a test calls SimHooks::TickLoops, whatever its
// interval, so that tests decide when the ticks come.
class SimMessageLoop : public os::MessageLoop {
 public:
  explicit SimMessageLoop(SimHooks& owner) : owner_(owner) {}

  // Blocks its thread until Quit; the count in running_loops_ lets a test see that the loop is
  // running.
  void Run() override {
    ++owner_.running_loops_;
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return quit_; });
    --owner_.running_loops_;
  }

  // The interval is ignored. The loop joins the ticking list before it waits, so any TickLoops
  // call from then on reaches it.
  void RunTicking(uint32_t /*interval_ms*/, os::LoopTick tick) override {
    ++owner_.running_loops_;
    owner_.AddTicking(this);
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      changed_.wait(hold, [this] { return quit_ || ticks_asked_ > ticks_done_; });
      // Ends only when quit and no tick is owed: ticks asked for before Quit are still run.
      if (ticks_asked_ == ticks_done_) break;
      // Unlocked during the tick so that the tick may call Quit, which takes the same lock.
      hold.unlock();
      tick();
      hold.lock();
      ++ticks_done_;
      changed_.notify_all();
    }
    // Marks the loop as gone and wakes any Tick still waiting, which then returns false. This must
    // come before RemoveTicking, which waits for ticking_lock_, and a TickLoops caller may hold
    // that lock while stuck in Tick.
    left_ = true;
    changed_.notify_all();
    hold.unlock();
    owner_.RemoveTicking(this);
    --owner_.running_loops_;
  }

  void Quit() override {
    std::lock_guard<std::mutex> hold(lock_);
    quit_ = true;
    changed_.notify_all();
  }

  // Has the loop's thread run one tick and returns after it; false when the loop has
  // ended first.
  bool Tick() {
    std::unique_lock<std::mutex> hold(lock_);
    // Each call asks for one more tick and waits until that many have run; the third call, for
    // example, waits for ticks_done_ to reach 3.
    const uint64_t asked = ++ticks_asked_;
    changed_.notify_all();
    changed_.wait(hold, [&] { return ticks_done_ >= asked || left_; });
    return ticks_done_ >= asked;
  }

 private:
  SimHooks& owner_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool quit_ = false;
  bool left_ = false;
  uint64_t ticks_asked_ = 0;
  uint64_t ticks_done_ = 0;
};

os::HookId SimHooks::InstallMouseHook(os::MouseHookHandler handler) {
  std::lock_guard<std::mutex> hold(lock_);
  // A refused install stores nothing and returns 0.
  if (refuse_) return 0;
  // A new installation replaces the handler and draws a new id, so removing the old id afterwards
  // leaves the new hook in place.
  mouse_ = handler;
  mouse_id_ = next_id_++;
  return mouse_id_;
}

os::HookId SimHooks::InstallKeyboardHook(os::KeyHookHandler handler) {
  std::lock_guard<std::mutex> hold(lock_);
  if (refuse_) return 0;
  key_ = handler;
  key_id_ = next_id_++;
  return key_id_;
}

// Removing a hook that another installation replaced, or that the system took away,
// changes nothing.
void SimHooks::RemoveHook(os::HookId hook) {
  std::function<void()> after;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (hook != 0 && hook == mouse_id_) {
      mouse_ = nullptr;
      mouse_id_ = 0;
    }
    if (hook != 0 && hook == key_id_) {
      key_ = nullptr;
      key_id_ = 0;
    }
    // The after-removal action runs once, on the next RemoveHook whatever its id, and outside the
    // lock so it may call back into SimHooks.
    after.swap(after_removal_);
  }
  if (after) after();
}

void SimHooks::AfterNextRemoval(std::function<void()> action) {
  std::lock_guard<std::mutex> hold(lock_);
  after_removal_ = std::move(action);
}

os::HookId SimHooks::InstallForegroundHook(os::ForegroundHandler handler) {
  std::lock_guard<std::mutex> hold(lock_);
  if (refuse_) return 0;
  foreground_ = handler;
  return kForegroundHook;
}

void SimHooks::RemoveForegroundHook(os::HookId hook) {
  std::lock_guard<std::mutex> hold(lock_);
  if (hook == kForegroundHook) foreground_ = nullptr;
}

bool SimHooks::FeedForeground(os::WindowId window) {
  os::ForegroundHandler handler;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Copied under the lock and called outside it, so the handler may install or remove hooks.
    handler = foreground_;
  }
  if (handler == nullptr) return false;
  handler(window);
  return true;
}

std::unique_ptr<os::MessageLoop> SimHooks::CreateMessageLoop() { return std::make_unique<SimMessageLoop>(*this); }

uint32_t SimHooks::LowLevelHookTimeoutMs() {
  std::lock_guard<std::mutex> hold(lock_);
  return timeout_ms_;
}

void SimHooks::SetLowLevelHookTimeout(uint32_t timeout_ms) {
  std::lock_guard<std::mutex> hold(lock_);
  timeout_ms_ = timeout_ms;
}

int SimHooks::TimedOutHooks() {
  std::lock_guard<std::mutex> hold(lock_);
  return timed_out_;
}

// Calls the installed procedure of `slot`, timed on the clock; a procedure that overran
// the time-out loses its hook (unless another was installed meanwhile).
template <class Handler, class Message>
intptr_t SimHooks::Feed(Handler SimHooks::*slot, os::HookId SimHooks::*id, const Message& message) {
  Handler handler;
  os::HookId called = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    handler = this->*slot;
    called = this->*id;
  }
  if (handler == nullptr) return 0;
  os::Clock& clock = *os::Current().clock;
  const uint64_t start = clock.NowMs();
  const intptr_t answer = handler(message);
  // Measured on the platform clock. With a 300 ms time-out, a call that took 301 ms loses its hook
  // and one that took 300 ms keeps it; a time-out of 0 never removes one.
  const uint64_t took = clock.NowMs() - start;
  std::lock_guard<std::mutex> hold(lock_);
  // The id check spares a hook installed while the handler ran; the handler's answer is returned
  // either way.
  if (timeout_ms_ != 0 && took > timeout_ms_ && this->*id == called) {
    this->*slot = nullptr;
    this->*id = 0;
    ++timed_out_;
  }
  return answer;
}

intptr_t SimHooks::FeedMouse(const os::MouseHookMessage& message) {
  return Feed(&SimHooks::mouse_, &SimHooks::mouse_id_, message);
}

intptr_t SimHooks::FeedKey(const os::KeyHookMessage& message) {
  return Feed(&SimHooks::key_, &SimHooks::key_id_, message);
}

int SimHooks::InstalledHooks() {
  std::lock_guard<std::mutex> hold(lock_);
  return (mouse_ != nullptr ? 1 : 0) + (key_ != nullptr ? 1 : 0) + (foreground_ != nullptr ? 1 : 0);
}

int SimHooks::RunningLoops() { return running_loops_.load(); }

void SimHooks::AddTicking(SimMessageLoop* loop) {
  std::lock_guard<std::mutex> hold(ticking_lock_);
  ticking_.push_back(loop);
}

void SimHooks::RemoveTicking(SimMessageLoop* loop) {
  std::lock_guard<std::mutex> hold(ticking_lock_);
  ticking_.erase(std::find(ticking_.begin(), ticking_.end(), loop));
}

// The lock keeps every listed loop alive: a loop leaves the list before it returns.
int SimHooks::TickLoops() {
  std::lock_guard<std::mutex> hold(ticking_lock_);
  int ticked = 0;
  // Loops tick one after another, each call waiting for its loop's tick to finish; a loop that
  // ended first is not counted.
  for (SimMessageLoop* loop : ticking_) ticked += loop->Tick() ? 1 : 0;
  return ticked;
}

void SimHooks::RefuseHooks(bool refuse) {
  std::lock_guard<std::mutex> hold(lock_);
  refuse_ = refuse;
}

}  // namespace px::sim
