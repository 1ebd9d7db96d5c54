// The adjustment panel as the action, hook and raw-mouse paths see it. The panel window
// implements it. Every call returns at once: requests are posted to the panel's own
// thread, and the state below is kept in atomic words, so the hooks may call it.
#pragma once

#include <cstdint>

#include "os/platform.h"

namespace px::actions {

// What HoveredSegment answers when the cursor is over no segment.
constexpr int kNoSegment = -1;

class PanelControl {
 public:
  virtual ~PanelControl() = default;
  // Visible, including while it fades out.
  virtual bool Showing() = 0;
  // The segment under the cursor: kNoSegment, or 0 top left, 1 top right, 2 bottom left,
  // 3 bottom right.
  virtual int HoveredSegment() = 0;
  // Shows the panel at the cursor, with the image editor's pictures when `editor_mode`.
  // Sets the just-shown record and the cursor position at showing before it returns.
  virtual void Show(bool editor_mode) = 0;
  // Starts the fade-out after `delay_ms` (a running fade or wait is restarted).
  virtual void FadeOut(uint32_t delay_ms) = 0;
  // A mouse move while the panel shows, in screen coordinates: updates the hovered
  // segment; a change of segment asks the panel's thread to redraw.
  virtual void CursorMoved(os::Point screen) = 0;
  // The just-shown record: set by Show, cleared once the cursor moved away.
  virtual bool JustShown() = 0;
  virtual void ClearJustShown() = 0;
  // The cursor position when the panel was last shown.
  virtual os::Point ShownAt() = 0;
};

}  // namespace px::actions
