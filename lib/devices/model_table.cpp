/*
 * Matches a probed device's identification against the host's model filter rows. An empty table
 * accepts everything. Otherwise a device passes when a row of its family matches on all five
 * remaining fields, where kAnyCode or kAnyUsb on either side matches anything.
 */
#include "devices/model_table.h"

namespace px::devices {
namespace {

int RowCount(const core::ModelTable& table) {
  // A negative count reads as empty, and a count above kMaxModelFilters is capped, so at most
  // kMaxModelFilters rows are read.
  return table.count < 0 ? 0 : (table.count > core::kMaxModelFilters ? core::kMaxModelFilters : table.count);
}

bool CodeMatches(uint16_t device, uint16_t row) { return device == kAnyCode || row == kAnyCode || device == row; }

bool UsbMatches(uint32_t device, uint32_t row) { return device == kAnyUsb || row == kAnyUsb || device == row; }

bool RowMatches(const PX_MODEL_FILTER& row, const Identification& device) {
  return CodeMatches(device.vid, row.vid) && UsbMatches(device.usb_vid, row.usb_vid) &&
         UsbMatches(device.usb_pid, row.usb_pid) && CodeMatches(device.model_id, row.model_id) &&
         CodeMatches(device.pid, row.pid);
}

}  // namespace

bool Accepts(const core::ModelTable& table, const Identification& device) {
  const int rows = RowCount(table);
  if (rows == 0) return true;
  for (int i = 0; i < rows; ++i) {
    const PX_MODEL_FILTER& row = table.rows[i];
    // The family must match exactly; wildcards apply only to the other fields.
    if (row.type != device.family) continue;
    if (RowMatches(row, device)) return true;
  }
  return false;
}

bool FamilyPresent(const core::ModelTable& table, int family) {
  const int rows = RowCount(table);
  if (rows == 0) return true;
  for (int i = 0; i < rows; ++i) {
    if (table.rows[i].type == family) return true;
  }
  return false;
}

}  // namespace px::devices
