// Registry, synchronisation objects and module resources of the simulated platform.
#include <algorithm>
#include <chrono>

#include "os/sim/sim_platform.h"

namespace px::sim {
namespace {

class SimEvent : public os::Event {
 public:
  // The state is shared with SimSync's events_ list, so tests can inspect it through EventAt and
  // SendToThread can wake its waiters.
  SimEvent(std::shared_ptr<SimEventState> state, SimSync& owner) : state_(std::move(state)), owner_(owner) {}

  void Set() override {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->signalled = true;
    // Sets are counted even when the event is already signalled.
    ++state_->sets;
    state_->changed.notify_all();
  }

  void Reset() override {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->signalled = false;
  }

  bool Wait(uint32_t timeout_ms) override {
    std::unique_lock<std::mutex> hold(state_->lock);
    const bool woken = state_->changed.wait_for(hold, std::chrono::milliseconds(timeout_ms),
                                                [&] { return state_->signalled; });
    // An auto-reset event is consumed by the waiter that wins. With two waiters and one Set, the
    // second finds it cleared and keeps waiting.
    if (woken && !state_->manual_reset) state_->signalled = false;
    return woken;
  }

  // The simulated threads own no windows: there are no messages to dispatch.
  bool WaitDispatching(uint32_t timeout_ms) override { return Wait(timeout_ms); }

  // Each round answers messages sent to this thread, then waits for a signal or a new message
  // until the same deadline. A new message starts another round. The signal is checked first, so
  // it wins even when the wait also timed out.
  bool WaitAnsweringSent(uint32_t timeout_ms) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      owner_.AnswerSent();
      std::unique_lock<std::mutex> hold(state_->lock);
      const bool woken =
          state_->changed.wait_until(hold, deadline, [&] { return state_->signalled || owner_.SentToThisThread(); });
      if (state_->signalled) {
        if (!state_->manual_reset) state_->signalled = false;
        return true;
      }
      if (!woken) return false;
    }
  }

 private:
  std::shared_ptr<SimEventState> state_;
  SimSync& owner_;
};

// Within one process a named mutex is a plain lock; the owner counts the holds.
class SimNamedMutex : public os::NamedMutex {
 public:
  // Each object is its own lock: two objects made with the same name do not exclude each other. A
  // second LockFor from the holding thread waits out its timeout and fails.
  explicit SimNamedMutex(SimSync& owner) : owner_(owner) {}
  bool LockFor(uint32_t timeout_ms) override {
    std::unique_lock<std::mutex> hold(lock_);
    if (!released_.wait_for(hold, std::chrono::milliseconds(timeout_ms), [&] { return !held_; })) return false;
    Take();
    return true;
  }
  void Unlock() override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      held_ = false;
    }
    // The hold count drops before waking a waiter, whose Take counts it back up.
    owner_.CountHold(-1);
    released_.notify_one();
  }

 private:
  void Take() {
    held_ = true;
    owner_.CountHold(1);
  }

  SimSync& owner_;
  std::mutex lock_;
  std::condition_variable released_;
  bool held_ = false;
};

}  // namespace

bool SimRegistry::ReadMachineText(const Text& key, const Text& value, Text* out) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = values_.find({key, value});
  if (found == values_.end()) return false;
  *out = found->second;
  return true;
}

void SimRegistry::SetMachineText(const Text& key, const Text& value, const Text& data) {
  std::lock_guard<std::mutex> hold(lock_);
  values_[{key, value}] = data;
}

void SimRegistry::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  values_.clear();
}

// Events are kept in creation order, so EventAt(0) is the first created. inheritable is only
// stored.
std::unique_ptr<os::Event> SimSync::CreateEvent(bool manual_reset, bool signalled, bool inheritable) {
  auto state = std::make_shared<SimEventState>();
  state->manual_reset = manual_reset;
  state->signalled = signalled;
  state->inheritable = inheritable;
  std::lock_guard<std::mutex> hold(lock_);
  events_.push_back(state);
  return std::make_unique<SimEvent>(std::move(state), *this);
}

std::unique_ptr<os::NamedMutex> SimSync::CreateNamedMutex(const Text& name) {
  std::lock_guard<std::mutex> hold(lock_);
  mutex_names_.push_back(name);
  return std::make_unique<SimNamedMutex>(*this);
}

