#include "input/close_tools.h"

#include <algorithm>
#include <atomic>

#include "input/input_state.h"
#include "pxlib.h"

namespace px::input {
namespace {
std::atomic<CloseStep> g_steps[kMaxCloseSteps];
std::atomic<int> g_step_count{0};
}  // namespace

void AddCloseStep(CloseStep step) {
  const int index = g_step_count.fetch_add(1);
  if (index < kMaxCloseSteps) g_steps[index].store(step);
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
