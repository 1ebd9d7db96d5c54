#include "actions/panel/panel_action.h"

#include "actions/action_state.h"
#include "actions/image_editor.h"
#include "actions/launch.h"
#include "actions/worker.h"

namespace px::actions {
namespace {

// A click without moving hides the panel at the next press; a hold that moved, at release.
constexpr uint32_t kFadeAfterClickMs = 50;
constexpr uint32_t kFadeAfterMoveMs = 100;
constexpr uint8_t kBrightnessUp = 25;
constexpr uint8_t kBrightnessDown = 26;
constexpr uint8_t kAdjustmentPanel = 27;

WorkerJob Job(uint8_t code, JobKind kind) {
  return WorkerJob{code, CopyCall(nullptr, 0, 1, nullptr), false, kind, {}};
}

}  // namespace

void RunPanelAction(const ActionCall& call, os::ComSession* com) {
  PanelControl* panel = Panel();
  if (panel == nullptr) return;
  if (!call.pressed) {
    // A panel whose showing is still on its way stays: the button was let go unmoved.
    if (panel->Showing() && !panel->JustShown()) panel->FadeOut(kFadeAfterMoveMs);
    return;
  }
  if (panel->Showing()) {
    if (panel->JustShown()) panel->FadeOut(kFadeAfterClickMs);
    return;
  }
  const bool editor_mode = call.p[0] == 1 && IsPhotoshopForeground();
  Modes().image_editor_mode.store(editor_mode ? 1 : 0);
  if (!editor_mode) return panel->Show(false);
  if (com != nullptr) return ShowEditorPanel(com);
  // The editor may take its time to answer: the worker asks it and shows the panel. When
  // the worker cannot take that, the panel shows the values it last had.
  if (!PostToWorker(Job(kAdjustmentPanel, JobKind::kEditorPanel))) panel->Show(true);
}

void ShowEditorPanel(os::ComSession* com) {
  ImageEditor().EditorReadValues(com);
  if (PanelControl* panel = Panel()) panel->Show(true);
}

void PostBrightnessStep(int step) {
  if (step != 0) PostToWorker(Job(step > 0 ? kBrightnessUp : kBrightnessDown, JobKind::kAction));
}

void PostEditorAdjust(int hue, int saturation, int lightness) {
  WorkerJob job = Job(kAdjustmentPanel, JobKind::kEditorAdjust);
  job.amounts[0] = hue;
  job.amounts[1] = saturation;
  job.amounts[2] = lightness;
  PostToWorker(job);
}

}  // namespace px::actions
