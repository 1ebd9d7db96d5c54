#include "tools/presentation/tool_window.h"

#include <chrono>
#include <condition_variable>
#include <utility>

namespace px::tools::presentation {

// What the starting caller and the new thread share: the caller may stop waiting first.
struct ToolWindow::Start {
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  bool made = false;
};

bool ToolWindow::Ensure() {
  if (owner_thread_.load() == std::this_thread::get_id()) return true;
  std::lock_guard<std::mutex> hold(lock_);
  created_.store(true);
  if (thread_) return Id() != 0;
  auto start = std::make_shared<Start>();
  // The thread runs the library's code: the module stays loaded until it has ended.
  os_.resources->HoldOwnModule();
  thread_ = threads_.Start(name_, [this, start] { Run(start); });
  if (!thread_) {
    os_.resources->ReleaseOwnModule();
    return false;
  }
  std::unique_lock<std::mutex> wait(start->lock);
  start->done.wait_for(wait, std::chrono::milliseconds(kWindowMadeBoundMs), [&] { return start->finished; });
  return start->made;
}

void ToolWindow::Stop() {
  std::lock_guard<std::mutex> hold(lock_);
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
  created_.store(false);
  os_.resources->ReleaseOwnModule();
}

void ToolWindow::Run(const std::shared_ptr<Start>& start) {
  owner_thread_.store(std::this_thread::get_id());
  std::unique_ptr<os::Window> window = os_.windows->CreateOwnedWindow(options_, handler_);
  own_ = window.get();
  bool runs = false;
  {
    std::lock_guard<std::mutex> hold(window_lock_);
    runs = own_ != nullptr && !stopping_;
    if (runs) window_ = own_;
  }
  {
    std::lock_guard<std::mutex> hold(start->lock);
    start->finished = true;
    start->made = runs;
    start->done.notify_all();
  }
  if (runs) own_->Run();
  std::lock_guard<std::mutex> hold(window_lock_);
  window_ = nullptr;
  owner_thread_.store(std::thread::id());
}

bool ToolWindow::Post(uint32_t code, intptr_t value, os::Point point, intptr_t value2) {
  std::lock_guard<std::mutex> hold(window_lock_);
  if (window_ == nullptr) return false;
  os::WindowRequest request;
  request.code = code;
  request.value = value;
  request.value2 = value2;
  request.point = point;
  return window_->Post(std::move(request));
}

os::WindowId ToolWindow::Id() const {
  std::lock_guard<std::mutex> hold(window_lock_);
  return window_ == nullptr ? 0 : window_->Id();
}

}  // namespace px::tools::presentation
