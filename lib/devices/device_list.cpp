#include "devices/device_list.h"

#include <atomic>

#include "core/host_events.h"
#include "devices/container_map.h"
#include "devices/record_text.h"
#include "devices/records.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

constexpr size_t kNone = std::u16string_view::npos;
constexpr uint32_t kAddDelayMs = 50;
constexpr size_t kMaxLookupPath = 1024;
constexpr size_t kShortestPath = 19;   // a path this short or shorter finds nothing
constexpr size_t kInstanceStart = 21;  // the instance part's '#' is at or after this

std::atomic<ArrivalListener> g_arrival_listener{nullptr};
std::atomic<DepartureListener> g_departure_listener{nullptr};

void TellDeparture() {
  if (DepartureListener listener = g_departure_listener.load()) listener();
}

// Held from a change of the lists until its events have been raised.
std::mutex& ChangeLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

bool IsGeneric(const Device& device) { return device.record().type == PX_FAMILY_GENERIC_MOUSE; }

void Raise(int kind, const void* data) {
  core::RaiseHostEvent({kind, reinterpret_cast<uintptr_t>(data), 0, 0});
}

// Frees devices taken out of the lists, with their buffers, under the
// device-operation lock.
void Release(DeviceLists& taken) {
  std::lock_guard<std::mutex> hold(OperationLock());
  taken = DeviceLists{};
}

// Takes the physical record with exactly `path` and its logical records out of the
// lists, those listed before `listed_before` only.
void TakeOutLocked(std::u16string_view path, DeviceLists& taken, uint32_t listed_before = UINT32_MAX) {
  DeviceLists& lists = ListsLocked();
  for (auto it = lists.physical.begin(); it != lists.physical.end(); ++it) {
    if (it->path() == path && it->unique_id() < listed_before) {
      taken.physical.push_back(std::move(*it));
      lists.physical.erase(it);
      break;
    }
  }
  for (auto it = lists.logical.begin(); it != lists.logical.end();) {
    if (it->path() == path && it->unique_id() < listed_before) {
      taken.logical.push_back(std::move(*it));
      it = lists.logical.erase(it);
    } else {
      ++it;
    }
  }
}

// Raises one event of `kind` for each device, pointing at its exported record.
void RaiseEach(int kind, const std::vector<Device>& devices) {
  for (const Device& device : devices) {
    const PX_ITEM_DEF record = device.Export();
    Raise(kind, &record);
  }
}

void RaiseRemoved(const DeviceLists& taken) {
  RaiseEach(PX_EVENT_DEVICE_REMOVED, taken.physical);
  RaiseEach(PX_EVENT_LOGICAL_REMOVED, taken.logical);
}

void RaiseAdded(const PX_ITEM_DEF& physical, std::vector<PX_ITEM_DEF>& logical) {
  Raise(PX_EVENT_DEVICE_ADDED, &physical);
  for (PX_ITEM_DEF& copy : logical) {
    if (copy.tx_index >= 1) CopyText(copy.name, u"TX" + std::u16string(1, static_cast<char16_t>(u'0' + copy.tx_index)));
    Raise(PX_EVENT_LOGICAL_ADDED, &copy);
  }
}

std::u16string ContainerOf(const Device& device) {
  std::lock_guard<std::mutex> hold(ContainerLock());
  return std::u16string(ContainerOfLocked(device.path()));
}

// Step 2 of adding: compares containers. Sets `duplicate` for a generic record whose
// device a family record already holds, and returns the path of a generic record that
// the new family record replaces (empty when none).
std::u16string GenericToReplaceLocked(const Device& device, bool* duplicate) {
  if (device.container.empty()) return {};
  for (const Device& listed : ListsLocked().physical) {
    if (IsGeneric(listed) == IsGeneric(device) || listed.container != device.container) continue;
    if (IsGeneric(device)) {
      *duplicate = true;
      return {};
    }
    return std::u16string(listed.path());
  }
  return {};
}

