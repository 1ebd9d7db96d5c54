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
struct WindowThread::Launch {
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
  std::lock_guard<std::mutex> hold(lock_);
  return StartLocked(options);
}

void WindowThread::StartOnDemand(const os::WindowOptions& options) {
  std::lock_guard<std::mutex> hold(lock_);
  on_demand_ = options;
}

bool WindowThread::Ensure() {
  if (OnOwnThread()) return true;
  std::lock_guard<std::mutex> hold(lock_);
  if (thread_) return Id() != 0;
  return on_demand_.has_value() && StartLocked(*on_demand_);
}

bool WindowThread::StartLocked(const os::WindowOptions& options) {
  if (thread_) return Id() != 0;
  auto launch = std::make_shared<Launch>();
  os_.resources->HoldOwnModule();
  thread_ = threads_.Start(name_, [this, options, launch] { Run(options, launch); });
  if (!thread_) {
    os_.resources->ReleaseOwnModule();
    return false;
  }
  std::unique_lock<std::mutex> wait(launch->lock);
  launch->done.wait_for(wait, std::chrono::milliseconds(start_bound_ms_), [&] { return launch->finished; });
  return launch->made;
}

void WindowThread::Stop() {
  std::lock_guard<std::mutex> hold(lock_);
  on_demand_.reset();
  if (!thread_) return;
  {
    std::lock_guard<std::mutex> window_hold(window_lock_);
    stopping_ = true;
    if (window_ != nullptr) window_->Quit();
  }
  thread_->Join();
  thread_.reset();
  {
    std::lock_guard<std::mutex> window_hold(window_lock_);
    stopping_ = false;
  }
  os_.resources->ReleaseOwnModule();
}

bool WindowThread::HasThread() {
  std::lock_guard<std::mutex> hold(lock_);
  return thread_ != nullptr;
}

void WindowThread::Run(const os::WindowOptions& options, const std::shared_ptr<Launch>& launch) {
  owner_thread_.store(std::this_thread::get_id());
  if (steps_.before) steps_.before();
  std::unique_ptr<os::Window> window = os_.windows->CreateOwnedWindow(options, handler_);
  own_ = window.get();
  bool runs = false;
  {
    std::lock_guard<std::mutex> hold(window_lock_);
    runs = own_ != nullptr && !stopping_;
    if (runs) window_ = own_;
  }
  {
    std::lock_guard<std::mutex> hold(launch->lock);
    launch->finished = true;
    launch->made = runs;
    launch->done.notify_all();
  }
  if (runs) {
    own_->Run();
    {
      std::lock_guard<std::mutex> hold(window_lock_);
      window_ = nullptr;
    }
    if (steps_.after) steps_.after();
  }
  window.reset();
  own_ = nullptr;
  owner_thread_.store(std::thread::id());
}

bool WindowThread::Post(os::WindowRequest request) {
  std::lock_guard<std::mutex> hold(window_lock_);
  return window_ != nullptr && window_->Post(std::move(request));
}

os::WindowId WindowThread::Id() const {
  std::lock_guard<std::mutex> hold(window_lock_);
  return window_ == nullptr ? 0 : window_->Id();
}

}  // namespace px::core
