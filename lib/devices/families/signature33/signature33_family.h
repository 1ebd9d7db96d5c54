// Signature-33 mice (family 10): probe, button mask and button reports.
#pragma once

#include <string>

#include "devices/families/family.h"

namespace px::input::reports {

bool IsSignature33Buttons(const VendorReport& report);
void HandleSignature33Buttons(VendorReport& report);

// A single row: gated by markers, matched by IsSignature33Buttons and handled by
// HandleSignature33Buttons.
inline constexpr ReportRow kSignature33Reports[] = {
    {"signature33 buttons", Gate::kMarkers, IsSignature33Buttons, HandleSignature33Buttons},
};

}  // namespace px::input::reports

namespace px::devices {

bool ProbeSignature33(const std::u16string& path);
void InstallSignature33Operations(PX_ITEM_DEF& record);

inline constexpr int kSignature33Codes[] = {PX_FAMILY_SIGNATURE33};

// Binds the family name, its probe, its one family code, the operations installer and the report
// table into one descriptor.
inline constexpr FamilyDescriptor kSignature33Family = {"signature33", ProbeSignature33, kSignature33Codes,
                                                        InstallSignature33Operations,
                                                        input::reports::kSignature33Reports};

}  // namespace px::devices
