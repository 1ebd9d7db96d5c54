// Every long-lived thread and window of the library, in one place.
//
//   thread                 owns                                        started by
//   action worker          COM session; runs slow actions in order     Start, 1st
//   scroll worker          horizontal scrolling, woken by an event     Start, 2nd
//   raw-input thread       first enumeration, the hidden raw-input     Start, 3rd (only
//                          window and its timers                       with simple mode)
//   mouse hook thread      the low-level mouse hook                    Start, 4th
//   keyboard hook thread   the low-level keyboard hook                 Start, 5th
//   foreground thread      the foreground event hook                   Start, 6th
//   device workers         one probe, refresh, re-probe or upgrade     on demand, counted;
//                          each; detached, each holding the module     Stop waits for them
//
// Stop runs the list backwards, so a thread that posts to another stops first.
#include "library/library.h"

#include "devices/workers.h"
#include "input/foreground.h"

namespace px::library {

Library::Library(os::Platform& os, os::ThreadPort& threads)
    : action_worker_(os, threads),
      scroll_worker_(threads),
      raw_input_(os, threads),
      mouse_hook_("mouse hook", input::RunMouseHook, os, threads),
      keyboard_hook_("keyboard hook", input::RunKeyboardHook, os, threads),
      foreground_("foreground tracking", input::TrackForeground, os, threads) {}

bool Library::Start() {
  if (action_worker_.Start() && StartInput()) return true;
  Stop();
  return false;
}

bool Library::StartInput() {
  input::ConnectToDevices();
  return scroll_worker_.Start() && raw_input_.Start() && mouse_hook_.Start() && keyboard_hook_.Start() &&
         foreground_.Start();
}

void Library::StopInput() {
  foreground_.Stop();
  keyboard_hook_.Stop();
  mouse_hook_.Stop();
  raw_input_.Stop();
  scroll_worker_.Stop();
}

void Library::Stop() {
  StopInput();
  action_worker_.Stop();
  devices::WaitForWorkers(kDeviceWorkerWaitMs);
}

}  // namespace px::library
