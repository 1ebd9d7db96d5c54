// The raw-input window of the simulated platform.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "os/sim/sim_hid.h"
#include "os/sim/sim_platform.h"
#include "os/sim/sim_window_loop.h"

namespace px::sim {

// One message for the window's thread.
struct SimMessage {
  // The kind picks the handler method Dispatch calls and the fields that carry data: input for
  // kRawInput, name for arrival and removal, code for power, timer and request, and value only for
  // a request.
  enum Kind { kRawInput, kArrival, kRemoval, kPower, kTimer, kRequest } kind = kRawInput;
  os::RawInputEvent input;
  Text name;           // the interface that arrived or left
  uint32_t code = 0;   // the power event, the timer or the request
  intptr_t value = 0;  // the request's value
};

namespace {

// The system fires no timer sooner than this after it was set.
constexpr uint32_t kShortestTimerMs = 10;

// Installed on the HID bus by WatchHidInterfaces. It forwards through the global simulated
// platform, so a change reaches whichever window is watching at that moment, or is dropped when
// none is.
void TellWatchingWindow(const Text& path, bool arrived) { Sim().raw_input.InterfaceChanged(path, arrived); }

}  // namespace

// All shared state lives in the owning SimRawInput under its lock_. The window keeps only the
// handler, its creating thread and its message loop. Senders queue into loop_ and wait on the
// owner's changed_ until Run's thread reports the message handled.
class SimInputWindow : public os::InputWindow {
 public:
  // thread_ is the creating thread. Timer calls from any other thread are refused.
  SimInputWindow(SimRawInput& owner, os::RawInputHandler* handler)
      : owner_(owner), handler_(handler), thread_(std::this_thread::get_id()) {}

  // The watching pointer is dropped only if it names this window. Every timer in the owner is
  // discarded, so no timer outlives the window.
  ~SimInputWindow() override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    owner_.window_exists_ = false;
    if (owner_.watching_ == this) owner_.watching_ = nullptr;
    owner_.timers_.clear();
  }

  // A successful Register replaces the earlier list entirely. While refusal is switched on, it
  // fails and leaves the previous list untouched.
  bool Register(const os::RawInputUsage* usages, int count) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    if (owner_.refuse_) return false;
    owner_.registrations_.assign(usages, usages + count);
    return true;
  }

  // The bus watcher is installed first, then this window becomes the one InterfaceChanged queues
  // to. It always reports success.
  bool WatchHidInterfaces() override {
    HidBus().SetWatcher(TellWatchingWindow);
    std::lock_guard<std::mutex> hold(owner_.lock_);
    owner_.watching_ = this;
    return true;
  }

  // The period is clamped to at least kShortestTimerMs. SetTimer(1, 3) at clock 1000 stores due
  // 1010 with period 10, and setting an existing id again replaces its due time and period.
  bool SetTimer(uint32_t timer, uint32_t ms) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    if (!OnOwnThreadLocked()) return false;
    const uint32_t period = std::max(ms, kShortestTimerMs);
    owner_.timers_[timer] = {Sim().clock.NowMs() + period, period};
    return true;
  }

  // A call from a foreign thread is ignored and counted. An unknown id is a no-op.
  void KillTimer(uint32_t timer) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    if (OnOwnThreadLocked()) owner_.timers_.erase(timer);
  }

  // Post only queues and never waits for handling, unlike Feed. It reports success whether or not
  // a loop is running.
  bool Post(uint32_t request, intptr_t value) override {
    SimMessage message;
    message.kind = SimMessage::kRequest;
    message.code = request;
    message.value = value;
    std::lock_guard<std::mutex> hold(owner_.lock_);
    QueueLocked(message);
    return true;
  }

  // The name must fit with its terminator: a 5-unit name needs capacity 6 or more, otherwise it
  // returns false with the buffer untouched. memcpy copies size + 1 units so the zero from c_str
  // comes along.
  bool DeviceName(uintptr_t device, char16_t* name, uint32_t capacity) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    auto found = owner_.names_.find(device);
    if (found == owner_.names_.end() || found->second.size() >= capacity) return false;
    std::memcpy(name, found->second.c_str(), (found->second.size() + 1) * sizeof(char16_t));
    return true;
  }

  // running_ is published and waiters woken before the loop starts, which is what WaitForWindow
  // and senders wait for. Clearing it afterwards and notifying lets any SendLocked blocked on this
  // window give up and return false.
  void Run() override {
    std::unique_lock<std::mutex> hold(owner_.lock_);
    owner_.running_ = this;
    owner_.changed_.notify_all();
    loop_.Run(hold, owner_.changed_, [this](const SimMessage& message) { Dispatch(message); });
    owner_.running_ = nullptr;
    owner_.changed_.notify_all();
  }

  void Quit() override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    loop_.Quit();
    owner_.changed_.notify_all();
  }

  void ShowError(const Text& text) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    owner_.errors_.push_back(text);
  }

  // Called with the owner's lock held; see SimWindowLoop for tickets.
  uint64_t QueueLocked(const SimMessage& message) {
    // The notify wakes the loop waiting on changed_. The returned ticket lets SendLocked wait
    // until Handled() reaches it.
    const uint64_t ticket = loop_.Queue(message);
    owner_.changed_.notify_all();
    return ticket;
  }
  uint64_t HandledLocked() const { return loop_.Handled(); }
  bool IdleLocked() const { return loop_.Idle(); }

 private:
  // Timers belong to the window's thread; a call from another is refused and counted.
  bool OnOwnThreadLocked() {
    if (std::this_thread::get_id() == thread_) return true;
    ++owner_.foreign_timer_calls_;
    return false;
  }

  // Runs on Run's thread for each message. Interface names go to the handler as pointer and
  // length.
  void Dispatch(const SimMessage& message) {
    switch (message.kind) {
      case SimMessage::kRawInput: return handler_->OnRawInput(message.input);
      case SimMessage::kArrival: return handler_->OnInterfaceArrived(message.name.data(), message.name.size());
      case SimMessage::kRemoval: return handler_->OnInterfaceRemoved(message.name.data(), message.name.size());
      case SimMessage::kPower: return handler_->OnPowerBroadcast(message.code);
      case SimMessage::kTimer: return handler_->OnTimer(message.code);
      case SimMessage::kRequest: return handler_->OnRequest(message.code, message.value);
    }
  }

  SimRawInput& owner_;
  os::RawInputHandler* handler_;
  const std::thread::id thread_;
  SimWindowLoop<SimMessage> loop_;
};

