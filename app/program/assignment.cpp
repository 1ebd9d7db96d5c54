/*
 * Builds the BUTTON_SETTING_DEF that a picked catalogue item assigns to a slot of the current
 * model. For wheel scrolls it also builds the record for the opposite scroll. ComposeAssignment
 * copies the item's definition, swaps in a captured key sequence for custom-key items, then lets
 * FillTrigger bind the slot. ScrollPartner takes an assigned record and looks for a second
 * report-number slot. Catalogue indexes are bounds-checked, so a bad index yields nothing instead
 * of a record.
 */
#include "program/assignment.h"

#include <algorithm>
#include <iterator>

#include "config/action_codes.h"
#include "program/button_slots.h"

namespace px::program {
namespace {

constexpr uint8_t kTypeKeySequence = 2;
constexpr uint8_t kWheelDown = 250;
constexpr uint8_t kWheelUp = 252;

struct ModifierKey {
  uint8_t group;
  uint8_t virtual_key;
};
// Each modifier group, in the order Ctrl, Shift, Alt, Win, with the virtual key sent for it;
// either side's bit selects the group.
constexpr ModifierKey kModifierKeys[] = {{0x11, 0x11}, {0x22, 0x10}, {0x44, 0x12}, {0x88, 0x5B}};

size_t PutModifiers(uint8_t modifiers, uint8_t* list, size_t at) {
  for (const ModifierKey& modifier : kModifierKeys) {
    // Writes from `at` onward and returns the next free index, adding at most four keys.
    if ((modifiers & modifier.group) != 0) list[at++] = modifier.virtual_key;
  }
  return at;
}

bool CanAssign(const config::FunctionCatalogue& catalogue, const SlotTarget& target) {
  // An empty catalogue, a missing or unconnected model, or an out-of-range slot refuses the
  // assignment.
  return !catalogue.AllFunctionList.empty() && target.model != nullptr && target.model->connected != 0 &&
         target.slot >= 0 && target.slot < config::kSlotCount;
}

const PX_FUNCTION_DEF* Definition(const config::FunctionCatalogue& catalogue, int index) {
  if (index < 0 || index >= static_cast<int>(catalogue.FunctionDefineTable.size())) return nullptr;
  return &catalogue.FunctionDefineTable[index];
}

const config::QxItemListDB* HidItem(const config::FunctionCatalogue& catalogue, int position) {
  if (position < 0 || position >= static_cast<int>(catalogue.HidFunctionList.size())) return nullptr;
  return &catalogue.HidFunctionList[position];
}

}  // namespace

void CustomKeyFunction(const CapturedKeys& keys, PX_FUNCTION_DEF* function) {
  function->type = kTypeKeySequence;
  std::fill(std::begin(function->press), std::end(function->press), 0);
  std::fill(std::begin(function->release), std::end(function->release), 0);
  function->press[0] = 1;
  size_t at = PutModifiers(keys.modifiers, function->press, 1);
  // Ctrl+Shift with key 0x41 (modifiers 0x33) gives press 1, 0x11, 0x10, 0x41 and release 0, 0x41,
  // 0x11, 0x10, with the rest zero.
  if (keys.key != 0) function->press[at] = keys.key;
  function->release[0] = 0;
  at = 1;
  if (keys.key != 0) function->release[at++] = keys.key;
  PutModifiers(keys.modifiers, function->release, at);
}

std::optional<config::BUTTON_SETTING_DEF> ComposeAssignment(const config::QxItemListDB& item,
                                                            const config::FunctionCatalogue& catalogue,
                                                            const SlotTarget& target, const KeyCaptureRun& capture) {
  if (!CanAssign(catalogue, target)) return std::nullopt;
  const PX_FUNCTION_DEF* definition = Definition(catalogue, item.defineIndex);
  if (definition == nullptr) return std::nullopt;
  config::BUTTON_SETTING_DEF record{};
  config::CopyToField(config::FieldText(item.name), record.name);
  record.trigger.function = *definition;
  if (definition->type == config::kTypeCustomKey) {
    // An empty capture callback counts as a cancel.
    const std::optional<CapturedKeys> keys = capture ? capture() : std::nullopt;
    if (!keys || (keys->key == 0 && keys->modifiers == 0)) return std::nullopt;
    // The captured text replaces the item name as the label.
    config::CopyToField(keys->text, record.name);
    CustomKeyFunction(*keys, &record.trigger.function);
  }
  // Binding last lets FillTrigger set the identity and slot fields over the zeroed record.
  FillTrigger(*target.model, target.model_position, target.slot, &record.trigger);
  return record;
}

std::optional<config::BUTTON_SETTING_DEF> ScrollPartner(const config::BUTTON_SETTING_DEF& assigned,
                                                        const config::QxItemListDB& item,
                                                        const config::FunctionCatalogue& catalogue,
                                                        const SlotTarget& target) {
  if (target.model == nullptr || !IsReportNumberSlot(*target.model, target.slot)) return std::nullopt;
  if (assigned.trigger.function.type != config::kTypeWheel) return std::nullopt;
  const uint8_t down = assigned.trigger.hid_num_down;
  // Only the two wheel numbers pair up: 250 looks for 252, and 252 for 250.
  if (down != kWheelDown && down != kWheelUp) return std::nullopt;
  const uint8_t partner_number = down == kWheelDown ? kWheelUp : kWheelDown;
  int partner = -1;
  for (int slot = kFirstExtraSlot; slot < config::kSlotCount; ++slot) {
    // With several matches the highest slot wins, because the loop keeps overwriting.
    if (slot != target.slot && target.model->hid_num[slot - kFirstExtraSlot].down == partner_number) partner = slot;
  }
  if (partner < 0) return std::nullopt;
  const config::QxItemListDB* scroll_down = HidItem(catalogue, catalogue.ScrollDownItem);
  const config::QxItemListDB* scroll_up = HidItem(catalogue, catalogue.ScrollUpItem);
  // The partner takes the opposite item: scroll up when the picked item matches the scroll-down
  // definition, scroll down otherwise.
  const bool picked_scroll_down = scroll_down != nullptr && scroll_down->defineIndex == item.defineIndex;
  const config::QxItemListDB* partner_item = picked_scroll_down ? scroll_up : scroll_down;
  if (partner_item == nullptr) return std::nullopt;
  const PX_FUNCTION_DEF* definition = Definition(catalogue, partner_item->defineIndex);
  if (definition == nullptr) return std::nullopt;
  config::BUTTON_SETTING_DEF record{};
  config::CopyToField(config::FieldText(partner_item->name), record.name);
  record.trigger.function = *definition;
  FillTrigger(*target.model, target.model_position, partner, &record.trigger);
  // Both numbers become the partner's down number, replacing the entry's own up number that
  // FillTrigger set.
  record.trigger.hid_num_down = partner_number;
  record.trigger.hid_num_up = partner_number;
  return record;
}

}  // namespace px::program
