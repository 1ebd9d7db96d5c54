// The adjustment panel's action (code 27), and the work that it and the wheel over the
// panel's segments hand to the library's worker: the input paths only post it.
#pragma once

#include "actions/action_call.h"
#include "os/platform.h"

namespace px::actions {

// Code 27 on this thread. `com` is the thread's COM session: with one, the image
// editor's values are read here; without one, the worker reads them.
void RunPanelAction(const ActionCall& call, os::ComSession* com);

// Reads the image editor's values, then shows the panel in image-editor mode (a worker job).
void ShowEditorPanel(os::ComSession* com);

// One brightness step, or a change of the image editor's values, posted to the worker
// without waiting. What the worker cannot take (queue full, not running) is dropped.
void PostBrightnessStep(int step);
void PostEditorAdjust(int hue, int saturation, int lightness);

}  // namespace px::actions
