// Device worker threads (probes, enumerations, refreshes, re-probes, upgrades). They run
// detached, each on its own time line of the clock port and each holding the library's
// module until it ends (a host may unload the library meanwhile), and are counted so
// that nothing waits for them by handle: PX_FreeLib waits for the count, with a bound.
#pragma once

#include <cstdint>
#include <functional>

namespace px::devices {

// False when no thread could be made: then `work` does not run.
bool StartWorker(std::function<void()> work);

// Workers running now.
int RunningWorkers();
// Waits (real time, at most `timeout_ms`) until no worker runs; true when none does.
bool WaitForWorkers(uint32_t timeout_ms);

}  // namespace px::devices
