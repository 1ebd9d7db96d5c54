// The composition root of the library: it owns every long-lived thread and window,
// hands each the ports and sinks it uses, starts them in order (PX_InitLib) and stops
// them in reverse (PX_FreeLib). What lives as long as the loaded module (the settings,
// the trigger table, the model table, the device list and its locks, the device
// workers' count) is not here: hosts use it before PX_InitLib and after PX_FreeLib.
#pragma once

#include "actions/panel/adjustment_panel.h"
#include "actions/worker.h"
#include "clipboard/clipboard_history.h"
#include "core/notices.h"
#include "input/input_threads.h"
#include "os/platform.h"
#include "os/threads.h"
#include "ring/ring_events.h"
#include "ring/ring_picker.h"
#include "ring/ring_window.h"
#include "tools/editor/capture_editor.h"
#include "tools/notices/notifier.h"
#include "tools/presentation/screen_tools.h"
#include "translate/translator_popup.h"

namespace px::library {

// How long PX_FreeLib waits for device workers (probes, refreshes, upgrades) still
// running. Each holds the module, so one that outlives the wait is safe.
constexpr uint32_t kDeviceWorkerWaitMs = 10000;

class Library {
 public:
  Library(os::Platform& os, os::ThreadPort& threads);
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Starts every part in order. False when a thread could not be made: then every part
  // is stopped again.
  bool Start();
  // Stops every part in reverse order, then waits (bounded) for the device workers.
  // Harmless when nothing runs.
  void Stop();
  // The input threads alone, in the same order (PX_Stop stops them; tests of the input
  // paths run them beside a worker of their own).
  bool StartInput();
  void StopInput();

  // The notification window, for px_notifyMessage.
  core::NoticeSink& notices() { return notices_; }
  // The screen tools, for tests (the exports reach them through ActiveScreenTools).
  tools::presentation::ScreenTools& screen_tools() { return screen_tools_; }
  // The translator popup, for px_translatorMessage.
  translate::TranslatorPopup& translator() { return translator_; }

 private:
  // The windows that actions and the input paths use, and what they are handed as.
  bool StartWindows();
  void StopWindows();

  // In the order they start. The windows come first: the action worker and the input
  // threads use them until they have stopped.
  tools::Notifier notices_;                   // notification label
  actions::panel::AdjustmentPanel panel_;     // adjustment panel
  ring::RingHandler ring_events_;             // what the ring's events do
  ring::RingPicker ring_picker_;              // the ring's right-click picker
  ring::RingWindow ring_;                     // ring menu
  tools::presentation::ScreenTools screen_tools_;  // highlighter, laser pen, spotlight, magnifier, snap
  ScreenCapturer::CaptureEditor capture_editor_;  // capture editor: its helper thread and windows
  clipboard::ClipboardHistory clipboard_history_;  // clipboard capture and its popup
  translate::TranslatorPopup translator_;          // translator popup; captures on threads of their own
  actions::Worker action_worker_;         // slow parts of actions, with COM
  input::ScrollWorkerThread scroll_worker_;  // horizontal scrolling
  input::RawInputThread raw_input_;       // first enumeration, then the raw-input window
  input::LoopThread mouse_hook_;          // low-level mouse hook
  input::LoopThread keyboard_hook_;       // low-level keyboard hook
  input::LoopThread foreground_;          // foreground event hook and its 100 ms look
};

// The library of this process: started by PX_InitLib, stopped by PX_FreeLib, never
// destroyed (a host may end without PX_FreeLib while its threads run).
Library& TheLibrary();

}  // namespace px::library
