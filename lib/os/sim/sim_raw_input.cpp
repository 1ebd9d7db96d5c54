// The raw-input window of the simulated platform.
#include <chrono>
#include <cstring>
#include <deque>

#include "os/sim/sim_platform.h"

namespace px::sim {

class SimInputWindow : public os::InputWindow {
 public:
  SimInputWindow(SimRawInput& owner, os::RawInputHandler* handler) : owner_(owner), handler_(handler) {}

  ~SimInputWindow() override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    owner_.window_exists_ = false;
  }

  bool Register(const os::RawInputUsage* usages, int count) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    if (owner_.refuse_) return false;
    owner_.registrations_.assign(usages, usages + count);
    return true;
  }

  bool DeviceName(uintptr_t device, char16_t* name, uint32_t capacity) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    auto found = owner_.names_.find(device);
    if (found == owner_.names_.end() || found->second.size() >= capacity) return false;
    std::memcpy(name, found->second.c_str(), (found->second.size() + 1) * sizeof(char16_t));
    return true;
  }

  void Run() override {
    std::unique_lock<std::mutex> hold(owner_.lock_);
    owner_.running_ = this;
    owner_.changed_.notify_all();
    for (;;) {
      owner_.changed_.wait(hold, [this] { return quit_ || !queue_.empty(); });
      if (quit_) break;
      const os::RawInputEvent event = queue_.front();
      queue_.pop_front();
      hold.unlock();
      handler_->OnRawInput(event);
      hold.lock();
      ++handled_;
      owner_.changed_.notify_all();
    }
    owner_.running_ = nullptr;
    owner_.changed_.notify_all();
  }

  void Quit() override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    quit_ = true;
    owner_.changed_.notify_all();
  }

  void ShowError(const Text& text) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    owner_.errors_.push_back(text);
  }

  // Called with the owner's lock held.
  uint64_t QueueLocked(const os::RawInputEvent& event) {
    queue_.push_back(event);
    owner_.changed_.notify_all();
    return handled_ + queue_.size();
  }
  uint64_t HandledLocked() const { return handled_; }

 private:
  SimRawInput& owner_;
  os::RawInputHandler* handler_;
  std::deque<os::RawInputEvent> queue_;
  uint64_t handled_ = 0;
  bool quit_ = false;
};

std::unique_ptr<os::InputWindow> SimRawInput::CreateInputWindow(const Text& title, os::RawInputHandler* handler) {
  std::lock_guard<std::mutex> hold(lock_);
  title_ = title;
  window_exists_ = true;
  return std::make_unique<SimInputWindow>(*this, handler);
}

bool SimRawInput::Feed(const os::RawInputEvent& event) {
  std::unique_lock<std::mutex> hold(lock_);
  SimInputWindow* window = running_;
  if (window == nullptr) return false;
  const uint64_t ticket = window->QueueLocked(event);
  changed_.wait(hold, [&] { return running_ != window || window->HandledLocked() >= ticket; });
  return running_ == window;
}

bool SimRawInput::DeliverReport(const Text& path, const uint8_t* report, uint32_t size) {
  constexpr uintptr_t kFirstVirtualHandle = 0x7000;
  os::RawInputEvent event;
  event.type = os::RawInputType::kHid;
  event.hid = {size, 1, report};
  {
    std::lock_guard<std::mutex> hold(lock_);
    auto found = virtual_handles_.find(path);
    if (found == virtual_handles_.end()) {
      found = virtual_handles_.emplace(path, kFirstVirtualHandle + virtual_handles_.size()).first;
      names_[found->second] = path;
    }
    event.device = found->second;
  }
  return Feed(event);
}

bool SimRawInput::WaitForWindow(uint32_t timeout_ms) {
  std::unique_lock<std::mutex> hold(lock_);
  return changed_.wait_for(hold, std::chrono::milliseconds(timeout_ms), [this] { return running_ != nullptr; });
}

void SimRawInput::SetDeviceName(uintptr_t device, const Text& name) {
  std::lock_guard<std::mutex> hold(lock_);
  names_[device] = name;
}

void SimRawInput::RefuseRegistration(bool refuse) {
  std::lock_guard<std::mutex> hold(lock_);
  refuse_ = refuse;
}

std::vector<os::RawInputUsage> SimRawInput::Registrations() {
  std::lock_guard<std::mutex> hold(lock_);
  return registrations_;
}

std::vector<Text> SimRawInput::Errors() {
  std::lock_guard<std::mutex> hold(lock_);
  return errors_;
}

Text SimRawInput::Title() {
  std::lock_guard<std::mutex> hold(lock_);
  return title_;
}

bool SimRawInput::WindowExists() {
  std::lock_guard<std::mutex> hold(lock_);
  return window_exists_;
}

}  // namespace px::sim
