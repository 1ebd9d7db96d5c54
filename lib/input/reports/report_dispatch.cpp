/*
 * Hands vendor-report results on to the dispatcher and the host. Raise puts a pointer into the
 * report in word 2 and the sender's name pointer in word 3. DispatchButtons compares buttons
 * against the kind's previous word.
 */
#include "input/reports/report_dispatch.h"

#include <atomic>

#include "core/host_events.h"
#include "input/dispatch.h"

namespace px::input::reports {
namespace {

void Raise(int kind, const void* data, const VendorReport& report, uintptr_t word4) {
  core::RaiseHostEvent(HostEvent{kind, reinterpret_cast<uintptr_t>(data),
                                 reinterpret_cast<uintptr_t>(report.packet.device_name), word4});
}

}  // namespace

void DispatchButtons(PreviousButtons& previous, const TriggerEvent& device, uint32_t buttons, uint8_t code,
                     Changes when) {
  TriggerEvent event = device;
  event.hid_down = buttons;
  // For example, previous 0b011 and now 0b110 give changed 0b101. The new word is stored before
  // dispatch.
  event.hid_changed = buttons ^ previous.Load();
  previous.Store(buttons);
  if (event.hid_changed != 0 || when == Changes::kAlways) DispatchButtonEvent(event);
  // Zero means no code. A nonzero code is dispatched as its own press and then its own release,
  // each on a fresh copy of the device event.
  if (code == 0) return;
  TriggerEvent press = device;
  press.down_code = code;
  DispatchButtonEvent(press);
  TriggerEvent release = device;
  release.up_code = code;
  DispatchButtonEvent(release);
}

void RaiseReport(const VendorReport& report, uintptr_t word4) {
  Raise(PX_EVENT_VENDOR_REPORT, &report.packet, report, word4);
}

void RaiseDeviceChanged(const VendorReport& report) {
  Raise(PX_EVENT_DEVICE_CHANGED, &report.packet.device, report, 0);
}

void RaiseLogicalChanged(const VendorReport& report) {
  Raise(PX_EVENT_LOGICAL_CHANGED, &report.packet.device, report, 0);
}

}  // namespace px::input::reports
