// `loyal` devices (family 17): probe, button mask and vendor reports (link changes,
// buttons and wheel).
#pragma once

#include <string>

#include "devices/families/family.h"

namespace px::input::reports {

// Each predicate pairs with the handler in the same row of kLoyalReports; link and unlink differ
// only in whether byte 2 is 1 or 0.
bool IsLoyalLink(const VendorReport& report);
bool IsLoyalUnlink(const VendorReport& report);
bool IsLoyalButtons(const VendorReport& report);
void HandleLoyalLink(VendorReport& report);
void HandleLoyalUnlink(VendorReport& report);
void HandleLoyalButtons(VendorReport& report);

// In each row, the predicate decides whether a vendor report is of that kind and the handler acts
// on it; all three rows use Gate::kAny.
inline constexpr ReportRow kLoyalReports[] = {
    {"loyal link", Gate::kAny, IsLoyalLink, HandleLoyalLink},
    {"loyal unlink", Gate::kAny, IsLoyalUnlink, HandleLoyalUnlink},
    {"loyal buttons", Gate::kAny, IsLoyalButtons, HandleLoyalButtons},
};

}  // namespace px::input::reports

namespace px::devices {

bool ProbeLoyal(const std::u16string& path);
void InstallLoyalOperations(PX_ITEM_DEF& record);

inline constexpr int kLoyalCodes[] = {PX_FAMILY_LOYAL};

// Binds the probe, the single family code, the installer (which sets only set_button_mask) and the
// report table.
inline constexpr FamilyDescriptor kLoyalFamily = {"loyal", ProbeLoyal, kLoyalCodes, InstallLoyalOperations,
                                                  input::reports::kLoyalReports};

}  // namespace px::devices
