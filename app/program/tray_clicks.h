// The notification icon's clicks: a single click opens the menu half a second later, a
// double click shows the dialog and opens no menu.
#pragma once

#include <cstdint>

namespace px::program {

constexpr uint32_t kTrayIconId = 60001;
constexpr uint32_t kTrayMessage = 60000;
constexpr uint32_t kTrayTimer = 1000;
constexpr uint32_t kTrayClickDelayMs = 500;

enum class TrayMouse { kLeftUp, kRightUp, kLeftDoubleClick, kOther };

enum class TrayAction {
  kNothing,
  kStartMenuTimer,     // (re)start timer 1000 with 500 ms
  kStopTimerAndShow,   // stop timer 1000, show the dialog
};

class TrayClicks {
 public:
  // A message of the notification icon `icon`; icons of other programs or of another
  // identifier are not ours.
  TrayAction OnIconMessage(uint32_t icon, TrayMouse mouse);
  // Timer 1000 fired: true when the menu is to open.
  bool OnTimer();

 private:
  bool double_click_guard_ = false;
  bool waiting_ = false;
};

}  // namespace px::program
