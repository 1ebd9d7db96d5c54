// Devices without a vendor protocol: a keyboard the settings list, and any other mouse.
#pragma once

#include <string>

#include "devices/families/family.h"

namespace px::devices {

bool ProbeKeyboard(const std::u16string& path);
bool ProbeGenericMouse(const std::u16string& path);

inline constexpr int kKeyboardCodes[] = {PX_FAMILY_KEYBOARD};
inline constexpr int kGenericMouseCodes[] = {PX_FAMILY_GENERIC_MOUSE};

inline constexpr FamilyDescriptor kKeyboardFamily = {"keyboard", ProbeKeyboard, kKeyboardCodes, nullptr, {}};
inline constexpr FamilyDescriptor kGenericMouseFamily = {"mouse", ProbeGenericMouse, kGenericMouseCodes, nullptr, {}};

}  // namespace px::devices