std::vector<Text> SimSync::NamedMutexes() {
  std::lock_guard<std::mutex> hold(lock_);
  return mutex_names_;
}

int SimSync::HeldNamedMutexes() {
  std::lock_guard<std::mutex> hold(lock_);
  return held_mutexes_;
}

void SimSync::CountHold(int change) {
  std::lock_guard<std::mutex> hold(lock_);
  held_mutexes_ += change;
}

int SimSync::EventsCreated() {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int>(events_.size());
}

std::shared_ptr<SimEventState> SimSync::EventAt(int index) {
  std::lock_guard<std::mutex> hold(lock_);
  // An out-of-range index gives null instead of failing.
  return index >= 0 && index < static_cast<int>(events_.size()) ? events_[index] : nullptr;
}

// Queues the message, wakes every event's waiters so a WaitAnsweringSent on the target re-checks,
// then waits for it to be answered. On timeout the message is removed if still queued; one already
// taken still runs although the caller got false.
bool SimSync::SendToThread(std::thread::id to, std::function<void()> message, uint32_t timeout_ms) {
  auto sent = std::make_shared<Sent>(Sent{to, std::move(message)});
  {
    std::lock_guard<std::mutex> hold(sent_lock_);
    sent_.push_back(sent);
  }
  std::vector<std::shared_ptr<SimEventState>> events;
  {
    std::lock_guard<std::mutex> hold(lock_);
    events = events_;
  }
  for (const auto& event : events) {  // a thread waiting answering sent messages looks again
    std::lock_guard<std::mutex> hold(event->lock);
    event->changed.notify_all();
  }
  std::unique_lock<std::mutex> hold(sent_lock_);
  if (answered_.wait_for(hold, std::chrono::milliseconds(timeout_ms), [&] { return sent->answered; })) return true;
  sent_.erase(std::remove(sent_.begin(), sent_.end(), sent), sent_.end());
  return false;
}

bool SimSync::SentToThisThread() {
  std::lock_guard<std::mutex> hold(sent_lock_);
  for (const auto& sent : sent_) {
    if (sent->to == std::this_thread::get_id()) return true;
  }
  return false;
}

// Runs every message addressed to the calling thread, oldest first. Each runs without sent_lock_
// held, so it may send messages itself. After each, all senders are woken to check their answered
// flag.
void SimSync::AnswerSent() {
  for (;;) {
    std::shared_ptr<Sent> mine;
    {
      std::lock_guard<std::mutex> hold(sent_lock_);
      auto found = std::find_if(sent_.begin(), sent_.end(),
                                [](const auto& sent) { return sent->to == std::this_thread::get_id(); });
      if (found == sent_.end()) return;
      mine = *found;
      sent_.erase(found);
    }
    mine->message();
    std::lock_guard<std::mutex> hold(sent_lock_);
    mine->answered = true;
    answered_.notify_all();
  }
}

bool SimResources::Find(os::ModuleId module, unsigned id, const Text& type, const uint8_t** data, uint32_t* size) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = resources_.find({module, id, type});
  // An empty resource counts as missing. The returned pointer refers to the stored vector and
  // lasts until Add replaces it or Reset clears it.
  if (found == resources_.end() || found->second.empty()) return false;
  *data = found->second.data();
  *size = static_cast<uint32_t>(found->second.size());
  return true;
}

void SimResources::HoldOwnModule() {
  std::lock_guard<std::mutex> hold(lock_);
  ++own_module_holds_;
}

void SimResources::ReleaseOwnModule() {
  std::lock_guard<std::mutex> hold(lock_);
  --own_module_holds_;
}

// The address of a function-local static gives a fixed module id distinct from any other object.
os::ModuleId SimResources::OwnModule() {
  static int library_module;
  return &library_module;
}

int SimResources::OwnModuleHolds() {
  std::lock_guard<std::mutex> hold(lock_);
  return own_module_holds_;
}

void SimResources::Add(os::ModuleId module, unsigned id, const Text& type, std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  resources_[{module, id, type}] = std::move(bytes);
}

void SimResources::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  resources_.clear();
}

}  // namespace px::sim
