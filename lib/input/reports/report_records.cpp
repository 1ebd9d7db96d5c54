/*
 * Looks devices up by path or identifier. LookUpSender takes the device-list lock itself; the
 * Locked finders expect the caller to hold it.
 */
#include "input/reports/report_records.h"

#include <string_view>

namespace px::input::reports {

bool LookUpSender(const char16_t* name, VendorReport* report) {
  std::lock_guard<std::mutex> hold(devices::ListLock());
  const int index = devices::FindByPathLocked(std::u16string_view(name));
  if (index < 0) return false;
  // The packet receives its own copy, so handlers read it without the lock.
  report->packet.device = devices::ListsLocked().physical[index].Export();
  return true;
}

devices::Device* PhysicalLocked(uint32_t unique_id) {
  for (devices::Device& device : devices::ListsLocked().physical) {
    // Returns the first device with this identifier.
    if (device.unique_id() == unique_id) return &device;
  }
  return nullptr;
}

devices::Device* LogicalLocked(uint32_t unique_id) {
  for (devices::Device& device : devices::ListsLocked().logical) {
    if (device.unique_id() == unique_id) return &device;
  }
  return nullptr;
}

}  // namespace px::input::reports
