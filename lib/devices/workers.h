// Device worker threads (probes, enumerations, refreshes). They run detached, each on its
// own time line of the clock port, and are counted so that nothing waits for them by
// handle (no limit on how many run at once).
#pragma once

#include <cstdint>
#include <functional>

namespace px::devices {

void StartWorker(std::function<void()> work);

// Workers running now.
int RunningWorkers();
// Waits (real time, at most `timeout_ms`) until no worker runs; true when none does.
bool WaitForWorkers(uint32_t timeout_ms);

}  // namespace px::devices
