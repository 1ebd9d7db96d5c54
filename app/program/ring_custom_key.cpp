/*
 * Builds the ring item for a captured key combination from the first catalogue item of the
 * custom-key type.
 */
#include "program/ring_custom_key.h"

#include "config/action_codes.h"
#include "config/text.h"

namespace px::program {

std::optional<PX_MENU_BUTTON_DATA> RingCustomKeyItem(const std::vector<PX_MENU_BUTTON_DATA>& items,
                                                     const std::optional<CapturedKeys>& keys) {
  // A capture with no key and no modifiers gives no item, the same as no capture at all.
  if (!keys || (keys->key == 0 && keys->modifiers == 0)) return std::nullopt;
  for (const PX_MENU_BUTTON_DATA& item : items) {
    if (item.define.type != config::kTypeCustomKey) continue;
    PX_MENU_BUTTON_DATA chosen = item;
    config::CopyToField(keys->text, chosen.name);
    // The copy's no_hit is cleared, whatever the catalogue item had.
    chosen.no_hit = 0;
    CustomKeyFunction(*keys, &chosen.define);
    return chosen;
  }
  return std::nullopt;
}

}  // namespace px::program
