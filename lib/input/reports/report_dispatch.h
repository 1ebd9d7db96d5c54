// What vendor reports hand on: button events for the dispatcher, kept against one
// previous-state word per report kind, and the host events 6, 7 and 8.
#pragma once

#include <cstdint>

#include "input/reports/vendor_report.h"
#include "input/trigger_event.h"

namespace px::input::reports {

// One word per report kind that carries buttons, shared by every device of the kind.
enum class ButtonWord { kLoyal, kReport7, kPar2403, kLongButtons, kSignature33, kAit, kAitByte, kReport7Long, kCount };

uint32_t PreviousButtons(ButtonWord word);
void StorePreviousButtons(ButtonWord word, uint32_t buttons);

enum class Changes { kOnly, kAlways };

// Dispatches `buttons` of a device with the identity of `device` against the kind's
// previous state (when they changed, or always), then a code as a press and a release.
void DispatchButtons(ButtonWord word, const TriggerEvent& device, uint32_t buttons, uint8_t code, Changes when);

// Host events with the sender's name in word 3: kind 8 with the packet (word 4 0x40 when
// the report asked for a refresh), kinds 6 and 7 with the packet's device copy.
constexpr uintptr_t kAsksRefresh = 0x40;
void RaiseReport(const VendorReport& report, uintptr_t word4 = 0);
void RaiseDeviceChanged(const VendorReport& report);
void RaiseLogicalChanged(const VendorReport& report);

}  // namespace px::input::reports
