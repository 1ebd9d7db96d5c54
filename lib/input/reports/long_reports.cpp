// Long reports of listed devices: DPI status and the firmware-upgrade acknowledgement;
// every long report, the button word among them, is handed to the host as event 8.
#include <atomic>

#include "input/reports/report_dispatch.h"
#include "input/reports/report_frames.h"
#include "input/reports/report_kinds.h"
#include "input/reports/report_records.h"

namespace px::input::reports {
namespace {

constexpr uint8_t kLowThreeBits = 0x07;
constexpr uint32_t kAcknowledged = 0x02;  // in the record's flags

std::atomic<uint32_t> g_acknowledgements{0};

void Acknowledge(VendorReport& report) {
  g_acknowledgements.fetch_add(1);
  const int32_t data = report[4] + 256 * report[5] + 65536 * report[6];
  const uint8_t code = report[7];
  UpdateSender(report, [&](PX_ITEM_DEF& record) {
    record.flags |= kAcknowledged;
    record.ack_data = data;
    record.ack_code = code;
  });
}

// True when the state or the stored DPI level changed.
bool StoreDpiStatus(VendorReport& report) {
  const int32_t state = report[5] & kLowThreeBits;
  const int32_t level = report[2] & kLowThreeBits;
  const bool level_kept = level < kDpiLevels;
  bool changed = false;
  UpdateSender(report, [&](PX_ITEM_DEF& record) {
    changed = changed || record.state_index != state || (level_kept && record.dpi_level != level);
    record.state_index = state;
    if (!level_kept) return;
    record.dpi_level = level;
    record.dpi_x[level] = report[3];
    record.dpi_y[level] = report[4];
  });
  return changed;
}

}  // namespace

bool IsLongStatus(const VendorReport& report) {
  return report.size >= kLongMinSize && report.known && report.packet.device.unique_id != 0;
}

void HandleLongStatus(VendorReport& report) {
  if (report[1] == kLongAcknowledge && report[2] == kLongAcknowledge) return Acknowledge(report);
  bool changed = false;
  if (report[1] == kLongDpi) changed = StoreDpiStatus(report);
  if (changed) {
    RaiseDeviceChanged(report);
    RaiseLogicalChanged(report);
  }
  RaiseReport(report);
}

uint32_t AcknowledgementCount() { return g_acknowledgements.load(); }

}  // namespace px::input::reports
