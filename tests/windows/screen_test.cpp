// Layered windows on a real screen: where they show, how their alpha blends with the
// desktop, and that fully transparent pixels leave the desktop as it was. ctest runs
// the one-monitor tests on a screen1 session and the two-monitor tests on screen2.
#include <gtest/gtest.h>

#include "screen_harness.h"

namespace px::test {
namespace {

constexpr uint32_t kRed = 0xFFEB2323;
constexpr uint32_t kHalfBlue = 0x801E8CFF;
constexpr uint32_t kClear = 0x00FFFFFF;  // a colour, but fully transparent
constexpr uint32_t kBrown = 0xC87828;
constexpr int kSide = 80;

// Three squares side by side: opaque red, half-transparent blue, fully transparent.
Pixels ThreeSquares() {
  Pixels picture{3 * kSide, kSide, std::vector<uint32_t>(3 * kSide * kSide)};
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < 3 * kSide; ++x) picture.argb[y * 3 * kSide + x] = x < kSide ? kRed : x < 2 * kSide ? kHalfBlue : kClear;
  }
  return picture;
}

// Pixels of the area (screen coordinates, shrunk by 4 on every side) that are not
// `expected(x, y)` within the tolerance.
int CountWrong(const Screenshot& shot, const RECT& area, const std::function<uint32_t(int, int)>& expected,
               int tolerance) {
  int wrong = 0;
  for (int y = area.top + 4; y < area.bottom - 4; ++y) {
    for (int x = area.left + 4; x < area.right - 4; ++x) wrong += Near(shot.At(x, y), expected(x, y), tolerance) ? 0 : 1;
  }
  return wrong;
}

// Shows the three squares at (left, top) and checks every pixel of them and around them.
void ExpectLayeredWindowBlends(int left, int top) {
  // An application window under the layered one and around it: over it a blend shows
  // plainly (over an empty black desktop it would look like no blend), and what is
  // below does not depend on how the empty desktop is painted.
  const RECT below{left - 60, top - 60, left + 3 * kSide + 60, top + kSide + 60};
  SolidWindow application(below, kBrown);
  Screenshot desktop;
  ASSERT_TRUE(WaitForScreen(
      [&](const Screenshot& s) {
        const RECT inside{below.left + 4, below.top + 4, below.right - 4, below.bottom - 4};
        return CountWrong(s, inside, [](int, int) { return 0xFF000000 | kBrown; }, 0) == 0;
      },
      &desktop))
      << "the application window did not show";
  const RECT opaque{left, top, left + kSide, top + kSide};
  const RECT half{left + kSide, top, left + 2 * kSide, top + kSide};
  const RECT clear{left + 2 * kSide, top, left + 3 * kSide, top + kSide};
  auto desktop_at = [&](int x, int y) { return desktop.At(x, y); };
  auto blended_at = [&](int x, int y) { return BlendOver(kHalfBlue, desktop.At(x, y)); };

  LayeredWindow window(left, top, ThreeSquares());
  Screenshot shot;
  const bool shown = WaitForScreen(
      [&](const Screenshot& s) {
        return Near(s.At(left + kSide / 2, top + kSide / 2), kRed) &&
               Near(s.At(left + 3 * kSide / 2, top + kSide / 2), blended_at(left + 3 * kSide / 2, top + kSide / 2), 6);
      },
      &shot);
  EXPECT_TRUE(shown) << "opaque part " << Hex(shot.At(left + kSide / 2, top + kSide / 2)) << ", half part "
                     << Hex(shot.At(left + 3 * kSide / 2, top + kSide / 2)) << " over "
                     << Hex(desktop.At(left + 3 * kSide / 2, top + kSide / 2));
  EXPECT_EQ(CountWrong(shot, opaque, [](int, int) { return kRed; }, 2), 0);
  EXPECT_EQ(CountWrong(shot, half, blended_at, 6), 0);
  EXPECT_EQ(CountWrong(shot, clear, desktop_at, 0), 0);
  // Everywhere else, on every monitor, the screen is as it was.
  int changed = 0;
  for (int y = shot.area.top; y < shot.area.bottom; ++y) {
    for (int x = shot.area.left; x < shot.area.right; ++x) {
      const bool in_window = x >= opaque.left && x < clear.right && y >= top && y < top + kSide;
      changed += !in_window && shot.At(x, y) != desktop.At(x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(changed, 0);
}

TEST(OneMonitorScreen, LayeredWindowBlendsItsAlphaOverTheDesktop) {
  ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  ExpectLayeredWindowBlends(300, 200);
}

TEST(TwoMonitorScreen, MonitorsSitSideBySide) {
  const std::vector<RECT> monitors = MonitorRects();
  ASSERT_EQ(monitors.size(), 2u);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2560);
  EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 800);
  const RECT first = monitors[0], second = monitors[1];
  EXPECT_EQ(first.left, 0);
  EXPECT_EQ(first.right, 1280);
  EXPECT_EQ(second.left, 1280);
  EXPECT_EQ(second.right, 2560);
  const HMONITOR on_second = MonitorFromPoint({1500, 100}, MONITOR_DEFAULTTONULL);
  EXPECT_NE(on_second, nullptr);
  EXPECT_EQ(MonitorFromPoint({2500, 700}, MONITOR_DEFAULTTONULL), on_second);
  EXPECT_NE(MonitorFromPoint({100, 100}, MONITOR_DEFAULTTONULL), on_second);
}

TEST(TwoMonitorScreen, LayeredWindowBlendsItsAlphaOnTheSecondMonitor) {
  const std::vector<RECT> monitors = MonitorRects();
  ASSERT_EQ(monitors.size(), 2u);
  ExpectLayeredWindowBlends(monitors[1].left + 300, 200);
}

}  // namespace
}  // namespace px::test
