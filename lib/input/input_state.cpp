#include "input/input_state.h"

#include "actions/action_state.h"

namespace px::input {

InputState& Input() {
  static InputState state;
  return state;
}

void ClearActionModes() {
  actions::ActionState& modes = actions::Modes();
  modes.wheel_mode.store(0);
  modes.motion_mode.store(0);
  modes.slowdown_active.store(0);
  modes.auto_scroll_step.store(0);
}

}  // namespace px::input
