/*
 * Maps a model's slots to the trigger fields that bind them and back again, and builds each slot's
 * label. FillTrigger and SlotOfAssignment work in opposite directions over three kinds of slot:
 * button bits, tilt masks and report numbers. BuildSlotLabels uses SlotOfAssignment to put
 * assignment names over default texts that pass through the language lookup.
 */
#include "program/button_slots.h"

#include "config/text.h"

namespace px::program {
namespace {

constexpr uint8_t kStandardMouse = 254;
constexpr const char16_t* kStandardFunctions[kDefaultSlotsWithoutModel] = {u"left click", u"right click",
                                                                           u"middle click", u"backward", u"forward"};

bool HasTilt(const config::MODEL_DEF& model) { return model.tilt > 0; }

// Index of the highest set bit, -1 for 0; 0b1010 gives 3.
int HighestBit(uint32_t bits) {
  int position = -1;
  for (int i = 0; i < 32; ++i) {
    if ((bits >> i) & 1u) position = i;
  }
  return position;
}

config::Text DefaultText(const config::MODEL_DEF* model, int slot, const LanguageLookup& texts) {
  config::Text function;
  if (slot < kDefaultSlotsWithoutModel) {
    function = texts(kStandardFunctions[slot]);
  } else if (model != nullptr && !model->slots[slot].function.empty()) {
    function = texts(config::Utf16FromUtf8(model->slots[slot].function));
  }
  const config::Text base = texts(u"default setting");
  // For example "default setting (left click)", or the bare base text when the slot has no
  // function name.
  return function.empty() ? base : base + u" (" + function + u")";
}

}  // namespace

bool SlotExists(const config::MODEL_DEF& model, int slot) {
  // Slot 0 never counts as existing here, so it is never shown when there is a model.
  return slot > 0 && slot < config::kSlotCount && ((model.button_slots >> slot) & 1u) != 0;
}

bool IsReportNumberSlot(const config::MODEL_DEF& model, int slot) {
  return !HasTilt(model) && slot >= kFirstExtraSlot && slot < config::kSlotCount;
}

void FillTrigger(const config::MODEL_DEF& model, int model_position, int slot, PX_TRIGGER_DEF* trigger) {
  config::SetTriggerIdentity(model, trigger);
  // Model position 2 and slot 13 give 2 * 16 + 13 = 45.
  trigger->trigger_id = static_cast<uint16_t>(model_position * 16 + slot);
  if (slot < kButtonSlots) {
    const uint32_t bit = 1u << slot;
    if (model.type == kStandardMouse) {
      trigger->mouse_button = bit;
    } else {
      trigger->hid_button = bit;
    }
  } else if (HasTilt(model)) {
    trigger->tilt_mask = slot == kFirstExtraSlot ? 1 : 2;
  } else {
    const config::ReportNumberEntry& entry = model.hid_num[slot - kFirstExtraSlot];
    trigger->hid_num_down = entry.down;
    trigger->hid_num_up = entry.up;
  }
}

int SlotOfAssignment(const config::MODEL_DEF& model, const PX_TRIGGER_DEF& trigger) {
  if (!config::TriggerOfModel(trigger, model)) return -1;
  // Tilt masks are tested first; 1 and 2 map to the first and second extra slot.
  if (HasTilt(model) && (trigger.tilt_mask == 1 || trigger.tilt_mask == 2)) {
    return kFirstExtraSlot + trigger.tilt_mask - 1;
  }
  if (trigger.hid_num_down != 0 && trigger.hid_num_up != 0) {
    if (HasTilt(model)) return -1;
    for (int slot = kFirstExtraSlot; slot < config::kSlotCount; ++slot) {
      // The match uses the down number only.
      if (model.hid_num[slot - kFirstExtraSlot].down == trigger.hid_num_down) return slot;
    }
    return -1;
  }
  // Button bits come from hid_button when it is set, else from mouse_button; 0x24 gives bit 5 and
  // so slot 5, while bit 0 or bits past slot 11 give -1.
  const int bit = HighestBit(trigger.hid_button != 0 ? trigger.hid_button : trigger.mouse_button);
  return bit >= 1 && bit < kButtonSlots ? bit : -1;
}

SlotLabels BuildSlotLabels(const config::MODEL_DEF* model, const std::vector<config::BUTTON_SETTING_DEF>& table,
                           const LanguageLookup& texts) {
  SlotLabels labels;
  for (int slot = 0; slot < config::kSlotCount; ++slot) {
    labels[slot].shown = model == nullptr ? slot < kDefaultSlotsWithoutModel : SlotExists(*model, slot);
    if (labels[slot].shown) labels[slot].text = DefaultText(model, slot, texts);
  }
  if (model == nullptr) return labels;
  for (const config::BUTTON_SETTING_DEF& record : table) {
    const int slot = SlotOfAssignment(*model, record.trigger);
    // A later record for the same slot overwrites the earlier label.
    if (slot < 1 || !labels[slot].shown) continue;
    labels[slot].text = config::FieldText(record.name);
  }
  return labels;
}

}  // namespace px::program
