// The screen tools together: highlighter, laser pen, spotlight, magnifier and region
// snap, with the rules between them (one of highlighter, spotlight, magnifier and snap
// shows at a time, each hides the laser pen; highlighter and snap keep the cursor on
// their monitor). Toggles come from any thread and only post to the tools' own threads;
// each tool's windows are made on its first use and end with Stop (PX_FreeLib).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/notices.h"
#include "os/threads.h"
#include "os/window.h"
#include "tools/presentation/exclusivity.h"
#include "tools/presentation/highlighter.h"
#include "tools/presentation/input_shields.h"
#include "tools/presentation/laser_pen.h"
#include "tools/presentation/magnifier.h"
#include "tools/presentation/spotlight.h"
#include "tools/snap/snap_tool.h"

namespace px::tools::presentation {

class ScreenTools : private ShieldListener {
 public:
  ScreenTools(os::Platform& os, os::ThreadPort& threads);
  ~ScreenTools() override { Stop(); }
  ScreenTools(const ScreenTools&) = delete;
  ScreenTools& operator=(const ScreenTools&) = delete;

  // Makes the tools reachable (ActiveScreenTools, Escape's step); makes no window yet.
  void Start(core::NoticeSink* notices);
  // Ends every tool's thread; the windows go with them.
  void Stop();

  // The exports' meanings (hide_only 1 hides; another non-zero value toggles, except
  // that no non-zero value makes a tool that was never made).
  void ToggleHighlight(int hide_only);
  void ToggleLaserPen(int colour_mode, int show);
  bool LaserPenOn() const { return laser_.Shown(); }
  void ToggleSpotlight(int click_through, int hide_only);
  bool SpotlightOn() const { return spotlight_.Shown(); }
  void ToggleMagnifier(int hide_only);
  void ToggleSnap(int mode, int hide_only, int notify_on_copy);
  void SaveSnap(int capture);

  // The laser pen and spotlight action: a press arms the 250 ms hold (nothing more while
  // the spotlight shows); a release after the hold hides the laser pen, an earlier one
  // toggles the spotlight with `click_through`.
  void HoldPress();
  void HoldRelease(int click_through);

  // Escape (px_checkFunctionClose): hides the highlighter, the spotlight, the magnifier
  // and the snap; the laser pen stays. It only posts, without a lock: the keyboard hook
  // calls it.
  void CloseAll();

  // For tests.
  Highlighter& highlighter() { return highlighter_; }
  LaserPen& laser_pen() { return laser_; }
  Spotlight& spotlight() { return spotlight_; }
  Magnifier& magnifier() { return magnifier_; }
  snap::SnapTool& snap() { return snap_; }
  InputShields& shields() { return shields_; }

 private:
  void PointerMoved(os::Point screen) override;
  void WheelTurned(int wheel) override;
  void Held();
  void Released(int click_through);

  // With lock_ held (the hides only post: CloseAll uses them without it).
  void HideFor(Tool shown);
  void HideHighlighter();
  void HideLaserPen();
  void HideSpotlight();
  void HideSnap();
  bool CursorMonitor(os::Monitor* monitor);
  std::vector<os::Rect> Monitors();

  os::Platform& os_;
  std::recursive_mutex lock_;
  std::atomic<bool> running_{false};
  Highlighter highlighter_;
  InputShields shields_;
  LaserPen laser_;
  Spotlight spotlight_;
  Magnifier magnifier_;
  snap::SnapTool snap_;
};

// The tools of the running library (between PX_InitLib and PX_FreeLib), else null. The
// library's root sets it; the object outlives every use, and its calls do nothing once
// stopped.
void SetActiveScreenTools(ScreenTools* tools);
ScreenTools* ActiveScreenTools();
// Escape's step (input::AddCloseStep): CloseAll of the active tools.
void CloseActiveScreenTools();

}  // namespace px::tools::presentation
