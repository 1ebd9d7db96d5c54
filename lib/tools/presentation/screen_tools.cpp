/*
 * Coordinates the presentation tools. Each toggle runs under the recursive lock_ and does nothing
 * once running_ is false. It hides what ToolsHiddenBy names, then shows its tool, confining the
 * cursor to the monitor for the highlighter and the snap. The laser pen's hold timer chooses
 * between the laser pen and the spotlight: HoldPress arms it, Held shows the laser pen when it
 * expires, and Released shows the spotlight when the laser pen never showed. g_active hands the
 * current instance to the mouse hook and to global callers.
 */
#include "tools/presentation/screen_tools.h"

#include <algorithm>

#include "input/input_state.h"
#include "os/tool_system.h"

namespace px::tools::presentation {
namespace {

// Atomic because the mouse hook's thread reads it.
std::atomic<ScreenTools*> g_active{nullptr};

void ReleaseCursor() { os::ToolSystem().ConfineCursor(nullptr); }

// On the mouse hook's thread: only stores the radius.
void SpotlightWheel(int wheel) {
  // With no active tools the wheel turn is dropped.
  if (ScreenTools* tools = g_active.load()) tools->spotlight().Wheel(wheel);
}

}  // namespace

void SetActiveScreenTools(ScreenTools* tools) { g_active.store(tools); }

ScreenTools* ActiveScreenTools() { return g_active.load(); }

void CloseActiveScreenTools() {
  if (ScreenTools* tools = g_active.load()) tools->CloseAll();
}

ScreenTools::ScreenTools(os::Platform& os, os::ThreadPort& threads)
    : os_(os),
      highlighter_(os, threads),
      shields_(os, threads, this),
      laser_(os, threads, [this] { Held(); }, [this](int click_through) { Released(click_through); }),
      spotlight_(os, threads),
      magnifier_(os, threads),
      snap_(os, threads) {}

void ScreenTools::Start(core::NoticeSink* notices) {
  // Recursive because calls nest under it: Released holds it while ToggleSpotlight takes it again
  // on the same thread.
  std::lock_guard<std::recursive_mutex> hold(lock_);
  snap_.SetNotices(notices);
  running_.store(true);
  input::Input().spotlight_wheel.store(&SpotlightWheel);
}

// The laser pen's thread goes first: its hold timer calls back into the tools.
void ScreenTools::Stop() {
  {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // Cleared under the lock, so any toggle that starts after this block shows nothing. The
    // threads are then stopped outside the lock, because the laser pen's callbacks take lock_ on
    // its thread.
    running_.store(false);
  }
  laser_.Stop();
  highlighter_.Stop();
  shields_.Stop();
  spotlight_.Stop();
  magnifier_.Stop();
  snap_.Stop();
  input::Input().spotlight_on.store(false);
  snap_.SetNotices(nullptr);
}

bool ScreenTools::CursorMonitor(os::Monitor* monitor) {
  os::Point cursor;
  os_.desktop->CursorPos(&cursor);
  return os_.windows->MonitorNear(cursor, monitor);
}

// The first three monitors; a fourth and more get no shade and no shield.
std::vector<os::Rect> ScreenTools::Monitors() {
  std::vector<os::Rect> areas;
  for (const os::Monitor& monitor : os_.windows->Monitors()) {
    // Monitors past the third are dropped, in the order the system lists them.
    if (areas.size() == kMaxToolMonitors) break;
    areas.push_back(monitor.area);
  }
  return areas;
}

void ScreenTools::ToggleHighlight(int hide_only) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  // A hide request does nothing while the window was never made, so hiding never creates it.
  if (!running_.load() || (hide_only != 0 && !highlighter_.Created())) return;
  // hide_only 1 always hides; any other nonzero value toggles like 0 once the window exists.
  if (highlighter_.Shown() || hide_only == 1) return HideHighlighter();
  os::Monitor monitor;
  if (!CursorMonitor(&monitor)) return;
  HideFor(Tool::kHighlighter);
  // The cursor is confined only when the show was posted.
  if (highlighter_.Show(monitor.area)) os::ToolSystem().ConfineCursor(&monitor.area);
}

void ScreenTools::ToggleLaserPen(int colour_mode, int show) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!running_.load()) return;
  shields_.Create();
  if (!laser_.Create()) return;
  // show 0 hides; otherwise the pen shows once, with the shields over every tool monitor.
  if (show == 0) return HideLaserPen();
  if (laser_.Shown()) return;
  laser_.Show(colour_mode);
  shields_.Show(Monitors());
}

