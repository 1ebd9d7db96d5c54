// Turning a picked catalogue item into an assignment of a model's slot.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "config/function_catalogue.h"
#include "config/model_description.h"
#include "config/trigger_element.h"

namespace px::program {

// A combination confirmed in the key capture dialog.
struct CapturedKeys {
  uint8_t key = 0;        // virtual key, 0 when only modifiers were captured
  uint8_t modifiers = 0;  // left and right bits of each group (0x11 Ctrl, 0x22 Shift, 0x44 Alt, 0x88 Win)
  config::Text text;      // what the dialog showed
};

// Opens the key capture dialog; nothing when the user cancelled or captured nothing.
using KeyCaptureRun = std::function<std::optional<CapturedKeys>()>;

// A key sequence (type 2): press = 1, the modifier keys, the key; release = 0, the key,
// the modifier keys in the same order.
void CustomKeyFunction(const CapturedKeys& keys, PX_FUNCTION_DEF* function);

struct SlotTarget {
  const config::MODEL_DEF* model = nullptr;  // the current model, null when none
  int model_position = -1;
  int slot = 0;
};

// The assignment for a picked item, or nothing: no catalogue, no connected current
// model, an item without a definition, or a custom key that was cancelled.
std::optional<config::BUTTON_SETTING_DEF> ComposeAssignment(const config::QxItemListDB& item,
                                                            const config::FunctionCatalogue& catalogue,
                                                            const SlotTarget& target, const KeyCaptureRun& capture);

// A scroll function on one wheel report-number slot of a model without tilt brings the
// opposite scroll to the other wheel slot. The partner is the report-number slot whose
// down number is the complement of this one's (250 <-> 252); nothing when the model has
// none, so the pair never binds outside the model's slots.
std::optional<config::BUTTON_SETTING_DEF> ScrollPartner(const config::BUTTON_SETTING_DEF& assigned,
                                                        const config::QxItemListDB& item,
                                                        const config::FunctionCatalogue& catalogue,
                                                        const SlotTarget& target);

}  // namespace px::program