bool PathListedLocked(std::u16string_view path) {
  for (const Device& listed : ListsLocked().physical) {
    if (listed.path() == path) return true;
  }
  return false;
}

// The instance key of a lower-case path: the instance part without its last two
// characters, shared by every collection of one interface. Empty when the path has none.
std::u16string_view InstanceKey(std::u16string_view path) {
  if (path.size() < kInstanceStart) return {};
  const size_t first = path.find(u'#', kInstanceStart);
  if (first == kNone) return {};
  const size_t second = path.find(u'#', first + 1);
  if (second == kNone) return {};
  const size_t col = path.find(u"col", second + 1);
  const size_t end = col != kNone ? col : second;
  if (end < first + 3) return {};
  return path.substr(first, end - first - 2);
}

PX_ITEM_DEF ExportOrEmpty(const std::vector<Device>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return EmptyRecord();
  return list[index].Export();
}

// The device in `list` with the identifier, else null.
const Device* FindLocked(const std::vector<Device>& list, uint32_t unique_id) {
  for (const Device& device : list) {
    if (device.unique_id() == unique_id) return &device;
  }
  return nullptr;
}

}  // namespace

std::mutex& EnumerationLock() {
  static std::mutex* lock = new std::mutex;  // lives as long as the process
  return *lock;
}

std::mutex& OperationLock() {
  static std::mutex* lock = new std::mutex;  // lives as long as the process
  return *lock;
}

std::mutex& ListLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

DeviceLists& ListsLocked() {
  static DeviceLists* lists = new DeviceLists;
  return *lists;
}

void SetArrivalListener(ArrivalListener listener) { g_arrival_listener.store(listener); }

void SetDepartureListener(DepartureListener listener) { g_departure_listener.store(listener); }

// 1. Every family but the generic mouse waits 50 ms first.
// 2. Under the device-list lock: a generic record duplicates a family record of the same
//    container; a family record replaces a generic record of its container (taken out
//    with its logical records); a record with a listed path is a duplicate. A record
//    whose path left since its probe began is refused, and replaces nothing. A new
//    record gets its unique identifier and its logical records.
// 3. After the list lock (the change lock still held): the arrival listener, then events
//    2 and 3 for a replaced generic record, then 0 and 1 for each
//    logical record.
uint32_t AddDevice(Device device, uint64_t probe_started) {
  if (!IsGeneric(device)) Wait(kAddDelayMs);
  std::unique_lock<std::mutex> change(ChangeLock());
  bool duplicate = false;
  bool left = false;
  PX_ITEM_DEF record = EmptyRecord();
  std::vector<PX_ITEM_DEF> logical;
  DeviceLists replaced;
  {
    std::lock_guard<std::mutex> hold(ListLock());
    device.container = ContainerOf(device);
    const std::u16string replace = GenericToReplaceLocked(device, &duplicate);
    duplicate = duplicate || PathListedLocked(device.path());
    const uint32_t unique_id = duplicate ? 0 : ListingId(device.path(), probe_started);
    left = !duplicate && unique_id == 0;
    if (unique_id != 0) {
      device.record().unique_id = unique_id;
      record = device.Export();
      DeviceLists& lists = ListsLocked();
      for (Device& slot : LogicalDevices(device)) {
        logical.push_back(slot.Export());
        lists.logical.push_back(std::move(slot));
      }
      lists.physical.push_back(std::move(device));
    }
    if (!replace.empty() && !left) TakeOutLocked(replace, replaced);
  }
  if (duplicate || left) {
    change.unlock();
    replaced.physical.push_back(std::move(device));
    Release(replaced);
    return 0;
  }
  if (ArrivalListener listener = g_arrival_listener.load()) listener(record);
  RaiseRemoved(replaced);
  RaiseAdded(record, logical);
  change.unlock();
  Release(replaced);
  return record.unique_id;
}

