/*
 * Forwards button and tilt events to the trigger table, passing the callback of a HostCall that
 * lives until the dispatch returns.
 */
#include "input/dispatch.h"

#include "core/host_events.h"
#include "input/trigger_table.h"

namespace px::input {

int DispatchButtonEvent(const TriggerEvent& event) {
  core::HostCall host;
  return Triggers().DispatchButton(event, host.callback());
}

int DispatchTiltEvent(const TriggerEvent& event, int direction) {
  core::HostCall host;
  return Triggers().DispatchTilt(event, direction, host.callback());
}

}  // namespace px::input
