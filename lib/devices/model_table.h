// The host's model filter table as the probes see it: which devices the host cares about.
#pragma once

#include <cstdint>

#include "core/library.h"

namespace px::devices {

// Codes a probe passes for what it does not read.
constexpr uint16_t kAnyCode = 255;
constexpr uint32_t kAnyUsb = 0;

// The identification of one device, matched against the table's rows.
struct Identification {
  int family = 0;
  uint32_t usb_vid = kAnyUsb;
  uint32_t usb_pid = kAnyUsb;
  uint16_t vid = kAnyCode;
  uint16_t pid = kAnyCode;
  uint16_t model_id = kAnyCode;
};

// Accepts when the table is empty or a row of the family matches (wildcards on either side).
bool Accepts(const core::ModelTable& table, const Identification& device);

// True when the table is empty or holds a row of `family`.
bool FamilyPresent(const core::ModelTable& table, int family);

}  // namespace px::devices