// Only records the title and existence. running_ stays null until Run starts, so Feed or
// SendPowerBroadcast before then returns false.
std::unique_ptr<os::InputWindow> SimRawInput::CreateInputWindow(const Text& title, os::RawInputHandler* handler) {
  std::lock_guard<std::mutex> hold(lock_);
  title_ = title;
  window_exists_ = true;
  return std::make_unique<SimInputWindow>(*this, handler);
}

// Blocks until the loop has handled this ticket or the window stops running; with ticket 7 it
// waits for Handled() >= 7. It returns false if running_ changed meanwhile, even though the
// message was queued.
bool SimRawInput::SendLocked(std::unique_lock<std::mutex>& hold, SimInputWindow* window, const SimMessage& message) {
  const uint64_t ticket = window->QueueLocked(message);
  changed_.wait(hold, [&] { return running_ != window || window->HandledLocked() >= ticket; });
  return running_ == window;
}

// Returns false at once when no window runs. Otherwise it is synchronous: the handler has seen the
// event when this returns.
bool SimRawInput::Feed(const os::RawInputEvent& event) {
  SimMessage message;
  message.input = event;
  std::unique_lock<std::mutex> hold(lock_);
  return running_ != nullptr && SendLocked(hold, running_, message);
}

// event.hid keeps the report pointer, not a copy. Feed waits for handling, so the caller's buffer
// only needs to live through this call. A handle is assigned even when no window is running.
bool SimRawInput::DeliverReport(const Text& path, const uint8_t* report, uint32_t size) {
  constexpr uintptr_t kFirstVirtualHandle = 0x7000;
  os::RawInputEvent event;
  event.type = os::RawInputType::kHid;
  event.hid = {size, 1, report};
  {
    std::lock_guard<std::mutex> hold(lock_);
    auto found = virtual_handles_.find(path);
    if (found == virtual_handles_.end()) {
      // A new path gets kFirstVirtualHandle plus the number of paths seen before, so the first
      // path gets the base and the second gets base + 1. The path is also recorded as that
      // handle's device name so DeviceName resolves it.
      found = virtual_handles_.emplace(path, kFirstVirtualHandle + virtual_handles_.size()).first;
      names_[found->second] = path;
    }
    event.device = found->second;
  }
  return Feed(event);
}

bool SimRawInput::SendPowerBroadcast(uint32_t event) {
  SimMessage message;
  message.kind = SimMessage::kPower;
  message.code = event;
  std::unique_lock<std::mutex> hold(lock_);
  return running_ != nullptr && SendLocked(hold, running_, message);
}

// Queues without waiting, and only to the watching window. With no watcher the change is dropped.
void SimRawInput::InterfaceChanged(const Text& path, bool arrived) {
  SimMessage message;
  message.kind = arrived ? SimMessage::kArrival : SimMessage::kRemoval;
  message.name = path;
  std::lock_guard<std::mutex> hold(lock_);
  if (watching_ != nullptr) watching_->QueueLocked(message);
}

// Returns once the running window's queue is idle, or at once when no window runs.
void SimRawInput::Settle() {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return running_ == nullptr || running_->IdleLocked(); });
}

// Three callbacks drive the shared timer runner: settle the loop, pick the earliest timer, deliver
// it. due carries the picked timer's id from the picker to the deliverer.
void SimRawInput::RunTimersFor(uint32_t ms) {
  std::unique_lock<std::mutex> hold(lock_);
  uint32_t due = 0;
  sim::RunTimersFor(
      Sim().clock, ms,
      [&] { changed_.wait(hold, [this] { return running_ == nullptr || running_->IdleLocked(); }); },
      [&]() -> SimTimer* {
        const auto next = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
          return a.second.due_ms < b.second.due_ms;
        });
        // No timer is offered once the window has stopped running, which ends delivery even if
        // timers remain.
        if (running_ == nullptr || next == timers_.end()) return nullptr;
        due = next->first;
        return &next->second;
      },
      [&] {
        SimMessage message;
        message.kind = SimMessage::kTimer;
        message.code = due;
        // The result is ignored. If the window stopped, the next pick returns null and the run
        // ends.
        SendLocked(hold, running_, message);
      });
}

// True once Run has started on some thread, false if timeout_ms passes first.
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

bool SimRawInput::Watching() {
  std::lock_guard<std::mutex> hold(lock_);
  return watching_ != nullptr;
}

std::vector<uint32_t> SimRawInput::Timers() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<uint32_t> timers;
  for (const auto& [timer, state] : timers_) timers.push_back(timer);
  return timers;
}

int SimRawInput::ForeignTimerCalls() {
  std::lock_guard<std::mutex> hold(lock_);
  return foreign_timer_calls_;
}

}  // namespace px::sim
