/*
 * Turns notification icon messages into timer actions: a button-up arms the menu timer, while a
 * double click cancels it and swallows the following up.
 */
#include "program/tray_clicks.h"

namespace px::program {

TrayAction TrayClicks::OnIconMessage(uint32_t icon, TrayMouse mouse) {
  if (icon != kTrayIconId) return TrayAction::kNothing;
  switch (mouse) {
    case TrayMouse::kLeftUp:
    case TrayMouse::kRightUp:
      if (double_click_guard_) {
        double_click_guard_ = false;
        return TrayAction::kNothing;
      }
      waiting_ = true;
      return TrayAction::kStartMenuTimer;
    case TrayMouse::kLeftDoubleClick:
      double_click_guard_ = true;
      waiting_ = false;
      return TrayAction::kStopTimerAndShow;
    case TrayMouse::kOther:
      break;
  }
  return TrayAction::kNothing;
}

// Reports and clears the pending menu.
bool TrayClicks::OnTimer() {
  const bool open = waiting_;
  waiting_ = false;
  return open;
}

}  // namespace px::program