void ScreenTools::ToggleSpotlight(int click_through, int hide_only) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!running_.load()) return;
  shields_.Create();
  spotlight_.Create();
  if (spotlight_.Shown() || hide_only == 1) return HideSpotlight();
  os::Monitor monitor;
  if (!CursorMonitor(&monitor)) return;
  HideFor(Tool::kSpotlight);
  input::Input().spotlight_on.store(true);
  const std::vector<os::Rect> monitors = Monitors();
  spotlight_.Show(monitors, monitor.area.height());
  // Without click-through the shields over the shades take every click.
  if (click_through == 0) shields_.Show(monitors);
}

void ScreenTools::ToggleMagnifier(int hide_only) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!running_.load() || (hide_only != 0 && !magnifier_.Created())) return;
  if (magnifier_.Shown() || hide_only == 1) return magnifier_.Hide();
  HideFor(Tool::kMagnifier);
  magnifier_.Show();
}

void ScreenTools::ToggleSnap(int mode, int hide_only, int notify_on_copy) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!running_.load() || (hide_only != 0 && !snap_.Created())) return;
  if (snap_.Shown() || hide_only == 1) return HideSnap();
  os::Monitor monitor;
  if (!CursorMonitor(&monitor)) return;
  HideFor(Tool::kSnap);
  // Mode 0 is free hand; any other value is rectangle.
  const snap::SnapMode snap_mode = mode == 0 ? snap::SnapMode::kFreeHand : snap::SnapMode::kRectangle;
  if (snap_.Show(monitor, snap_mode, notify_on_copy)) os::ToolSystem().ConfineCursor(&monitor.area);
}

void ScreenTools::SaveSnap(int capture) {
  if (running_.load()) snap_.Save(capture != 0);
}

void ScreenTools::HoldPress() {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!running_.load()) return;
  shields_.Create();
  if (!laser_.Create()) return;
  // A press while the spotlight shows only disarms; the release then finds no laser pen and
  // toggles the spotlight off.
  if (spotlight_.Shown()) return laser_.DisarmHold();
  // Both tools hide before arming, so the expiry or the release starts from neither showing.
  HideLaserPen();
  spotlight_.Create();
  HideSpotlight();
  laser_.ArmHold();
}

void ScreenTools::HoldRelease(int click_through) {
  if (running_.load()) laser_.Release(click_through);
}

// On the laser pen's thread.
void ScreenTools::Held() { ToggleLaserPen(0, 1); }

void ScreenTools::Released(int click_through) {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!running_.load()) return;
  // A release after the hold showed the pen hides it; a short press shows the spotlight instead.
  if (laser_.Shown()) return HideLaserPen();
  HideLaserPen();
  ToggleSpotlight(click_through, 0);
}

void ScreenTools::CloseAll() {
  if (!running_.load()) return;
  if (highlighter_.Shown()) HideHighlighter();
  if (spotlight_.Shown()) HideSpotlight();
  if (magnifier_.Shown()) magnifier_.Hide();
  if (snap_.Shown()) HideSnap();
}

// Any non-wheel event caught by a shield moves the dot to the cursor.
void ScreenTools::PointerMoved(os::Point) { laser_.Follow(); }

void ScreenTools::WheelTurned(int wheel) { spotlight_.Wheel(wheel); }

void ScreenTools::HideFor(Tool shown) {
  const uint32_t hidden = ToolsHiddenBy(shown);
  // Checks Created rather than Shown, so the hide, shields included, is posted even when shown_ is
  // already false.
  if ((hidden & Bit(Tool::kLaserPen)) != 0 && laser_.Created()) HideLaserPen();
  if ((hidden & Bit(Tool::kSpotlight)) != 0 && spotlight_.Shown()) HideSpotlight();
  if ((hidden & Bit(Tool::kHighlighter)) != 0 && highlighter_.Shown()) HideHighlighter();
  if ((hidden & Bit(Tool::kMagnifier)) != 0 && magnifier_.Shown()) magnifier_.Hide();
  if ((hidden & Bit(Tool::kSnap)) != 0 && snap_.Shown()) HideSnap();
}

// The cursor is let go only by the tool that holds it.
void ScreenTools::HideHighlighter() {
  // Only a shown highlighter lets go, so hiding a hidden one leaves a cursor confined by the snap
  // alone.
  if (highlighter_.Shown()) ReleaseCursor();
  highlighter_.Hide();
}

void ScreenTools::HideLaserPen() {
  laser_.Hide();
  shields_.Hide();
}

void ScreenTools::HideSpotlight() {
  spotlight_.Hide();
  shields_.Hide();
  // Clears the flag that the spotlight's wheel handling reads.
  input::Input().spotlight_on.store(false);
}

void ScreenTools::HideSnap() {
  if (snap_.Shown()) ReleaseCursor();
  snap_.Hide();
}

}  // namespace px::tools::presentation
