#include "actions/action_state.h"

namespace px::actions {

ActionState& Modes() {
  static ActionState state;
  return state;
}

}  // namespace px::actions
