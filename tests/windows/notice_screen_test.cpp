// The notification label of PXLIB.dll on a real screen: where it shows, in which
// colours, that it goes after its time, that it leaves the keyboard focus where it was,
// and on which monitor it centres. ctest runs the one-monitor tests on a screen1 session
// and the two-monitor tests on screen2.
#include <gtest/gtest.h>

#include "library_screen.h"
#include "screen_harness.h"

namespace px::test {
namespace {

constexpr uint32_t kOlive = 0xFF718C51;
constexpr uint32_t kBrown = 0xC87828;
constexpr int kDurationMs = 1000;

HWND NoticeWindow() { return LibraryWindow(PX_WINDOW_NOTICE); }

// The notification window is made with the first notice.
::testing::Environment* const kLibrary = ::testing::AddGlobalTestEnvironment(new LibrarySession);

RECT NoticeArea() {
  RECT area{};
  GetWindowRect(NoticeWindow(), &area);
  return area;
}

// The label shows when its background colour is on the screen left of its text.
bool LabelShows(const Screenshot& shot, const RECT& area) {
  const int y = (area.top + area.bottom) / 2;
  return area.right - area.left > 20 && Near(shot.At(area.left + 9, y), kOlive, 3) &&
         Near(shot.At(area.right - 10, y), kOlive, 3);
}

int CountWhite(const Screenshot& shot, const RECT& area) {
  int white = 0;
  for (int y = area.top + 6; y < area.bottom - 6; ++y) {
    for (int x = area.left + 6; x < area.right - 6; ++x) white += Near(shot.At(x, y), 0xFFFFFFFF, 40) ? 1 : 0;
  }
  return white;
}

void Notify(const wchar_t* text, int x, int y) { px_notifyMessage(text, kDurationMs, x, y); }

TEST(OneMonitorScreen, ANoticeShowsAtItsPlaceInItsColoursAndGoesAfterItsTime) {
  SolidWindow application({200, 150, 900, 450}, kBrown);
  MoveCursor(640, 600);
  Notify(L"Saved !!", 300, 200);
  ASSERT_TRUE(WaitUntil([] { return NoticeWindow() != nullptr; })) << "made with the first notice";
  Screenshot shot;
  ASSERT_TRUE(WaitForScreen([](const Screenshot& s) { return LabelShows(s, NoticeArea()); }, &shot))
      << "no label at " << NoticeArea().left << "," << NoticeArea().top;
  const RECT area = NoticeArea();
  EXPECT_EQ(area.left, 300);
  EXPECT_EQ(area.top, 200);
  EXPECT_GT(area.right - area.left, 80 + 60);  // 2 x 40 around the text
  EXPECT_GT(CountWhite(shot, area), 40) << "the white text";
  EXPECT_TRUE(Near(shot.At(area.left, area.top), 0xFF000000 | kBrown, 12)) << "the rounded corner lets the window through: "
                                                                           << Hex(shot.At(area.left, area.top));
  EXPECT_FALSE(GetWindowLongPtrW(NoticeWindow(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  // Gone after its time and the nine fade steps: the application shows again.
  const ULONGLONG shown = GetTickCount64();
  ASSERT_TRUE(WaitForScreen(
      [&](const Screenshot& s) { return Near(s.At(area.left + 9, (area.top + area.bottom) / 2), 0xFF000000 | kBrown, 2); },
      &shot));
  EXPECT_GE(GetTickCount64() - shown, 700u) << "shown for its time";
  EXPECT_FALSE(IsWindowVisible(NoticeWindow()));
}

// A window of the test program holds the keyboard focus in an edit field.
class FocusedWindow {
 public:
  FocusedWindow() {
    window_ = CreateWindowExW(0, L"EDIT", L"focus holder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 500, 400, 120,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(window_);
    SetFocus(window_);
  }
  ~FocusedWindow() { DestroyWindow(window_); }
  HWND handle() const { return window_; }

 private:
  HWND window_;
};

TEST(OneMonitorScreen, ANoticeLeavesTheFocusWhereItWas) {
  FocusedWindow holder;
  Screenshot shot;
  ASSERT_TRUE(WaitForScreen([&](const Screenshot&) { return GetForegroundWindow() == holder.handle(); }, &shot))
      << "the test window did not get the foreground";
  ASSERT_EQ(GetFocus(), holder.handle());
  Notify(L"Focus stays", -1, -1);
  ASSERT_TRUE(WaitForScreen([](const Screenshot& s) { return LabelShows(s, NoticeArea()); }, &shot));
  for (int i = 0; i < 10; ++i) {  // while it shows and fades
    EXPECT_EQ(GetForegroundWindow(), holder.handle());
    EXPECT_EQ(GetFocus(), holder.handle());
    EXPECT_NE(GetActiveWindow(), NoticeWindow());
    Sleep(100);
  }
}

TEST(TwoMonitorScreen, ANoticeAtMinusOneCentresOnTheCursorsMonitor) {
  const std::vector<RECT> monitors = MonitorRects();
  ASSERT_EQ(monitors.size(), 2u);
  for (const RECT& monitor : {monitors[1], monitors[0]}) {
    MoveCursor(monitor.left + 100, monitor.top + 100);
    Notify(L"Centred", -1, -1);
    Screenshot shot;
    ASSERT_TRUE(WaitForScreen(
        [&](const Screenshot& s) {
          const RECT area = NoticeArea();
          return area.left >= monitor.left && area.right <= monitor.right && LabelShows(s, area);
        },
        &shot))
        << "no label on the monitor at " << monitor.left;
    const RECT area = NoticeArea();
    EXPECT_NEAR((area.left + area.right) / 2, (monitor.left + monitor.right) / 2, 1);
    EXPECT_NEAR((area.top + area.bottom) / 2, (monitor.top + monitor.bottom) / 2, 1);
  }
}

}  // namespace
}  // namespace px::test
