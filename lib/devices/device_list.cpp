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

std::u16string_view PathOf(const PX_ITEM_DEF& record) {
  static_assert(sizeof(PX_CHAR) == sizeof(char16_t), "record texts are UTF-16");
  const auto* text = reinterpret_cast<const char16_t*>(record.path);
  size_t length = 0;
  while (length < std::size(record.path) && text[length] != 0) ++length;
  return {text, length};
}

bool IsGeneric(const PX_ITEM_DEF& record) { return record.type == PX_FAMILY_GENERIC_MOUSE; }

void Raise(int kind, const void* data) {
  core::RaiseHostEvent({kind, reinterpret_cast<uintptr_t>(data), 0, 0});
}

// Records taken out of the lists, with the buffers they point at.
struct TakenRecords {
  std::vector<PX_ITEM_DEF> physical;
  std::vector<PX_ITEM_DEF> logical;
  std::vector<DeviceBuffers> buffers;
};

// Frees the buffers of taken records under the device-operation lock.
void Release(TakenRecords& taken) {
  std::lock_guard<std::mutex> hold(OperationLock());
  taken.buffers.clear();
}

// Moves the buffers of the physical record `unique_id` and of its logical records
// (identifiers up to kSlots above it) into `taken`.
void TakeBuffersLocked(uint32_t unique_id, TakenRecords& taken) {
  std::vector<DeviceBuffers>& buffers = ListsLocked().buffers;
  for (auto it = buffers.begin(); it != buffers.end();) {
    if (it->unique_id >= unique_id && it->unique_id < unique_id + kSlots) {
      taken.buffers.push_back(std::move(*it));
      it = buffers.erase(it);
    } else {
      ++it;
    }
  }
}

// Takes the physical record with exactly `path` and its logical records out of the
// lists, those listed before `listed_before` only.
void TakeOutLocked(std::u16string_view path, TakenRecords& taken, uint32_t listed_before = UINT32_MAX) {
  DeviceLists& lists = ListsLocked();
  for (size_t i = 0; i < lists.physical.size(); ++i) {
    if (PathOf(lists.physical[i]) == path && lists.physical[i].unique_id < listed_before) {
      taken.physical.push_back(lists.physical[i]);
      TakeBuffersLocked(lists.physical[i].unique_id, taken);
      lists.physical.erase(lists.physical.begin() + i);
      lists.containers.erase(lists.containers.begin() + i);
      break;
    }
  }
  for (auto it = lists.logical.begin(); it != lists.logical.end();) {
    if (PathOf(*it) == path && it->unique_id < listed_before) {
      taken.logical.push_back(*it);
      it = lists.logical.erase(it);
    } else {
      ++it;
    }
  }
}

void RaiseRemoved(const TakenRecords& taken) {
  for (const PX_ITEM_DEF& record : taken.physical) Raise(PX_EVENT_DEVICE_REMOVED, &record);
  for (const PX_ITEM_DEF& record : taken.logical) Raise(PX_EVENT_LOGICAL_REMOVED, &record);
}

void RaiseAdded(const PX_ITEM_DEF& physical, std::vector<PX_ITEM_DEF>& logical) {
  Raise(PX_EVENT_DEVICE_ADDED, &physical);
  for (PX_ITEM_DEF& copy : logical) {
    if (copy.tx_index >= 1) CopyText(copy.name, u"TX" + std::u16string(1, static_cast<char16_t>(u'0' + copy.tx_index)));
    Raise(PX_EVENT_LOGICAL_ADDED, &copy);
  }
}

std::u16string ContainerOf(const PX_ITEM_DEF& record) {
  std::lock_guard<std::mutex> hold(ContainerLock());
  return std::u16string(ContainerOfLocked(PathOf(record)));
}

// Step 2 of adding: compares containers. Sets `duplicate` for a generic record whose
// device a family record already holds, and returns the path of a generic record that
// the new family record replaces (empty when none).
std::u16string GenericToReplaceLocked(const PX_ITEM_DEF& record, const std::u16string& container, bool* duplicate) {
  if (container.empty()) return {};
  const DeviceLists& lists = ListsLocked();
  for (size_t i = 0; i < lists.physical.size(); ++i) {
    const PX_ITEM_DEF& listed = lists.physical[i];
    if (IsGeneric(listed) == IsGeneric(record) || lists.containers[i] != container) continue;
    if (IsGeneric(record)) {
      *duplicate = true;
      return {};
    }
    return std::u16string(PathOf(listed));
  }
  return {};
}