bool RemoveDevice(std::u16string_view path, uint32_t listed_before) {
  DeviceLists taken;
  {
    std::lock_guard<std::mutex> change(ChangeLock());
    {
      std::lock_guard<std::mutex> hold(ListLock());
      TakeOutLocked(path, taken, listed_before);
    }
    RaiseRemoved(taken);
  }
  const bool removed = !taken.physical.empty();
  Release(taken);
  TellDeparture();
  return removed;
}

void ClearDevices() {
  DeviceLists taken;
  {
    std::lock_guard<std::mutex> hold(ListLock());
    std::swap(taken, ListsLocked());
  }
  Release(taken);
  TellDeparture();
}

int FindByPathLocked(std::u16string_view path, uint32_t unique_id) {
  const std::vector<Device>& physical = ListsLocked().physical;
  if (unique_id != 0) {
    for (size_t i = 0; i < physical.size(); ++i) {
      if (physical[i].unique_id() == unique_id) return static_cast<int>(i);
    }
  }
  if (path.size() <= kShortestPath || path.size() > kMaxLookupPath) return -1;
  char16_t lower[kMaxLookupPath];
  for (size_t i = 0; i < path.size(); ++i) {
    const char16_t c = path[i];
    lower[i] = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
  }
  const std::u16string_view key = InstanceKey({lower, path.size()});
  if (!key.empty()) {
    for (size_t i = 0; i < physical.size(); ++i) {
      const size_t at = physical[i].path().find(key);
      if (at != kNone && at > 1) return static_cast<int>(i);
    }
  }
  std::lock_guard<std::mutex> hold(ContainerLock());
  const std::u16string_view container = ContainerOfLocked({lower, path.size()});
  if (container.empty()) return -1;
  for (size_t i = 0; i < physical.size(); ++i) {
    if (physical[i].container == container) return static_cast<int>(i);
  }
  return -1;
}

PX_ITEM_DEF PhysicalAt(int index) {
  std::lock_guard<std::mutex> hold(ListLock());
  return ExportOrEmpty(ListsLocked().physical, index);
}

PX_ITEM_DEF LogicalAt(int index) {
  std::lock_guard<std::mutex> hold(ListLock());
  return ExportOrEmpty(ListsLocked().logical, index);
}

PX_ITEM_DEF PhysicalByPath(std::u16string_view path) {
  std::lock_guard<std::mutex> hold(ListLock());
  return ExportOrEmpty(ListsLocked().physical, FindByPathLocked(path));
}

PX_ITEM_DEF RecordByUniqueId(uint32_t unique_id, FamilyState* state) {
  if (unique_id == 0) return EmptyRecord();
  std::lock_guard<std::mutex> hold(ListLock());
  const Device* device = FindLocked(ListsLocked().physical, unique_id);
  if (device == nullptr) device = FindLocked(ListsLocked().logical, unique_id);
  if (device == nullptr) return EmptyRecord();
  if (state != nullptr) *state = device->state();
  return device->Export();
}

PX_ITEM_DEF LogicalByUniqueId(uint32_t unique_id) {
  if (unique_id == 0) return EmptyRecord();
  std::lock_guard<std::mutex> hold(ListLock());
  const Device* device = FindLocked(ListsLocked().logical, unique_id);
  return device != nullptr ? device->Export() : EmptyRecord();
}

int PhysicalCount() {
  std::lock_guard<std::mutex> hold(ListLock());
  return static_cast<int>(ListsLocked().physical.size());
}

int LogicalCount() {
  std::lock_guard<std::mutex> hold(ListLock());
  return static_cast<int>(ListsLocked().logical.size());
}

std::u16string PathAt(int index) {
  std::lock_guard<std::mutex> hold(ListLock());
  const std::vector<Device>& physical = ListsLocked().physical;
  if (index < 0 || static_cast<size_t>(index) >= physical.size()) return {};
  return std::u16string(physical[index].path());
}

}  // namespace px::devices
