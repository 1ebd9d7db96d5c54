// The window port of the simulated platform. Each window keeps what it shows (area,
// opacity, picture, every frame with its time) for tests to read. Its timers run on the
// simulated clock only as far as RunTimersFor advances it, each handled on the window's
// own thread before time goes on. Calls that belong to the owner thread and come from
// another are refused and recorded as violations, which tests check: Wine does not
// check them and Windows does only for timers.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "os/sim/sim_canvas.h"
#include "os/sim/sim_window_loop.h"
#include "os/window.h"

namespace px::sim {

// One picture handed to a window, and when.
struct LayeredFrame {
  uint64_t time_ms = 0;
  os::Rect area;
  uint8_t alpha = 0;
};

struct SimWindowState {
  os::WindowOptions options;
  bool exists = false;
  bool visible = false;
  os::Rect area;
  uint8_t alpha = 0;
  os::PixelImage picture;  // the last one handed over
  std::vector<LayeredFrame> frames;
  // Opaque windows: the picture shown and each part put on the screen since.
  const os::PixelImage* shown_picture = nullptr;
  std::vector<os::Rect> picture_updates;
  os::CursorShape cursor_shape = os::CursorShape::kArrow;
  const os::CursorImage* cursor_image = nullptr;
};

// A cursor made of a picture, kept as it was given, or loaded from a cursor resource.
struct SimCursorImage : os::CursorImage {
  os::PixelImage picture;
  os::Point hotspot;
  uint32_t resource = 0;  // loaded: the resource and its size
  int size = 0;
};

class SimLayerWindow;
struct SimWindowMessage;

class SimWindows : public os::WindowPort {
 public:
  std::unique_ptr<os::Window> CreateOwnedWindow(const os::WindowOptions& options, os::WindowHandler* handler) override;
  os::WindowId WindowOfRole(os::WindowRole role) override;
  std::vector<os::Monitor> Monitors() override;
  bool MonitorNear(os::Point point, os::Monitor* monitor) override;
  os::Rect VirtualScreen() override;
  // A recording canvas; the calls of the last one destroyed are kept (LastPaint).
  std::unique_ptr<os::Canvas> CanvasOn(os::PixelImage& picture) override;
  // Copies from the screen picture (SetScreen); what lies outside it reads opaque black.
  bool CaptureScreen(const os::Rect& area, os::PixelImage* picture) override;
  std::unique_ptr<os::CursorImage> MakeCursor(const os::PixelImage& picture, os::Point hotspot) override;
  // Every resource but 0 loads.
  std::unique_ptr<os::CursorImage> LoadResourceCursor(os::ModuleId module, uint32_t resource, int size) override;
  // A recording canvas, like CanvasOn.
  std::unique_ptr<os::Canvas> CanvasOnPart(os::PixelImage& picture, const os::Rect& clip) override;

  // What the simulated screen shows, its top-left pixel at `origin`.
  void SetScreen(const os::PixelImage& picture, os::Point origin);
  // Hands input to the window's handler on its own thread and waits until it was
  // handled; false when the window does not run or does not take that input (a pointer
  // event needs catches_mouse, keys and characters need takes_keyboard).
  bool SendPointer(os::WindowId window, const os::PointerEvent& event);
  bool SendKey(os::WindowId window, const os::KeyEvent& event);
  bool SendCharacter(os::WindowId window, char16_t unit);
  bool SendCaptureLost(os::WindowId window);
  // Tells every window that listens to the clipboard that it changed, without waiting
  // (the simulated clipboard calls it after each change).
  void ClipboardChanged();

  SimWindowState State(os::WindowId window);
  // Waits (for at most `timeout_ms` of real time) until a window of `role` exists.
  bool WaitForRole(os::WindowRole role, uint32_t timeout_ms);
  // Waits (for at most `timeout_ms` of real time) until `count` windows of `role` run
  // their loops: what their threads posted to them before is queued by then.
  bool WaitForLoops(os::WindowRole role, size_t count, uint32_t timeout_ms);
  // Waits until every window whose loop runs or is about to run (from its creation until
  // its loop ends) has handled everything queued for it.
  void Settle();
  // Advances the simulated clock by `ms`, after settling: each timer that falls due on
  // the way fires on its window's thread, and time goes on once it was handled.
  void RunTimersFor(uint32_t ms);
  // The timers set now on `window`.
  std::vector<uint32_t> Timers(os::WindowId window);
  // Owner-thread calls made from another thread, one line each, since the last call.
  std::vector<std::string> TakeViolations();
  std::vector<CanvasCall> LastPaint();
  // Forgets violations, paintings and the states of windows that no longer exist.
  void Reset();

 private:
  friend class SimLayerWindow;
  friend class SimPaintCanvas;
  bool AllIdleLocked();
  // Queues a message for `window` and waits until it was handled; false when the window
  // stopped running first.
  bool SendLocked(std::unique_lock<std::mutex>& hold, SimLayerWindow* window, const SimWindowMessage& message);
  bool SendInput(os::WindowId window, const SimWindowMessage& message);

  std::mutex lock_;
  std::condition_variable changed_;
  std::map<os::WindowId, SimWindowState> states_;
  std::map<os::WindowId, SimLayerWindow*> running_;
  std::map<std::pair<os::WindowId, uint32_t>, SimTimer> timers_;
  std::vector<std::string> violations_;
  std::vector<CanvasCall> last_paint_;
  os::PixelImage screen_;
  os::Point screen_origin_;
  os::WindowId next_id_ = 0x5000;
};

}  // namespace px::sim
