// Every long-lived thread and window of the library, in one place.
//
//   thread                 owns                                        started by
//   notification window    the notice label, its fade timer            on the first notice,
//                                                                      from Start on
//   adjustment panel       the panel window, its fade timer            on first use, from
//                                                                      Start on
//   ring menu              the ring window, its dwell timer, the       on first use (code
//                          picker menu while it is open                34), from Start on
//   screen tools           a thread per tool window (highlighter,      reachable from
//                          laser dot, shields, shades, lens, snap)     Start; each made on
//                                                                      first use
//   capture editor         its message-only helper window; the editor  Start, after the
//                          and its toolbar while open, the caret timer panel
//   clipboard history      the history's window (clipboard listener    Start, with the
//                          and popup); while the popup shows, a small   windows
//                          thread holding its tool hooks
//   translator popup       the popup and its three timers; each        on first use (action
//                          capture on a detached thread                 22 or a message)
//   action worker          COM session; runs slow actions in order     Start, 3rd
//   scroll worker          horizontal scrolling, woken by an event     Start, 4th
//   raw-input thread       first enumeration, the hidden raw-input     Start, 5th (only
//                          window and its timers                       with simple mode)
//   mouse hook thread      the low-level mouse hook                    Start, 6th
//   keyboard hook thread   the low-level keyboard hook                 Start, 7th
//   foreground thread      the foreground event hook                   Start, 8th
//   device workers         one probe, refresh, re-probe or upgrade     on demand, counted;
//                          each; detached, each holding the module     Stop waits for them
//
// Stop runs the list backwards, so a thread that posts to another stops first.
#include "library/library.h"

#include "actions/action_state.h"
#include "actions/ring_control.h"
#include "actions/capture_editor_control.h"
#include "devices/workers.h"
#include "input/close_tools.h"
#include "input/foreground.h"
#include "ring/app_catalogue.h"

namespace px::library {

Library::Library(os::Platform& os, os::ThreadPort& threads)
    : notices_(os, threads),
      panel_(os, threads),
      ring_events_(os, threads),
      ring_picker_(ring::Ring(), ring::Catalogue(), os::PopupMenus(), os::AppSources(), ring_events_),
      ring_(os, threads, ring::Ring(), ring_events_),
      screen_tools_(os, threads),
      capture_editor_(os, threads),
      clipboard_history_(os, threads),
      translator_(os, threads),
      action_worker_(os, threads),
      scroll_worker_(threads),
      raw_input_(os, threads),
      mouse_hook_("mouse hook", input::RunMouseHook, os, threads),
      keyboard_hook_("keyboard hook", input::RunKeyboardHook, os, threads),
      foreground_("foreground tracking", input::TrackForeground, os, threads) {
  ring_.SetPicker(&ring_picker_);
}

bool Library::Start() {
  if (StartWindows() && action_worker_.Start() && StartInput()) return true;
  Stop();
  return false;
}

bool Library::StartWindows() {
  if (!capture_editor_.Start() || !clipboard_history_.Start()) return false;
  // Shown only on demand: their threads start at first use.
  notices_.StartOnDemand();
  panel_.StartOnDemand();
  ring_.StartOnDemand();
  translator_.StartOnDemand();
  actions::SetNoticeSink(&notices_);
  actions::SetPanelControl(&panel_);
  actions::SetRingControl(&ring_);
  input::AddCloseStep(actions::HideShowingRing);  // the ring closes first
  screen_tools_.Start(&notices_);
  tools::presentation::SetActiveScreenTools(&screen_tools_);
  input::AddCloseStep(tools::presentation::CloseActiveScreenTools);
  capture_editor_.SetNotices(&notices_);
  actions::SetCaptureEditor(&capture_editor_);
  actions::SetClipboardHistory(&clipboard_history_);
  actions::SetTranslator(&translator_);
  input::AddCloseStep(input::FadeOutAdjustmentPanel);
  return true;
}

void Library::StopWindows() {
  actions::SetTranslator(nullptr);
  actions::SetClipboardHistory(nullptr);
  translator_.Stop();
  clipboard_history_.Stop();
  actions::SetRingControl(nullptr);
  tools::presentation::SetActiveScreenTools(nullptr);
  screen_tools_.Stop();
  actions::SetCaptureEditor(nullptr);
  capture_editor_.Stop();
  capture_editor_.SetNotices(nullptr);
  actions::SetPanelControl(nullptr);
  actions::SetNoticeSink(nullptr);
  ring_.Stop();
  ring::Catalogue().Reset();  // built again for the next ring window: programs installed meanwhile join
  panel_.Stop();
  notices_.Stop();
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
  StopWindows();
  devices::WaitForWorkers(kDeviceWorkerWaitMs);
}

}  // namespace px::library
