#include "devices/enumeration.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/host_events.h"
#include "devices/container_map.h"
#include "devices/departures.h"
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

// The workers of one enumeration: at most kMaxProbeWorkers, worker k probing the
// interfaces k, k + kMaxProbeWorkers, ... Shared with the workers, which may outlive
// the enumeration's wait.
constexpr size_t kMaxProbeWorkers = 64;

struct ProbeGroup {
  std::mutex lock;
  std::condition_variable finished;
  size_t running = 0;
};

void CountProbeWorkerEnded(ProbeGroup& group) {
  std::lock_guard<std::mutex> hold(group.lock);
  --group.running;
  group.finished.notify_all();
}

std::shared_ptr<ProbeGroup> ProbeAll(std::vector<std::u16string> paths) {
  auto group = std::make_shared<ProbeGroup>();
  auto shared_paths = std::make_shared<const std::vector<std::u16string>>(std::move(paths));
  const size_t workers = std::min(shared_paths->size(), kMaxProbeWorkers);
  group->running = workers;
  for (size_t first = 0; first < workers; ++first) {
    const bool started = StartWorker([group, shared_paths, first] {
      for (size_t i = first; i < shared_paths->size(); i += kMaxProbeWorkers) RunProbeChain((*shared_paths)[i]);
      CountProbeWorkerEnded(*group);
    });
    if (!started) CountProbeWorkerEnded(*group);  // its interfaces stay unlisted
  }
  return group;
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
    const Device* listed = nullptr;
    for (const Device& device : lists.physical) {
      if (device.unique_id() == unique_id) listed = &device;
    }
    if (listed != nullptr) physical = listed->Export();
    for (Device& device : lists.logical) {
      if (device.unique_id() != unique_id) continue;
      if (listed != nullptr && listed->record().tx_index == 0) device.record() = listed->record();
      logical = device.Export();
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
    std::vector<std::u16string> paths;
    for (const os::HidInterface& found : os::Hid().Interfaces()) {
      const std::u16string path = UsablePath(found.path);
      if (path.empty()) continue;
      StoreContainerFromEnumeration(path, found.container);
      paths.push_back(path);
    }
    const std::shared_ptr<ProbeGroup> group = ProbeAll(std::move(paths));
    std::unique_lock<std::mutex> hold_group(group->lock);
    group->finished.wait_for(hold_group, kProbeWait, [&] { return group->running == 0; });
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

// The raw-input thread never waits for the change and device-operation locks (an
// arrival pushing triggers, an EEPROM transfer): a device worker removes the device.
// Only records listed before the notification go, so a device that came back and was
// probed before the worker ran stays; a probe of the path still running lists nothing.
// Without a worker the removal runs here.
void OnInterfaceRemoved(const char16_t* name, size_t length) {
  const std::u16string path = NotificationName(name, length);
  if (path.empty()) return;
  const uint32_t listed_before = NoteDeparture(path);
  if (!StartWorker([path, listed_before] { RemoveDevice(path, listed_before); })) RemoveDevice(path, listed_before);
}

void OnPowerResume() { FindAllDevices(); }

int StartRefreshWorkers() {
  std::lock_guard<std::mutex> hold_operations(OperationLock());
  std::lock_guard<std::mutex> hold_list(ListLock());
  int started = 0;
  for (const Device& device : ListsLocked().physical) {
    const PX_ITEM_DEF& record = device.record();
    if (record.operations.refresh == nullptr || (record.flags & kUpgradeRunning)) continue;
    const uint32_t unique_id = record.unique_id;
    auto refresh = record.operations.refresh;
    if (StartWorker([unique_id, refresh] { RefreshWorker(unique_id, refresh); })) ++started;
  }
  return started;
}

void RefreshDevice(uint32_t unique_id) {
  int (*refresh)(uint32_t) = nullptr;
  {
    std::lock_guard<std::mutex> hold(ListLock());
    for (const Device& device : ListsLocked().physical) {
      const PX_ITEM_DEF& record = device.record();
      if (record.unique_id == unique_id && !(record.flags & kUpgradeRunning)) refresh = record.operations.refresh;
    }
  }
  if (refresh != nullptr) RefreshWorker(unique_id, refresh);
}

}  // namespace px::devices
