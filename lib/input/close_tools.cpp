/*
 * Holds the close steps that tools register, and runs them. px_checkFunctionClose clears the
 * action modes, then calls each registered step in the order it was added. A mutex serializes
 * adding; running reads without it.
 */
#include "input/close_tools.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "input/input_state.h"
#include "pxlib.h"

namespace px::input {
namespace {
std::atomic<CloseStep> g_steps[kMaxCloseSteps];
std::atomic<int> g_step_count{0};
}  // namespace

void AddCloseStep(CloseStep step) {
  static std::mutex adding;
  std::lock_guard<std::mutex> hold(adding);
  const int count = std::min(g_step_count.load(), kMaxCloseSteps);
  for (int i = 0; i < count; ++i) {
    if (g_steps[i].load() == step) return;
  }
  if (count == kMaxCloseSteps) return;
  // The step is stored before the count grows, so a runner that sees the new count also finds the
  // step.
  g_steps[count].store(step);
  g_step_count.store(count + 1);
}

void FadeOutAdjustmentPanel() {
  constexpr uint32_t kFadeAfterMs = 50;
  if (actions::PanelControl* panel = ShowingPanel()) panel->FadeOut(kFadeAfterMs);
}

}  // namespace px::input

extern "C" PXLIB_API void px_checkFunctionClose(void) {
  using namespace px::input;
  ClearActionModes();
  const int count = std::min(g_step_count.load(), kMaxCloseSteps);
  for (int i = 0; i < count; ++i) {
    CloseStep step = g_steps[i].load();
    if (step != nullptr) step();
  }
}
