// Registry, synchronisation objects and module resources of the simulated platform.
#include <chrono>

#include "os/sim/sim_platform.h"

namespace px::sim {
namespace {

class SimEvent : public os::Event {
 public:
  SimEvent(SimSync& owner, bool manual_reset, bool signalled)
      : owner_(owner), manual_reset_(manual_reset), signalled_(signalled) {}

  void Set() override {
    std::lock_guard<std::mutex> hold(lock_);
    signalled_ = true;
    changed_.notify_all();
  }

  void Reset() override {
    std::lock_guard<std::mutex> hold(lock_);
    signalled_ = false;
  }

  void Pulse() override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      ++generation_;
      signalled_ = false;
      changed_.notify_all();
    }
    owner_.CountPulse();
  }

  bool Wait(uint32_t timeout_ms) override {
    std::unique_lock<std::mutex> hold(lock_);
    const uint64_t generation = generation_;
    bool woken = changed_.wait_for(hold, std::chrono::milliseconds(timeout_ms),
                                   [&] { return signalled_ || generation_ != generation; });
    if (woken && !manual_reset_) signalled_ = false;
    return woken;
  }

 private:
  SimSync& owner_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool manual_reset_;
  bool signalled_;
  uint64_t generation_ = 0;
};

// Within one process a named mutex is a held flag under a mutex (a timed mutex would
// do, but ThreadSanitizer cannot follow its timed lock); the owner counts the holds.
class SimNamedMutex : public os::NamedMutex {
 public:
  explicit SimNamedMutex(SimSync& owner) : owner_(owner) {}
  void Lock() override {
    {
      std::unique_lock<std::mutex> hold(lock_);
      released_.wait(hold, [this] { return !held_; });
      held_ = true;
    }
    owner_.CountHold(1);
  }
  void Unlock() override {
    owner_.CountHold(-1);
    {
      std::lock_guard<std::mutex> hold(lock_);
      held_ = false;
    }
    released_.notify_one();
  }
  bool LockFor(uint32_t timeout_ms) override {
    {
      std::unique_lock<std::mutex> hold(lock_);
      if (!released_.wait_for(hold, std::chrono::milliseconds(timeout_ms), [this] { return !held_; })) return false;
      held_ = true;
    }
    owner_.CountHold(1);
    return true;
  }

 private:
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

std::unique_ptr<os::Event> SimSync::CreateEvent(bool manual_reset, bool signalled, bool) {
  std::lock_guard<std::mutex> hold(lock_);
  ++events_created_;
  return std::make_unique<SimEvent>(*this, manual_reset, signalled);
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
  return events_created_;
}

int SimSync::Pulses() {
  std::lock_guard<std::mutex> hold(lock_);
  return pulses_;
}

void SimSync::CountPulse() {
  std::lock_guard<std::mutex> hold(lock_);
  ++pulses_;
}

bool SimResources::Find(os::ModuleId module, unsigned id, const Text& type, const uint8_t** data, uint32_t* size) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = resources_.find({module, id, type});
  if (found == resources_.end() || found->second.empty()) return false;
  *data = found->second.data();
  *size = static_cast<uint32_t>(found->second.size());
  return true;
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
