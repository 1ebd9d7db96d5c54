// The keys that paste into the program under the popup: a plain Ctrl+V, whatever
// modifiers the user still holds from the click, without the library's own marker so
// that the program and every hook take it as typed.
#pragma once

#include <cstddef>

#include "os/platform.h"

namespace px::clipboard {

constexpr size_t kMaxPasteKeys = 6;

struct PasteKeys {
  os::InputRecord records[kMaxPasteKeys];
  size_t count = 0;
};

// Ctrl down first, then a release of Shift and of Alt where held, then V down, V up and
// Ctrl up. Ctrl goes down before a held Alt comes up, so that releasing Alt does not
// open the foreground program's menu (Alt pressed and released alone does).
PasteKeys PasteKeysFor(bool shift_held, bool alt_held);

// Reads which of Shift and Alt are held and injects the keys in one call.
void InjectPasteKeys();

}  // namespace px::clipboard
