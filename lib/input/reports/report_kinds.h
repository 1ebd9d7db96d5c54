// Report kinds: whether a report is of the kind (its length checked against the highest
// byte the kind reads), and what the kind does with it. The families list their kinds;
// the kinds every listed device sends are the input layer's own.
#pragma once

#include "input/reports/vendor_report.h"

namespace px::input::reports {

// Which reports a kind sees: all of them, those whose payload XOR is zero, or those
// that carry markers instead (the others, and the short ones no XOR kind took).
enum class Gate { kAny, kXorZero, kMarkers };

struct ReportRow {
  const char* name;  // what tests and traces call the kind
  Gate gate;
  bool (*matches)(const VendorReport& report);
  void (*handle)(VendorReport& report);
};

// long_reports.cpp: the long reports any listed device sends (DPI status, upgrade
// acknowledgement).
bool IsLongStatus(const VendorReport& report);
void HandleLongStatus(VendorReport& report);

}  // namespace px::input::reports
