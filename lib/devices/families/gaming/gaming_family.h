// Gaming mice: the 64-byte ARM and 8-bit controllers (families 3, 4) and the G4
// controller (5). Their probes fill the records; they offer no settings operations.
#pragma once

#include <string>

#include "devices/families/family.h"

namespace px::devices {

bool ProbeGaming(const std::u16string& path);
bool ProbeG4(const std::u16string& path);

inline constexpr int kGamingCodes[] = {PX_FAMILY_GAMING_ARM, PX_FAMILY_GAMING_8BIT};
inline constexpr int kG4Codes[] = {PX_FAMILY_GAMING_G4};

inline constexpr FamilyDescriptor kGamingFamily = {"gaming", ProbeGaming, kGamingCodes, nullptr, {}};
inline constexpr FamilyDescriptor kG4Family = {"g4", ProbeG4, kG4Codes, nullptr, {}};

}  // namespace px::devices
