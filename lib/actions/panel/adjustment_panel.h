// The adjustment panel: a window of its own thread that shows the panel at the cursor,
// lights the segment under it and fades out. The action, hook and raw-mouse paths reach
// it through PanelControl: their calls store atomic words and post requests, and only
// the panel's thread touches the window.
#pragma once

#include <atomic>
#include <cstdint>

#include "actions/panel/panel_layout.h"
#include "actions/panel/panel_pictures.h"
#include "actions/panel_control.h"
#include "core/window_thread.h"
#include "os/threads.h"
#include "os/window.h"

namespace px::actions::panel {

class AdjustmentPanel : public PanelControl, private os::WindowHandler {
 public:
  AdjustmentPanel(os::Platform& os, os::ThreadPort& threads);
  ~AdjustmentPanel() override { Stop(); }
  AdjustmentPanel(const AdjustmentPanel&) = delete;
  AdjustmentPanel& operator=(const AdjustmentPanel&) = delete;

  // Starts the panel's thread and waits (bounded) until its hidden window exists; true
  // when it runs already, false when the thread or the window could not be made.
  bool Start();
  // The panel's thread starts when the panel is first shown, its window as Start makes it.
  void StartOnDemand();
  // Ends the thread, which destroys the window; the panel is hidden afterwards. Nothing
  // starts on demand after it.
  void Stop();

  bool Showing() override;
  int HoveredSegment() override;
  void Show(bool editor_mode) override;
  void FadeOut(uint32_t delay_ms) override;
  void CursorMoved(os::Point screen) override;
  bool JustShown() override;
  void ClearJustShown() override;
  os::Point ShownAt() override;

 private:
  enum Request : uint32_t { kShow = 1, kFade = 2, kRedraw = 3 };

  void Ended();
  bool Post(Request code, intptr_t value, os::Point point = {}, intptr_t value2 = 0);

  // Owner thread.
  void OnTimer(uint32_t timer) override;
  void OnRequest(const os::WindowRequest& request) override;
  void OnPaint() override;
  void ShowAt(const PanelLayout& layout, bool editor_mode);
  void FadeStep();
  // Paints the frame and hands it over; Present hands over the frame as it is.
  void Redraw();
  void Present();
  void HideNow();

  os::Platform& os_;
  core::WindowThread thread_;

  // Shared with the action, hook and raw-input threads.
  std::atomic<bool> showing_{false};
  std::atomic<int> hovered_{kNoSegment};
  std::atomic<bool> just_shown_{false};
  std::atomic<uint64_t> shown_at_{0};
  // The panel's place and side as the hover test reads them, set by Show. They change
  // only when the panel is shown anew, so a test that reads one old and one new word is
  // corrected by the next move.
  std::atomic<uint64_t> origin_{0};
  std::atomic<int> side_{0};
  // A redraw request waits: further segment changes add none.
  std::atomic<bool> redraw_waiting_{false};

  // The panel's thread only.
  PanelLayout layout_;
  uint8_t alpha_ = 0;
  bool visible_ = false;
  bool editor_mode_ = false;
  os::PixelImage frame_;
  PanelPictures pictures_;
};

}  // namespace px::actions::panel
