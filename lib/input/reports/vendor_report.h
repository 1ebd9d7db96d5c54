// Vendor reports: the buttons, status and link changes that devices send on their own
// usage pages, classified by family and turned into button events, record updates and
// host events. Everything here runs on the raw-input thread and allocates nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "pxlib.h"

namespace px::input::reports {

// One report being handled: its bytes, its payload XOR and the packet the host sees.
struct VendorReport {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  uint8_t x = 0;          // XOR of bytes 1 .. size-1
  bool known = false;     // the sender is listed; packet.device holds its record
  PX_VENDOR_REPORT packet{};

  // Byte `i` of the report; only for bytes below `size`, which each kind checks.
  uint8_t operator[](uint32_t i) const { return bytes[i]; }
  uint32_t Word(uint32_t low) const { return bytes[low] + 256u * bytes[low + 1]; }
};


// Fills the packet of one report from `name` (zero-terminated, already bounded) and
// looks the sender up. Reports under 2 bytes give false.
bool OpenReport(const char16_t* name, const uint8_t* bytes, uint32_t size, VendorReport* report);

// The kind that takes the report: gates in turn, within a gate the families in the
// family table's order, then the kinds every listed device sends.
std::string_view Classify(const VendorReport& report);

// Handles one report of `size` bytes from the interface `name`.
void HandleVendorReport(const char16_t* name, const uint8_t* bytes, uint32_t size);

// Firmware-upgrade acknowledgements received since the library was loaded.
uint32_t AcknowledgementCount();

}  // namespace px::input::reports
