// The dispatcher that the raw-input paths call with button and tilt events.
#pragma once

#include "input/trigger_event.h"

namespace px::input {

// 1 when a trigger took the event; 0 when none matched or no host is registered.
int DispatchButtonEvent(const TriggerEvent& event);
// `direction` -1 (left) or +1 (right). 0 when no tilt trigger took it, also when the
// matching trigger leaves the event to the caller's own horizontal scrolling (255).
int DispatchTiltEvent(const TriggerEvent& event, int direction);

}  // namespace px::input
