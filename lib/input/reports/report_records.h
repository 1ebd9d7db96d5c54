// The device records behind vendor reports: the sender's lookup and the updates that
// reports make, each under the device-list lock and nothing else.
#pragma once

#include <cstdint>
#include <mutex>

#include "devices/device_list.h"
#include "input/reports/vendor_report.h"

namespace px::input::reports {

// Copies the sender's physical record (the path lookup) into the packet; false when
// the sender is not listed.
bool LookUpSender(const char16_t* name, VendorReport* report);

// The listed device with this identifier, or null; call with the device-list lock.
devices::Device* PhysicalLocked(uint32_t unique_id);
devices::Device* LogicalLocked(uint32_t unique_id);

// Applies `change` to the sender's physical record and to its slot-0 logical record,
// then copies the physical record into the packet. False (nothing changed) when the
// sender has left the list.
template <class Change>
bool UpdateSender(VendorReport& report, Change change) {
  std::lock_guard<std::mutex> hold(devices::ListLock());
  devices::Device* physical = PhysicalLocked(report.packet.device.unique_id);
  if (physical == nullptr) return false;
  change(physical->record());
  if (devices::Device* logical = LogicalLocked(physical->unique_id())) change(logical->record());
  report.packet.device = physical->Export();
  return true;
}

// A DPI level from a report indexes the five DPI entries: only 0 to 4 are kept.
constexpr int32_t kDpiLevels = 5;
inline void StoreDpiLevel(PX_ITEM_DEF& record, int32_t level) {
  if (level >= 0 && level < kDpiLevels) record.dpi_level = level;
}

}  // namespace px::input::reports
