#include "devices/enumeration.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/host_events.h"
#include "devices/container_map.h"
#include "devices/device_list.h"
#include "devices/probes/probe_chain.h"
#include "devices/record_text.h"
#include "devices/records.h"
#include "devices/workers.h"
#include "os/hid.h"

namespace px::devices {
namespace {

constexpr size_t kMaxNotificationName = 1024;
constexpr size_t kMaxPath = sizeof(PX_ITEM_DEF::path) / sizeof(PX_CHAR) - 1;
constexpr auto kProbeWait = std::chrono::seconds(10);
constexpr uint32_t kUpgradeRunning = 0x01;

// Counts the probes of one enumeration; shared with the probe workers, which may
// outlive the wait.
struct ProbeGroup {
  std::mutex lock;
  std::condition_variable finished;
  int pending = 0;
};

void ProbeInGroup(const std::shared_ptr<ProbeGroup>& group, std::u16string path) {
  {
    std::lock_guard<std::mutex> hold(group->lock);
    ++group->pending;
  }
  StartWorker([group, path = std::move(path)] {
    RunProbeChain(path);
    std::lock_guard<std::mutex> hold(group->lock);
    --group->pending;
    group->finished.notify_all();
  });
}

// A path the system gave, lower-cased; empty when it does not fit a record's path
// (a cut path would never match the device again).
std::u16string UsablePath(const std::u16string& path) {
  return path.empty() || path.size() > kMaxPath ? std::u16string() : LowerCase(path);
}

std::u16string NotificationName(const char16_t* name, size_t length) {
  if (name == nullptr) return {};
  std::u16string text(name, length < kMaxNotificationName ? length : kMaxNotificationName);
  return UsablePath(text.substr(0, text.find(u'\0')));
}

void RefreshWorker(uint32_t unique_id, int (*refresh)(uint32_t)) {
  refresh(unique_id);
  PX_ITEM_DEF physical = EmptyRecord();
  PX_ITEM_DEF logical = EmptyRecord();
  {
    std::lock_guard<std::mutex> hold(ListLock());
    DeviceLists& lists = ListsLocked();
    for (const PX_ITEM_DEF& record : lists.physical) {
      if (record.unique_id == unique_id) physical = record;
    }
    for (PX_ITEM_DEF& record : lists.logical) {
      if (record.unique_id != unique_id) continue;
      if (physical.unique_id != 0 && physical.tx_index == 0) {
        record = physical;
        record.gaming_data = nullptr;  // the logical record never shares it
      }
      logical = record;
    }
  }
  if (physical.unique_id == 0) return;
  core::RaiseHostEvent({PX_EVENT_DEVICE_CHANGED, reinterpret_cast<uintptr_t>(&physical), 0, 0});
  if (logical.unique_id != 0) {
    core::RaiseHostEvent({PX_EVENT_LOGICAL_CHANGED, reinterpret_cast<uintptr_t>(&logical), 0, 0});
  }
}

}  // namespace

int RunFullEnumeration() {
  {
    std::lock_guard<std::mutex> hold(EnumerationLock());
    ClearDevices();
    auto group = std::make_shared<ProbeGroup>();
    for (const os::HidInterface& found : os::Hid().Interfaces()) {
      const std::u16string path = UsablePath(found.path);
      if (path.empty()) continue;
      StoreContainerFromEnumeration(path, found.container);
      ProbeInGroup(group, path);
    }
    std::unique_lock<std::mutex> hold_group(group->lock);
    group->finished.wait_for(hold_group, kProbeWait, [&] { return group->pending == 0; });
  }
  int count = PhysicalCount();
  core::RaiseHostEvent({PX_EVENT_ENUMERATION_DONE, reinterpret_cast<uintptr_t>(&count), 0, 0});
  return count;
}

int FindAllDevices() {
  if (!core::HasHostCallback()) return RunFullEnumeration();
  StartWorker([] { RunFullEnumeration(); });
  return 0;
}

void OnInterfaceArrived(const char16_t* name, size_t length) {
  const std::u16string path = NotificationName(name, length);
  if (path.empty()) return;
  for (const os::HidInterface& found : os::Hid().Interfaces()) {
    if (LowerCase(found.path) == path) StoreContainerFromArrival(path, found.container);
  }
  StartWorker([path] { RunProbeChain(path); });
}

void OnInterfaceRemoved(const char16_t* name, size_t length) {
  const std::u16string path = NotificationName(name, length);
  if (!path.empty()) RemoveDevice(path);
}

void OnPowerResume() { FindAllDevices(); }

int StartRefreshWorkers() {
  std::lock_guard<std::mutex> hold_operations(OperationLock());
  std::lock_guard<std::mutex> hold_list(ListLock());
  int started = 0;
  for (const PX_ITEM_DEF& record : ListsLocked().physical) {
    if (record.operations.refresh == nullptr || (record.flags & kUpgradeRunning)) continue;
    const uint32_t unique_id = record.unique_id;
    auto refresh = record.operations.refresh;
    StartWorker([unique_id, refresh] { RefreshWorker(unique_id, refresh); });
    ++started;
  }
  return started;
}

}  // namespace px::devices
