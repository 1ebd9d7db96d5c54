// The action executor below PX_ExecuteAction.
#pragma once

#include <cstdint>

#include "actions/action_call.h"
#include "actions/worker.h"
#include "os/platform.h"

namespace px::actions {

// Runs every part of action `code` on this thread; `com` is the thread's COM session
// (null when the thread has none: the parts that need COM then do nothing).
void RunAction(uint8_t code, const ActionCall& call, os::ComSession* com);

// Runs one job of the worker with the worker's COM session.
void RunJob(const WorkerJob& job, os::ComSession* com);

}  // namespace px::actions
