// Report-7 reports: keep-alive, status (state and DPI level), buttons with a code, and
// the long form with buttons in byte 1.
#include <cstring>

#include "core/host_events.h"
#include "devices/families/report7/report7_family.h"
#include "devices/families/report7/report7_report_frames.h"
#include "input/reports/report_dispatch.h"
#include "input/reports/report_records.h"

namespace px::input::reports {
namespace {

// The previous button state of short reports. It is kept apart from the long form's state, so each
// form's changes are measured against its own last report.
PreviousButtons g_buttons;
PreviousButtons g_long_buttons;

// A report counts as a short report 7 only when the identifier, the 8-byte size and the known flag
// all match.
bool IsShortReport7(const VendorReport& report) {
  return report[0] == kReport7Id && report.size == kReport7Size && report.known;
}

}  // namespace

bool IsReport7KeepAlive(const VendorReport& report) {
  return IsShortReport7(report) && std::memcmp(&report.bytes[1], kReport7KeepAlive, sizeof(kReport7KeepAlive)) == 0;
}

bool IsReport7Status(const VendorReport& report) {
  return IsShortReport7(report) && report[1] == kReport7Status[0] && report[2] == kReport7Status[1];
}

// Every keep-alive and status report also passes this test, since it adds nothing to the
// short-report check.
bool IsReport7Buttons(const VendorReport& report) { return IsShortReport7(report); }

// The long form also requires the device's family to be report 7 and a host callback to be
// present.
bool IsReport7Long(const VendorReport& report) {
  return report[0] == kReport7Id && report.size == kReport7LongSize && report.known &&
         report.packet.device.type == PX_FAMILY_REPORT7 && core::HasHostCallback();
}

void HandleReport7KeepAlive(VendorReport& report) { RaiseReport(report); }

void HandleReport7Status(VendorReport& report) {
  const uint8_t state = report[3];
  const uint8_t level = report[4];
  // The record is changed only when the sender is listed, and only then is the logical change
  // raised.
  const bool listed = UpdateSender(report, [&](PX_ITEM_DEF& record) {
    record.state_index = state;
    StoreDpiLevel(record, level);
  });
  if (listed) RaiseLogicalChanged(report);
}

void HandleReport7Buttons(VendorReport& report) {
  const uint8_t code = report[3];
  // The code is stored in the packet before dispatch, so the report raised afterwards carries it.
  report.packet.code[0] = code;
  // Buttons come from report.Word(1) with Changes::kOnly, while the long form uses kAlways.
  DispatchButtons(g_buttons, EventFor(report.packet.device), report.Word(1), code, Changes::kOnly);
  RaiseReport(report);
}

void HandleReport7Long(VendorReport& report) {
  // The long form takes buttons from byte 1 alone and dispatches with code 0.
  DispatchButtons(g_long_buttons, EventFor(report.packet.device), report[1], 0, Changes::kAlways);
  RaiseReport(report);
}

}  // namespace px::input::reports
