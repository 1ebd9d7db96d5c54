// What vendor reports hand on: button events for the dispatcher, kept against the
// previous state of the report kind, and the host events 6, 7 and 8.
#pragma once

#include <atomic>
#include <cstdint>

#include "input/reports/vendor_report.h"
#include "input/trigger_event.h"

namespace px::input::reports {

// The previous buttons of one report kind that carries them, shared by every device of
// the kind; each kind keeps its own. Written on the raw-input thread only; atomic so
// that other threads may read it.
class PreviousButtons {
 public:
  uint32_t Load() const { return word_.load(std::memory_order_relaxed); }
  void Store(uint32_t buttons) { word_.store(buttons, std::memory_order_relaxed); }

 private:
  std::atomic<uint32_t> word_{0};
};

enum class Changes { kOnly, kAlways };

// Dispatches `buttons` of a device with the identity of `device` against the kind's
// `previous` state (when they changed, or always), then a code as a press and a release.
void DispatchButtons(PreviousButtons& previous, const TriggerEvent& device, uint32_t buttons, uint8_t code, Changes when);

// Host events with the sender's name in word 3: kind 8 with the packet (word 4 0x40 when
// the report asked for a refresh), kinds 6 and 7 with the packet's device copy.
constexpr uintptr_t kAsksRefresh = 0x40;
void RaiseReport(const VendorReport& report, uintptr_t word4 = 0);
void RaiseDeviceChanged(const VendorReport& report);
void RaiseLogicalChanged(const VendorReport& report);

}  // namespace px::input::reports
