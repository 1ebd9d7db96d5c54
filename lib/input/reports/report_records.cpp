#include "input/reports/report_records.h"

#include <string_view>

namespace px::input::reports {

bool LookUpSender(const char16_t* name, VendorReport* report) {
  std::lock_guard<std::mutex> hold(devices::ListLock());
  const int index = devices::FindByPathLocked(std::u16string_view(name));
  if (index < 0) return false;
  report->packet.device = devices::ListsLocked().physical[index];
  return true;
}

PX_ITEM_DEF* PhysicalLocked(uint32_t unique_id) {
  for (PX_ITEM_DEF& record : devices::ListsLocked().physical) {
    if (record.unique_id == unique_id) return &record;
  }
  return nullptr;
}

PX_ITEM_DEF* LogicalLocked(uint32_t unique_id) {
  for (PX_ITEM_DEF& record : devices::ListsLocked().logical) {
    if (record.unique_id == unique_id) return &record;
  }
  return nullptr;
}

}  // namespace px::input::reports
