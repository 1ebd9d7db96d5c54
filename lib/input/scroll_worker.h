// The horizontal-scroll worker: scrolls the right window of the foreground program
// sideways, one step per wake-up, with a strategy chosen per application.
#pragma once

#include <atomic>

namespace px::input {

// Takes the pending total and scrolls one step in its direction; false when it was 0.
bool ScrollOneStep();

// The worker thread's body: waits for wake-ups until `stop` is set and the wake-up
// event is set.
void RunScrollWorker(const std::atomic<bool>& stop);

}  // namespace px::input
