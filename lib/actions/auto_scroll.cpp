#include "actions/auto_scroll.h"

#include <atomic>

#include "actions/action_state.h"

namespace px::actions {
namespace {

std::atomic<AutoScrollTimer> g_timer{nullptr};

void RestartTimer(uint32_t delay_ms) {
  if (AutoScrollTimer timer = g_timer.load()) timer(delay_ms);
}

}  // namespace

void SetAutoScrollTimer(AutoScrollTimer timer) { g_timer.store(timer); }

void StartAutoScroll(int32_t step) {
  Modes().auto_scroll_step.store(step);
  if (step == 0) return RestartTimer(0);
  AddPendingScroll(step);
  RestartTimer(kAutoScrollFirstRepeatMs);
}

bool RepeatAutoScroll() {
  const int32_t step = Modes().auto_scroll_step.load();
  if (step == 0) return false;
  AddPendingScroll(step);
  return true;
}

}  // namespace px::actions
