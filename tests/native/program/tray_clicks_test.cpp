#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "program/tray_clicks.h"

namespace px::program {
namespace {

// The icon's messages and timer 1000 on a simulated clock, as the dialog wires them.
class TrayDriver {
 public:
  void Message(uint32_t icon, TrayMouse mouse) {
    switch (clicks_.OnIconMessage(icon, mouse)) {
      case TrayAction::kStartMenuTimer:
        due_ = now_ + kTrayClickDelayMs;
        break;
      case TrayAction::kStopTimerAndShow:
        due_.reset();
        ++shown;
        break;
      case TrayAction::kNothing:
        break;
    }
  }
  void Advance(uint32_t ms) {
    now_ += ms;
    if (due_ && *due_ <= now_) {
      due_.reset();  // the dialog kills timer 1000 when it fires
      if (clicks_.OnTimer()) ++menus;
    }
  }
  int shown = 0;
  int menus = 0;

 private:
  TrayClicks clicks_;
  uint64_t now_ = 0;
  std::optional<uint64_t> due_;
};

TEST(ProgramTrayClicks, SingleClickOpensTheMenuHalfASecondLater) {
  for (TrayMouse button : {TrayMouse::kLeftUp, TrayMouse::kRightUp}) {
    TrayDriver tray;
    tray.Message(kTrayIconId, TrayMouse::kOther);  // the button's down
    tray.Message(kTrayIconId, button);
    tray.Advance(499);
    EXPECT_EQ(tray.menus, 0);
    tray.Advance(1);
    EXPECT_EQ(tray.menus, 1);
    EXPECT_EQ(tray.shown, 0);
  }
}

TEST(ProgramTrayClicks, DoubleClickShowsTheDialogAndNoMenu) {
  TrayDriver tray;
  tray.Message(kTrayIconId, TrayMouse::kLeftUp);
  tray.Advance(120);
  tray.Message(kTrayIconId, TrayMouse::kLeftDoubleClick);
  tray.Message(kTrayIconId, TrayMouse::kLeftUp);  // the second click's up
  tray.Advance(2000);
  EXPECT_EQ(tray.shown, 1);
  EXPECT_EQ(tray.menus, 0);
  // The guard served once: the next single click opens the menu again.
  tray.Message(kTrayIconId, TrayMouse::kLeftUp);
  tray.Advance(500);
  EXPECT_EQ(tray.menus, 1);
}

TEST(ProgramTrayClicks, ClicksRestartTheDelay) {
  TrayDriver tray;
  tray.Message(kTrayIconId, TrayMouse::kRightUp);
  tray.Advance(400);
  tray.Message(kTrayIconId, TrayMouse::kRightUp);
  tray.Advance(400);
  EXPECT_EQ(tray.menus, 0);
  tray.Advance(100);
  EXPECT_EQ(tray.menus, 1);
}

TEST(ProgramTrayClicks, OtherIconsAreNotOurs) {
  TrayDriver tray;
  tray.Message(kTrayIconId + 1, TrayMouse::kLeftUp);
  tray.Message(0, TrayMouse::kLeftDoubleClick);
  tray.Advance(1000);
  EXPECT_EQ(tray.menus, 0);
  EXPECT_EQ(tray.shown, 0);
}

}  // namespace
}  // namespace px::program
