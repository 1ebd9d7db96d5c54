// The composition root of the library: it owns every long-lived thread and window,
// hands each the ports and sinks it uses, starts them in order (PX_InitLib) and stops
// them in reverse (PX_FreeLib). What lives as long as the loaded module (the settings,
// the trigger table, the model table, the device list and its locks, the device
// workers' count) is not here: hosts use it before PX_InitLib and after PX_FreeLib.
#pragma once

#include "actions/worker.h"
#include "input/input_threads.h"
#include "os/platform.h"
#include "os/threads.h"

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

 private:
  // In the order they start. The notification window and the adjustment panel join
  // here, before the input threads: the root creates them and hands their NoticeSink and
  // PanelControl to the action worker and the input threads that use them.
  actions::Worker action_worker_;         // slow parts of actions, with COM
  input::ScrollWorkerThread scroll_worker_;  // horizontal scrolling
  input::RawInputThread raw_input_;       // first enumeration, then the raw-input window
  input::LoopThread mouse_hook_;          // low-level mouse hook
  input::LoopThread keyboard_hook_;       // low-level keyboard hook
  input::LoopThread foreground_;          // foreground event hook and its 100 ms look
};

}  // namespace px::library
