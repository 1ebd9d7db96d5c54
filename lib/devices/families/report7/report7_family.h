// Report-7 mice (family 6): probe, button mask and vendor reports (keep-alive, status,
// buttons, and the long form).
#pragma once

#include <string>

#include "devices/families/family.h"

namespace px::input::reports {

// Each predicate is paired with the handler of the same report form through the rows of
// kReport7Reports.
bool IsReport7KeepAlive(const VendorReport& report);
bool IsReport7Status(const VendorReport& report);
bool IsReport7Buttons(const VendorReport& report);
bool IsReport7Long(const VendorReport& report);
void HandleReport7KeepAlive(VendorReport& report);
void HandleReport7Status(VendorReport& report);
void HandleReport7Buttons(VendorReport& report);
void HandleReport7Long(VendorReport& report);

// Each row gives a label, a gate, the predicate and the handler. The three short forms use
// Gate::kXorZero, and the long form uses Gate::kMarkers.
inline constexpr ReportRow kReport7Reports[] = {
    {"report7 keep-alive", Gate::kXorZero, IsReport7KeepAlive, HandleReport7KeepAlive},
    {"report7 status", Gate::kXorZero, IsReport7Status, HandleReport7Status},
    {"report7 buttons", Gate::kXorZero, IsReport7Buttons, HandleReport7Buttons},
    {"report7 long", Gate::kMarkers, IsReport7Long, HandleReport7Long},
};

}  // namespace px::input::reports

namespace px::devices {

bool ProbeReport7(const std::u16string& path);
void InstallReport7Operations(PX_ITEM_DEF& record);

inline constexpr int kReport7Codes[] = {PX_FAMILY_REPORT7};

// The descriptor names the family, its probe, its single code, the operation installer and the
// report rows; every later field keeps its default.
inline constexpr FamilyDescriptor kReport7Family = {"report7", ProbeReport7, kReport7Codes, InstallReport7Operations,
                                                    input::reports::kReport7Reports};

}  // namespace px::devices
