/*
 * Runs one library window on a thread of its own. A start call under lock_ sets making_, holds the
 * module and starts a thread whose Run makes the window, publishes it in window_ and posts the
 * requests kept meanwhile before entering the loop. Start waits on a shared Startup record for at
 * most start_bound_ms_, while Launch and Ensure return at once. Stop quits the loop, joins the
 * thread outside lock_, and only then clears thread_ and releases the module. When nested, locks
 * are taken in the order stop_lock_, lock_, window_lock_.
 */
#include "core/window_thread.h"

#include <chrono>
#include <condition_variable>
#include <utility>

#include "core/window_title.h"
#include "os/platform.h"

namespace px::core {

os::WindowOptions OverlayOptions(os::WindowRole role, const char16_t* title_prefix) {
  os::WindowOptions options;
  options.role = role;
  options.title = RandomWindowTitle(title_prefix);
  options.overlay = true;
  return options;
}

// What the starting caller and the new thread share: the caller may stop waiting first.
struct WindowThread::Startup {
  // Shared through a shared_ptr by the waiting caller and the thread, so it lives until the later
  // of the two lets go.
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  bool made = false;
};

WindowThread::WindowThread(os::Platform& os, os::ThreadPort& threads, const char* name, os::WindowHandler* handler,
                           Steps steps, uint32_t start_bound_ms)
    : os_(os),
      threads_(threads),
      name_(name),
      handler_(handler),
      steps_(std::move(steps)),
      start_bound_ms_(start_bound_ms) {}

bool WindowThread::Start(const os::WindowOptions& options) {
  if (OnOwnThread()) return true;
  std::shared_ptr<Startup> startup;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // A thread already runs, so no second one starts and nothing waits; a window still being made
    // gives Id() 0, so this returns false.
    if (thread_) return Id() != 0;
    startup = StartLocked(options);
  }
  if (!startup) return false;
  std::unique_lock<std::mutex> wait(startup->lock);
  // Waits outside lock_, so Stop is not held up. The predicate also catches a notify sent before
  // the wait began; after the bound, made is still false.
  startup->done.wait_for(wait, std::chrono::milliseconds(start_bound_ms_), [&] { return startup->finished; });
  return startup->made;
}

bool WindowThread::Launch(const os::WindowOptions& options) {
  if (OnOwnThread()) return true;
  std::lock_guard<std::mutex> hold(lock_);
  if (!thread_) StartLocked(options);
  return RunsOrComes();
}

void WindowThread::StartOnDemand(const os::WindowOptions& options) {
  std::lock_guard<std::mutex> hold(lock_);
  on_demand_ = options;
}

bool WindowThread::Ensure() {
  if (OnOwnThread()) return true;
  std::lock_guard<std::mutex> hold(lock_);
  if (!thread_ && on_demand_.has_value()) StartLocked(*on_demand_);
  return RunsOrComes();
}

bool WindowThread::RunsOrComes() const {
  std::lock_guard<std::mutex> window_hold(window_lock_);
  return window_ != nullptr || making_;
}

std::shared_ptr<WindowThread::Startup> WindowThread::StartLocked(const os::WindowOptions& options) {
  auto startup = std::make_shared<Startup>();
  {
    std::lock_guard<std::mutex> window_hold(window_lock_);
    // Set before the thread exists, so a Post arriving in between is kept rather than refused.
    making_ = true;
  }
  // Released by Stop after the join, or just below when no thread started.
  os_.resources->HoldOwnModule();
  thread_ = threads_.Start(name_, [this, options, startup] { Run(options, startup); });
  if (thread_) return startup;
  os_.resources->ReleaseOwnModule();
  std::lock_guard<std::mutex> window_hold(window_lock_);
  making_ = false;
  DropKeptLocked();
  return nullptr;
}

void WindowThread::Stop() {
  std::lock_guard<std::mutex> stop_hold(stop_lock_);
  os::Thread* ending = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    on_demand_.reset();
    if (!thread_) return;
    ending = thread_.get();
    std::lock_guard<std::mutex> window_hold(window_lock_);
    // A Run that has not yet published its window sees this and skips its loop.
    stopping_ = true;
    making_ = false;
    DropKeptLocked();
    if (window_ != nullptr) window_->Quit();
  }
  // Not under lock_: callers that would start the window meanwhile find the thread
  // ending and return at once.
  ending->Join();
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Cleared only after the join, so no caller starts a second thread while the first is still
    // ending.
    thread_.reset();
    std::lock_guard<std::mutex> window_hold(window_lock_);
    stopping_ = false;
  }
  os_.resources->ReleaseOwnModule();
}

bool WindowThread::HasThread() {
  std::lock_guard<std::mutex> hold(lock_);
  return thread_ != nullptr;
}

void WindowThread::Run(const os::WindowOptions& options, const std::shared_ptr<Startup>& startup) {
  // Set first, so calls from the before step or the handler on this thread return at once.
  owner_thread_.store(std::this_thread::get_id());
  if (steps_.before) steps_.before();
  std::unique_ptr<os::Window> window = os_.windows->CreateOwnedWindow(options, handler_);
  own_ = window.get();
  bool runs = false;
  {
    std::lock_guard<std::mutex> hold(window_lock_);
    runs = own_ != nullptr && !stopping_;
    if (runs) {
      window_ = own_;
      // Queued before anyone else can post: the kept requests come first, in order.
      for (size_t i = 0; i < kept_count_; ++i) window_->Post(std::move(kept_[i]));
    }
    making_ = false;
    DropKeptLocked();
  }
  {
    std::lock_guard<std::mutex> hold(startup->lock);
    startup->finished = true;
    startup->made = runs;
    startup->done.notify_all();
  }
  if (runs) {
    own_->Run();
    {
      std::lock_guard<std::mutex> hold(window_lock_);
      // Cleared before the after step, so from now on Post returns false and Id returns 0.
      window_ = nullptr;
    }
    if (steps_.after) steps_.after();
  }
  window.reset();
  own_ = nullptr;
  owner_thread_.store(std::thread::id());
}

void WindowThread::DropKeptLocked() {
  for (size_t i = 0; i < kept_count_; ++i) kept_[i] = os::WindowRequest();
  kept_count_ = 0;
}

bool WindowThread::Post(os::WindowRequest request) {
  std::lock_guard<std::mutex> hold(window_lock_);
  if (window_ != nullptr) return window_->Post(std::move(request));
  // With kKeptRequests at 8, a ninth Post while the window is being made returns false.
  if (!making_ || kept_count_ == kept_.size()) return false;
  kept_[kept_count_++] = std::move(request);
  return true;
}

os::WindowId WindowThread::Id() const {
  std::lock_guard<std::mutex> hold(window_lock_);
  return window_ == nullptr ? 0 : window_->Id();
}

}  // namespace px::core
