// The library's worker: one thread, with a message loop and a COM session for its whole
// life, that runs the slow parts of actions (launches, the desktop toggle, brightness,
// display rotation, the zoom with its input-method requests, the double click, the image
// editor) one at a time in the order they were posted. PX_InitLib starts it and
// PX_FreeLib stops it.
#pragma once

#include <cstdint>

#include "actions/action_call.h"

namespace px::actions {

// What a job runs.
enum class JobKind : uint8_t {
  kAction,        // action `code` with `call`
  kEditorAdjust,  // the image editor's values change by `amounts` (hue, saturation, lightness)
  kEditorPanel,   // the image editor's values are read, then the adjustment panel shows
};

// A job for the worker.
struct WorkerJob {
  uint8_t code;
  ActionCall call;
  bool injects;  // the action injects input: later actions wait behind it
  JobKind kind = JobKind::kAction;
  int32_t amounts[3] = {};
};

// Starts the worker; false when it runs already or cannot start.
bool StartWorker();

// Runs what is queued, then ends the worker and waits for its thread to end.
void StopWorker();

// Queues a job without waiting; false when the worker is not running or its queue is
// full.
bool PostToWorker(const WorkerJob& job);

// True while a job that injects input is queued or running.
bool WorkerHoldsInput();

// Returns once the worker has run every job queued so far.
void WaitForWorker();

}  // namespace px::actions
