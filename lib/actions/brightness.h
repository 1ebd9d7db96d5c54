#pragma once

#include "os/platform.h"

namespace px::actions {

// The brightness after one step of 10 in the direction of `step`'s sign, within 0 to 100.
int NextBrightness(int current, int step);

// One brightness step on the monitor through the thread's COM session; only the sign of
// `step` matters, and 0 or no session does nothing.
void ChangeBrightness(int step, os::ComSession* com);

}  // namespace px::actions
