// The physical and logical device lists, their locks, and adding, removing and finding
// records. Lock order: enumeration lock -> change lock -> device-operation lock ->
// device-list lock -> container-map mutex, departure lock (never both). No host event is raised with the device-list
// lock held; the change lock keeps each change and its events together, so that the
// host never hears of a removal before the addition it undoes.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "devices/departures.h"
#include "devices/device.h"
#include "devices/records.h"
#include "pxlib.h"

namespace px::devices {

// Held for a whole enumeration, so that two never overlap.
std::mutex& EnumerationLock();
// Serialises the device commands of exports and the refresh pass. The buffers of
// records are freed only under it, so an operation holding it may use them.
std::mutex& OperationLock();
// Guards both lists.
std::mutex& ListLock();

// The devices own their buffers, which they free when they leave under the
// device-operation lock.
struct DeviceLists {
  std::vector<Device> physical;
  std::vector<Device> logical;
};
// Read and write only with ListLock() held.
DeviceLists& ListsLocked();

// Called after a device was added, without any list lock: the trigger table pushes its
// button masks to the device. Set once by the input subsystem; none by default.
using ArrivalListener = void (*)(const PX_ITEM_DEF& record);
void SetArrivalListener(ArrivalListener listener);

// Called after devices left the lists, without any list lock: after each removal by path
// (listed or not: the interface is gone either way) and when a full enumeration empties
// the lists. The input subsystem ends the action modes there; none by default.
using DepartureListener = void (*)();
void SetDepartureListener(DepartureListener listener);

// Adds a probe's filled device (see the notes in the source); returns its unique
// identifier, or 0 when it duplicates a listed device or its path left since the probe
// began at `probe_started` (it is then freed).
uint32_t AddDevice(Device device, uint64_t probe_started = kNoProbe);

// Removes the physical record with exactly this (lower-case) path and its logical
// records; raises events 2 and 3. False when no record had the path. Records whose
// unique identifier is `listed_before` or more (listed after the removal was asked
// for: the device came back) stay.
bool RemoveDevice(std::u16string_view path, uint32_t listed_before = UINT32_MAX);

// Empties both lists without events (a full enumeration starts), then tells the
// departure listener.
void ClearDevices();

// Index of the physical record the path lookup finds, -1 for none. A unique
// identifier other than 0 wins when a physical record has it. Call with ListLock().
int FindByPathLocked(std::u16string_view path, uint32_t unique_id = 0);

// Copies, zero-filled (unique_id 0) when there is no such record.
PX_ITEM_DEF PhysicalAt(int index);
PX_ITEM_DEF LogicalAt(int index);
PX_ITEM_DEF PhysicalByPath(std::u16string_view path);
// The physical record with the identifier, else the logical one; with `state`, that
// device's family state too.
PX_ITEM_DEF RecordByUniqueId(uint32_t unique_id, FamilyState* state = nullptr);
PX_ITEM_DEF LogicalByUniqueId(uint32_t unique_id);
int PhysicalCount();
int LogicalCount();
// The path of physical record `index`; empty when out of range.
std::u16string PathAt(int index);

}  // namespace px::devices
