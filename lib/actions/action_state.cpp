#include "actions/action_state.h"

#include "core/library.h"

namespace px::actions {

ActionState& Modes() {
  static ActionState state;
  return state;
}

void AddPendingScroll(int32_t steps) {
  Modes().pending_scroll.fetch_add(steps);
  core::WakeScrollThread();
}

}  // namespace px::actions
