// The slow-down settings of the panel: its switch and its modifier key.
#pragma once

#include <cstdint>

#include "config/button_settings.h"

namespace px::program {

// On: the library gets the stored modifier; off: the library gets 0 and the stored
// modifier stays. Then the settings file is saved.
bool SetSlowdownEnabled(config::ButtonSettings& buttons, bool enabled, int language,
                        const config::MessageSink& messages);

// A captured modifier set (left and right bits) becomes the stored modifier, folded to
// one bit per key; the library gets it only while slow-down is on. Then the file is
// saved. Nothing changes when no modifier was captured.
bool SetSlowdownModifier(config::ButtonSettings& buttons, uint8_t captured_modifiers, int language,
                         const config::MessageSink& messages);

}  // namespace px::program
