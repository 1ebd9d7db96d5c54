// The host callback: the library's one way of talking back to its host.
#pragma once

#include "pxlib.h"

namespace px::core {

void SetHostCallback(PX_HOST_CALLBACK callback);
bool HasHostCallback();

// Calls the host on this thread; false when no callback is set (the event is skipped).
bool RaiseHostEvent(const HostEvent& event);

}  // namespace px::core
