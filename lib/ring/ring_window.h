// The ring menu's window ("GlassWindow"): a layered, top-most window of its own thread
// that covers the monitor under the cursor while the ring is open. Other threads (the
// action path on the raw-input thread, the hooks, the host) only post requests; the
// ring's thread alone shows, hides, paints and sets the timers, and reports the ring's
// events to the library's ring handler.
#pragma once

#include <atomic>

#include "actions/ring_control.h"
#include "core/window_thread.h"
#include "os/threads.h"
#include "os/window.h"
#include "ring/ring_events.h"
#include "ring/ring_menu.h"
#include "ring/ring_model.h"
#include "ring/ring_painter.h"

namespace px::ring {

// What opens the picker on a right click; the ring's thread calls it, and it returns
// once the picker has closed.
class PickerOpener {
 public:
  virtual ~PickerOpener() = default;
  // Lets the user choose for ring slot `slot` (1 to 9) with the picker at `screen`,
  // sized for a ring of `ring_size`.
  virtual void OpenPicker(int slot, os::Point screen, int ring_size) = 0;
};

class RingWindow : public actions::RingControl, private os::WindowHandler {
 public:
  RingWindow(os::Platform& os, os::ThreadPort& threads, RingMenu& menu, RingEventSink& events);
  ~RingWindow() override { Stop(); }
  RingWindow(const RingWindow&) = delete;
  RingWindow& operator=(const RingWindow&) = delete;

  // Starts the ring's thread and waits (bounded) until its hidden window exists (variant
  // 1 selected); true when it runs already, false when the thread or window failed.
  bool Start();
  // The ring's thread starts when the ring is first asked for (SelectVariant or Show),
  // with its window as Start makes it.
  void StartOnDemand();
  // Ends the thread, which destroys the window; nothing starts on demand after it.
  void Stop();
  // The picker that a right click on a ring slot opens; none until one is set. Set it
  // before Start.
  void SetPicker(PickerOpener* picker) { picker_ = picker; }

  // Any thread.
  bool Showing() override { return showing_.load(); }
  void SelectVariant(int variant) override;
  void Show(int show_mode) override;
  void Hide() override;
  void Redraw() override;

 private:
  enum Request : uint32_t { kShow = 1, kHide = 2, kVariant = 3, kRedraw = 4, kStep = kStepRequest };

  // The ring's thread, before its window and after its loop.
  void Begin();
  void Ended();
  static os::WindowOptions Options();
  bool Post(uint32_t code, intptr_t value = 0);

  // The ring's thread.
  void OnTimer(uint32_t timer) override;
  void OnRequest(const os::WindowRequest& request) override;
  void OnPaint() override;
  void OnPointer(const os::PointerEvent& event) override;
  void ShowAtCursor(int show_mode);
  void LeftDown(os::Point screen);
  void RightDown(os::Point screen);
  // Takes the cursor as if it had moved: the hovered slot follows.
  void RefreshHover();
  void Apply(const Effects& effects);
  void Report(int event, int slot);
  void Present();
  os::Point InWindow(os::Point screen) const { return {screen.x - area_.left, screen.y - area_.top}; }

  os::Platform& os_;
  RingMenu& menu_;
  RingEventSink& events_;
  PickerOpener* picker_ = nullptr;
  core::WindowThread thread_;
  std::atomic<bool> showing_{false};

  // The ring's thread only.
  RingModel model_;
  os::Rect area_;
  os::PixelImage ring_picture_;
  os::PixelImage frame_;
};

}  // namespace px::ring
