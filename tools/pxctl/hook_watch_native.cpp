// The native build: the simulated platform has no system-wide hooks for a host to
// install, and the library exports no view of the input it records, so nothing runs.
#include "hook_watch.h"

void StartHookWatch() {}

void StopHookWatch() {}
