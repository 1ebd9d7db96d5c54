// A ring slot's custom key: the library reports that the custom-key item was picked for
// a slot; the program captures the combination and puts a key-sequence item on the slot.
#pragma once

#include <optional>
#include <vector>

#include "program/assignment.h"
#include "pxlib.h"

namespace px::program {

constexpr int kRingSlots = 10;

// The ring item to put on the slot: a copy of the catalogue's custom-key item with the
// captured combination as its name and a key sequence as its action. Nothing when the
// catalogue has no custom-key item or nothing was captured.
std::optional<PX_MENU_BUTTON_DATA> RingCustomKeyItem(const std::vector<PX_MENU_BUTTON_DATA>& items,
                                                     const std::optional<CapturedKeys>& keys);

}  // namespace px::program
