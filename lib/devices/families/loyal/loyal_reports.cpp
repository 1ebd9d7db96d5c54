// `loyal` reports: link changes, which act on the sender's name alone, and buttons with
// the wheel turned into two buttons.
#include "devices/families/loyal/loyal_family.h"
#include "devices/families/loyal/loyal_report_frames.h"
#include "input/input_state.h"
#include "input/reports/device_jobs.h"
#include "input/reports/report_dispatch.h"

namespace px::input::reports {
namespace {

PreviousButtons g_buttons;

bool IsLoyal(const VendorReport& report, uint8_t command) {
  return report[0] == kLoyalReportId && report.size >= kLoyalMinSize && report.x == kLoyalSeed &&
         report[1] == command;
}

const char16_t* SenderName(const VendorReport& report) {
  return reinterpret_cast<const char16_t*>(report.packet.device_name);
}

}  // namespace

bool IsLoyalLink(const VendorReport& report) { return IsLoyal(report, kLoyalLink) && report[2] == 1; }

bool IsLoyalUnlink(const VendorReport& report) { return IsLoyal(report, kLoyalLink) && report[2] == 0; }

bool IsLoyalButtons(const VendorReport& report) { return IsLoyal(report, kLoyalButtons); }

void HandleLoyalLink(VendorReport& report) { StartReprobe(SenderName(report)); }

void HandleLoyalUnlink(VendorReport& report) {
  ClearActionModes();
  StartRemoval(SenderName(report));
}

// A wheel step shows as a press of its button (when the device's mask has it) and its
// release at once.
void HandleLoyalButtons(VendorReport& report) {
  if (!report.known) return;
  const PX_ITEM_DEF& device = report.packet.device;
  const auto wheel = static_cast<int8_t>(report[5]);
  uint32_t buttons = report.Word(2);
  if ((device.button_mask & kLoyalWheelUp) && wheel > 0) {
    buttons |= kLoyalWheelUp;
  } else if ((device.button_mask & kLoyalWheelDown) && wheel < 0) {
    buttons |= kLoyalWheelDown;
  }
  const TriggerEvent identity = EventFor(device);
  DispatchButtons(g_buttons, identity, buttons, 0, Changes::kOnly);
  RaiseReport(report);
  const uint32_t wheel_bits = kLoyalWheelUp | kLoyalWheelDown;
  if ((buttons & wheel_bits) == 0) return;
  DispatchButtons(g_buttons, identity, buttons & ~wheel_bits, 0, Changes::kOnly);
  RaiseReport(report);
}

}  // namespace px::input::reports
