#pragma once

namespace px::actions {

// The brightness after one step of 10 in the direction of `step`'s sign, within 0 to 100.
int NextBrightness(int current, int step);

// One brightness step on the monitor; only the sign of `step` matters and 0 does nothing.
void ChangeBrightness(int step);

}  // namespace px::actions
