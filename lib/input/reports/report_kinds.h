// The report kinds of each family: whether a report is of the kind (its length checked
// against the highest byte the kind reads), and what the kind does with it.
#pragma once

#include "input/reports/vendor_report.h"

namespace px::input::reports {

// loyal_reports.cpp
bool IsLoyalLink(const VendorReport& report);
bool IsLoyalUnlink(const VendorReport& report);
bool IsLoyalButtons(const VendorReport& report);
void HandleLoyalLink(VendorReport& report);
void HandleLoyalUnlink(VendorReport& report);
void HandleLoyalButtons(VendorReport& report);

// report7_reports.cpp
bool IsReport7KeepAlive(const VendorReport& report);
bool IsReport7Status(const VendorReport& report);
bool IsReport7Buttons(const VendorReport& report);
bool IsReport7Long(const VendorReport& report);
void HandleReport7KeepAlive(VendorReport& report);
void HandleReport7Status(VendorReport& report);
void HandleReport7Buttons(VendorReport& report);
void HandleReport7Long(VendorReport& report);

// par2403_reports.cpp
bool IsPar2403Receiver(const VendorReport& report);
bool IsPar2403Mouse(const VendorReport& report);
bool IsPar2403Other(const VendorReport& report);
void HandlePar2403Receiver(VendorReport& report);
void HandlePar2403Mouse(VendorReport& report);

// long_reports.cpp
bool IsLongStatus(const VendorReport& report);
void HandleLongStatus(VendorReport& report);

// signature33_reports.cpp
bool IsSignature33Buttons(const VendorReport& report);
void HandleSignature33Buttons(VendorReport& report);

// ait_reports.cpp
bool IsAitButtons(const VendorReport& report);
bool IsAitStatus(const VendorReport& report);
bool IsAitByteButtons(const VendorReport& report);
void HandleAitButtons(VendorReport& report);
void HandleAitStatus(VendorReport& report);
void HandleAitByteButtons(VendorReport& report);

}  // namespace px::input::reports
