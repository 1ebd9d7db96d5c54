// Low-level hooks and message loops of the simulated platform.
#include <condition_variable>

#include "os/sim/sim_platform.h"

namespace px::sim {
namespace {
constexpr os::HookId kMouseHook = 1;
constexpr os::HookId kKeyboardHook = 2;
constexpr os::HookId kForegroundHook = 3;
}  // namespace

class SimMessageLoop : public os::MessageLoop {
 public:
  explicit SimMessageLoop(SimHooks& owner) : owner_(owner) {}

  void Run() override {
    ++owner_.running_loops_;
    std::unique_lock<std::mutex> hold(lock_);
    quit_signal_.wait(hold, [this] { return quit_; });
    --owner_.running_loops_;
  }

  void Quit() override {
    std::lock_guard<std::mutex> hold(lock_);
    quit_ = true;
    quit_signal_.notify_all();
  }

 private:
  SimHooks& owner_;
  std::mutex lock_;
  std::condition_variable quit_signal_;
  bool quit_ = false;
};

os::HookId SimHooks::InstallMouseHook(os::MouseHookHandler handler) {
  std::lock_guard<std::mutex> hold(lock_);
  if (refuse_) return 0;
  mouse_ = handler;
  return kMouseHook;
}

os::HookId SimHooks::InstallKeyboardHook(os::KeyHookHandler handler) {
  std::lock_guard<std::mutex> hold(lock_);
  if (refuse_) return 0;
  key_ = handler;
  return kKeyboardHook;
}

void SimHooks::RemoveHook(os::HookId hook) {
  std::lock_guard<std::mutex> hold(lock_);
  if (hook == kMouseHook) mouse_ = nullptr;
  if (hook == kKeyboardHook) key_ = nullptr;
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
    handler = foreground_;
  }
  if (handler == nullptr) return false;
  handler(window);
  return true;
}

std::unique_ptr<os::MessageLoop> SimHooks::CreateMessageLoop() { return std::make_unique<SimMessageLoop>(*this); }

intptr_t SimHooks::FeedMouse(const os::MouseHookMessage& message) {
  os::MouseHookHandler handler;
  {
    std::lock_guard<std::mutex> hold(lock_);
    handler = mouse_;
  }
  return handler == nullptr ? 0 : handler(message);
}

intptr_t SimHooks::FeedKey(const os::KeyHookMessage& message) {
  os::KeyHookHandler handler;
  {
    std::lock_guard<std::mutex> hold(lock_);
    handler = key_;
  }
  return handler == nullptr ? 0 : handler(message);
}

int SimHooks::InstalledHooks() {
  std::lock_guard<std::mutex> hold(lock_);
  return (mouse_ != nullptr ? 1 : 0) + (key_ != nullptr ? 1 : 0) + (foreground_ != nullptr ? 1 : 0);
}

int SimHooks::RunningLoops() { return running_loops_.load(); }

void SimHooks::RefuseHooks(bool refuse) {
  std::lock_guard<std::mutex> hold(lock_);
  refuse_ = refuse;
}

}  // namespace px::sim
