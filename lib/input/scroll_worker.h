// The horizontal-scroll worker: scrolls the right window of the foreground program
// sideways, one step per wake-up, with a strategy chosen per application.
#pragma once

#include <atomic>

namespace px::input {

// Adds wheel steps for the worker and wakes it. A wake-up that finds the worker busy
// is lost; the total keeps the amount and only its sign counts at the next one.
void AddPendingScroll(int steps);

// Takes the pending total and scrolls one step in its direction; false when it was 0.
bool ScrollOneStep();

// The worker thread's body: waits for wake-ups until `stop` is set and the wake-up
// event is set.
void RunScrollWorker(const std::atomic<bool>& stop);

}  // namespace px::input
