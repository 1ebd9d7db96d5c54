// Muchip receivers (family 8, and 9 for the Nordic variant): probe and pairing.
#pragma once

#include <string>

#include "devices/families/family.h"

namespace px::devices {

bool ProbeMuchip(const std::u16string& path);
void InstallMuchipOperations(PX_ITEM_DEF& record);

inline constexpr int kMuchipCodes[] = {PX_FAMILY_MUCHIP, PX_FAMILY_NORDIC};

inline constexpr FamilyDescriptor kMuchipFamily = {
    "muchip", ProbeMuchip, kMuchipCodes, InstallMuchipOperations, {}, nullptr, nullptr, true};

}  // namespace px::devices
