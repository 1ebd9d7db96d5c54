#include "devices/operations/device_lock.h"

#include <atomic>
#include <map>
#include <memory>

#include "devices/device_list.h"

namespace px::devices {
namespace {

constexpr uint32_t kSlotsPerDevice = 10;
constexpr uint32_t kUpgradeRunningFlag = 0x01;

uint32_t PhysicalId(uint32_t unique_id) { return unique_id - unique_id % kSlotsPerDevice; }

struct DeviceLock {
  std::mutex mutex;
  std::atomic<int> waiting{0};
};

struct LockRegistry {
  std::mutex lock;
  std::map<uint32_t, std::unique_ptr<DeviceLock>> locks;
};

// Never destroyed: a device worker still running while the process exits must not find
// the locks gone.
LockRegistry& Registry() {
  static LockRegistry* registry = new LockRegistry;
  return *registry;
}

DeviceLock& LockOf(uint32_t unique_id) {
  // Identifiers are never reused, so a device's lock is never handed to another one;
  // the few bytes of a removed device's lock stay allocated.
  LockRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.lock);
  std::unique_ptr<DeviceLock>& slot = registry.locks[PhysicalId(unique_id)];
  if (slot == nullptr) slot = std::make_unique<DeviceLock>();
  return *slot;
}

}  // namespace

std::unique_lock<std::mutex> LockDevice(uint32_t unique_id) {
  DeviceLock& lock = LockOf(unique_id);
  std::unique_lock<std::mutex> held(lock.mutex, std::try_to_lock);
  if (held.owns_lock()) return held;
  ++lock.waiting;
  held.lock();
  --lock.waiting;
  return held;
}

int CallersWaitingForDevice(uint32_t unique_id) { return LockOf(unique_id).waiting.load(); }

bool UpgradeRunning(uint32_t unique_id) {
  return (RecordByUniqueId(PhysicalId(unique_id)).flags & kUpgradeRunningFlag) != 0;
}

}  // namespace px::devices