bool PathListedLocked(std::u16string_view path) {
  for (const PX_ITEM_DEF& listed : ListsLocked().physical) {
    if (PathOf(listed) == path) return true;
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

PX_ITEM_DEF CopyOrEmpty(const std::vector<PX_ITEM_DEF>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return EmptyRecord();
  return list[index];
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
//    with its logical records); a record with a listed path is a duplicate. A new record
//    gets its unique identifier and its logical records.
// 3. After the list lock (the change lock still held): the arrival listener, then events
//    2 and 3 for a replaced generic record, then 0 (pointing at `record`) and 1 for each
//    logical record.
uint32_t AddDevice(PX_ITEM_DEF& record, DeviceBuffers buffers) {
  if (!IsGeneric(record)) Wait(kAddDelayMs);
  std::unique_lock<std::mutex> change(ChangeLock());
  bool duplicate = false;
  std::vector<PX_ITEM_DEF> logical;
  TakenRecords replaced;
  {
    std::lock_guard<std::mutex> hold(ListLock());
    const std::u16string container = ContainerOf(record);
    const std::u16string replace = GenericToReplaceLocked(record, container, &duplicate);
    duplicate = duplicate || PathListedLocked(PathOf(record));
    if (!duplicate) {
      record.unique_id = NextUniqueId();
      DeviceLists& lists = ListsLocked();
      lists.physical.push_back(record);
      lists.containers.push_back(container);
      buffers.unique_id = record.unique_id;
      lists.buffers.push_back(std::move(buffers));
      logical = DeriveLogicalRecords(record, &lists.buffers);
      lists.logical.insert(lists.logical.end(), logical.begin(), logical.end());
    }
    if (!replace.empty()) TakeOutLocked(replace, replaced);
  }
  if (duplicate) {
    change.unlock();
    replaced.buffers.push_back(std::move(buffers));
    Release(replaced);
    record.buffer_a = record.buffer_b = record.gaming_data = nullptr;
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
  TakenRecords taken;
  {
    std::lock_guard<std::mutex> change(ChangeLock());
    {
      std::lock_guard<std::mutex> hold(ListLock());
      TakeOutLocked(path, taken, listed_before);
    }
    RaiseRemoved(taken);
  }
  Release(taken);
  TellDeparture();
  return !taken.physical.empty();
}

void ClearDevices() {
  TakenRecords taken;
  {
    std::lock_guard<std::mutex> hold(ListLock());
    DeviceLists& lists = ListsLocked();
    taken.buffers = std::move(lists.buffers);
    lists = DeviceLists{};
  }
  Release(taken);
  TellDeparture();
}

int FindByPathLocked(std::u16string_view path, uint32_t unique_id) {
  const std::vector<PX_ITEM_DEF>& physical = ListsLocked().physical;
  if (unique_id != 0) {
    for (size_t i = 0; i < physical.size(); ++i) {
      if (physical[i].unique_id == unique_id) return static_cast<int>(i);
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
      const size_t at = PathOf(physical[i]).find(key);
      if (at != kNone && at > 1) return static_cast<int>(i);
    }
  }
  std::lock_guard<std::mutex> hold(ContainerLock());
  const std::u16string_view container = ContainerOfLocked({lower, path.size()});
  if (container.empty()) return -1;
  const std::vector<std::u16string>& containers = ListsLocked().containers;
  for (size_t i = 0; i < containers.size(); ++i) {
    if (containers[i] == container) return static_cast<int>(i);
  }
  return -1;
}

PX_ITEM_DEF PhysicalAt(int index) {
  std::lock_guard<std::mutex> hold(ListLock());
  return CopyOrEmpty(ListsLocked().physical, index);
}

PX_ITEM_DEF LogicalAt(int index) {
  std::lock_guard<std::mutex> hold(ListLock());
  return CopyOrEmpty(ListsLocked().logical, index);
}

PX_ITEM_DEF PhysicalByPath(std::u16string_view path) {
  std::lock_guard<std::mutex> hold(ListLock());
  return CopyOrEmpty(ListsLocked().physical, FindByPathLocked(path));
}

PX_ITEM_DEF RecordByUniqueId(uint32_t unique_id) {
  if (unique_id == 0) return EmptyRecord();
  std::lock_guard<std::mutex> hold(ListLock());
  for (const PX_ITEM_DEF& record : ListsLocked().physical) {
    if (record.unique_id == unique_id) return record;
  }
  for (const PX_ITEM_DEF& record : ListsLocked().logical) {
    if (record.unique_id == unique_id) return record;
  }
  return EmptyRecord();
}

PX_ITEM_DEF LogicalByUniqueId(uint32_t unique_id) {
  if (unique_id == 0) return EmptyRecord();
  std::lock_guard<std::mutex> hold(ListLock());
  for (const PX_ITEM_DEF& record : ListsLocked().logical) {
    if (record.unique_id == unique_id) return record;
  }
  return EmptyRecord();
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
  const std::vector<PX_ITEM_DEF>& physical = ListsLocked().physical;
  if (index < 0 || static_cast<size_t>(index) >= physical.size()) return {};
  return std::u16string(PathOf(physical[index]));
}

}  // namespace px::devices
