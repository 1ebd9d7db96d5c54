// Auto-scroll (action codes 28 and 29): while the button is held the foreground program
// scrolls sideways one step at once, again after 512 ms and then every 64 ms. The
// repeats come from a timer of the raw-input window, which the input layer lends here.
#pragma once

#include <cstdint>

namespace px::actions {

constexpr uint32_t kAutoScrollFirstRepeatMs = 512;
constexpr uint32_t kAutoScrollRepeatMs = 64;

// Restarts the repeat timer to fall due after `delay_ms`, or stops it for 0. Called from
// any thread; it must never wait.
using AutoScrollTimer = void (*)(uint32_t delay_ms);
// None by default: the first step is taken, with no repeats.
void SetAutoScrollTimer(AutoScrollTimer timer);

// Press (step -1 or +1) and release (step 0): stores the step; a non-zero step is taken
// at once and the timer starts with the first repeat delay, 0 stops the timer.
void StartAutoScroll(int32_t step);

// The timer fell due and was stopped: takes the step again while it is set. True when
// the timer is to run again, after kAutoScrollRepeatMs.
bool RepeatAutoScroll();

}  // namespace px::actions
