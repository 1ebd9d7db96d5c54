// Names of keys as the key capture dialog shows them, for ring slots restored from a
// stored custom key.
#pragma once

#include <cstdint>

#include "config/text.h"

namespace px::config {

// The name of a virtual key: "Ctrl", "Shift", "Alt", "Win" for the modifiers, the
// character for letters and digits, "F1" to "F24", the usual names of the others.
Text KeyName(uint8_t virtual_key);

// The text of a key combination stored as key codes from byte 1 of a press list up to
// the first zero, e.g. 0x11 0x10 0x74 gives "Ctrl + Shift + F5".
Text CombinationName(const uint8_t* press, size_t length);

}  // namespace px::config
