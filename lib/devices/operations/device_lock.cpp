#include "devices/operations/device_lock.h"

#include <map>
#include <memory>

#include "devices/device_list.h"

namespace px::devices {
namespace {

constexpr uint32_t kSlotsPerDevice = 10;
constexpr uint32_t kUpgradeRunningFlag = 0x01;

uint32_t PhysicalId(uint32_t unique_id) { return unique_id - unique_id % kSlotsPerDevice; }

}  // namespace

std::unique_lock<std::mutex> LockDevice(uint32_t unique_id) {
  // Identifiers are never reused, so a device's mutex is never handed to another one;
  // the few bytes of a removed device's mutex stay allocated.
  static std::mutex registry_lock;
  static std::map<uint32_t, std::unique_ptr<std::mutex>> locks;
  std::mutex* device_lock = nullptr;
  {
    std::lock_guard<std::mutex> hold(registry_lock);
    std::unique_ptr<std::mutex>& slot = locks[PhysicalId(unique_id)];
    if (slot == nullptr) slot = std::make_unique<std::mutex>();
    device_lock = slot.get();
  }
  return std::unique_lock<std::mutex>(*device_lock);
}

bool UpgradeRunning(uint32_t unique_id) {
  return (RecordByUniqueId(PhysicalId(unique_id)).flags & kUpgradeRunningFlag) != 0;
}

}  // namespace px::devices
