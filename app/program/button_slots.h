// The assignable slots of a model: buttons 0 to 11, then either the wheel tilts or the
// model's first two report-number entries. What each slot binds, and its labels.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "config/model_description.h"
#include "config/trigger_element.h"

namespace px::program {

constexpr int kButtonSlots = 12;  // slots 0 to 11 stand for button bits 1 << n
constexpr int kFirstExtraSlot = 12;
constexpr int kDefaultSlotsWithoutModel = 5;

using LanguageLookup = std::function<config::Text(const config::Text& key)>;

struct SlotLabel {
  bool shown = false;
  config::Text text;
};
using SlotLabels = std::array<SlotLabel, config::kSlotCount>;

bool SlotExists(const config::MODEL_DEF& model, int slot);
bool IsReportNumberSlot(const config::MODEL_DEF& model, int slot);

// Binds the trigger to the model's slot: the device identity, the slot's button bit
// (mouse_button for a standard mouse, hid_button otherwise), tilt mask or report numbers.
void FillTrigger(const config::MODEL_DEF& model, int model_position, int slot, PX_TRIGGER_DEF* trigger);

// Every slot's label: its default text, replaced by the name of the assignment of the
// current model that binds it. Slot 0 keeps its default text; button bits beyond the
// button slots label nothing. Without a model, slots 0 to 4 show their default texts.
SlotLabels BuildSlotLabels(const config::MODEL_DEF* model, const std::vector<config::BUTTON_SETTING_DEF>& table,
                           const LanguageLookup& texts);

// The slot an assignment of this model binds, or -1.
int SlotOfAssignment(const config::MODEL_DEF& model, const PX_TRIGGER_DEF& trigger);

}  // namespace px::program
