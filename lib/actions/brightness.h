#pragma once

#include "core/notices.h"
#include "os/platform.h"

namespace px::actions {

// The brightness after one step of 10 in the direction of `step`'s sign, within 0 to 100.
int NextBrightness(int current, int step);

// One brightness step on the monitor through the thread's COM session; only the sign of
// `step` matters, and 0 or no session does nothing. Once the monitor took the new value
// it is shown as a notice ("60%") when there is a notification window.
void ChangeBrightness(int step, os::ComSession* com, core::NoticeSink* notices);

}  // namespace px::actions
