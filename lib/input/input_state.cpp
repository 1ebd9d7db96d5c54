#include "input/input_state.h"

#include "actions/action_state.h"
#include "actions/auto_scroll.h"
#include "core/settings.h"

namespace px::input {

InputState& Input() {
  static InputState state;
  return state;
}

actions::PanelControl* ShowingPanel() {
  actions::PanelControl* panel = actions::Panel();
  return panel != nullptr && panel->Showing() ? panel : nullptr;
}

int32_t HoveredPanelSegment() {
  actions::PanelControl* panel = ShowingPanel();
  return panel == nullptr ? kNoSegment : panel->HoveredSegment();
}

void ClearActionModes() {
  actions::ActionState& modes = actions::Modes();
  modes.wheel_mode.store(0);
  modes.motion_mode.store(0);
  modes.slowdown_active.store(0);
  actions::StartAutoScroll(0);
}

uint8_t ChangeModifiers(std::atomic<uint8_t>& state, const ModifierKey (&keys)[kModifierKeys], uint32_t code,
                        bool down) {
  uint8_t bit = 0;
  for (const ModifierKey& key : keys) {
    if (key.code == code) bit = key.bit;
  }
  const uint8_t modifiers = down ? (state.load() | bit) : (state.load() & ~bit);
  state.store(modifiers);
  return modifiers;
}

bool HoldSlowDownFor(uint8_t modifiers) {
  const uint32_t combination = core::Settings().slowdown_modifier.load();
  if (combination == 0 || combination != MergedModifiers(modifiers)) return false;
  actions::ActionState& modes = actions::Modes();
  if (modes.slowdown_active.load() == 0) {
    modes.slowdown_remainder_x.store(0);
    modes.slowdown_remainder_y.store(0);
  }
  modes.slowdown_divisor.store(core::Settings().slowdown_divisor.load());
  modes.slowdown_active.store(1);
  return true;
}

}  // namespace px::input
