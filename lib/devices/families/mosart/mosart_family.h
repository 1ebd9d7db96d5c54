// Mosart receivers (family 7): probe and pairing.
#pragma once

#include <string>

#include "devices/families/family.h"

namespace px::devices {

bool ProbeMosart(const std::u16string& path);
void InstallMosartOperations(PX_ITEM_DEF& record);

inline constexpr int kMosartCodes[] = {PX_FAMILY_MOSART};

inline constexpr FamilyDescriptor kMosartFamily = {"mosart", ProbeMosart, kMosartCodes, InstallMosartOperations, {}};

}  // namespace px::devices
