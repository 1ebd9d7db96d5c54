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
  const int32_t previous = Modes().auto_scroll_step.exchange(step);
  // Clearing a step that was already 0 posts nothing: the timer repeats only while one is set.
  if (step == 0) {
    if (previous != 0) RestartTimer(0);
    return;
  }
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
