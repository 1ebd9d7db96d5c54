// The adjustment panel on Win32: its painting with the pictures of the program's own
// resources (written as a PNG for the gallery with PX_RENDER_PNG), and the panel on a
// real screen: shown at the cursor, the segment under the cursor lit, faded out, and the
// keyboard focus left where it was. ctest runs the screen test on a screen1 session.
#include <gtest/gtest.h>

#include "gdiplus_session.h"
#include "screen_harness.h"
// Before the library's headers: it takes back the names that windows.h turns into macros.
#include "os/win32/win32_platform.h"

#include "actions/panel/adjustment_panel.h"
#include "actions/panel/panel_painter.h"
#include "actions/panel/panel_pictures.h"
#include "os/win32/win32_canvas.h"

namespace px::test {
namespace {

using actions::panel::PanelLayout;

// The mean of the green channel over the segment's middle half.
int MeanGreen(const std::function<uint32_t(int, int)>& at, const os::Rect& segment, int left, int top) {
  const int quarter = segment.width() / 4;
  long sum = 0, count = 0;
  for (int y = segment.top + quarter; y < segment.bottom - quarter; ++y) {
    for (int x = segment.left + quarter; x < segment.right - quarter; ++x, ++count) sum += at(left + x, top + y) >> 8 & 0xFF;
  }
  return count == 0 ? 0 : static_cast<int>(sum / count);
}

TEST(PanelRender, FourSegmentsWithTheirPicturesAndTheHoveredOneLit) {
  actions::panel::PanelPictures pictures;
  pictures.Load();
  const actions::panel::SegmentPictures shown = pictures.For(false);
  for (int segment = 0; segment < 4; ++segment) ASSERT_NE(shown.segment[segment], nullptr) << segment;
  const PanelLayout layout = actions::panel::LayoutAt({0, 0}, actions::panel::PanelSide(1920));  // P = 137, B = 45
  const Pixels panel = Render(layout.side, layout.side, 0, [&](Gdiplus::Graphics& graphics) {
    os::win32::GdiplusCanvas canvas(graphics);
    actions::panel::PaintPanel(canvas, layout, 1, shown);
  });
  // Between the segments: the dark background; outside the rounded corner: nothing.
  EXPECT_TRUE(Near(panel.At(68, 68), 0xC8181818)) << Hex(panel.At(68, 68));
  EXPECT_EQ(panel.At(0, 0) >> 24, 0u) << Hex(panel.At(0, 0));
  // The lit segment's fill above its picture, the others' darker fill.
  EXPECT_TRUE(Near(panel.At(82 + 22, 10 + 3), 0xFF808080)) << Hex(panel.At(82 + 22, 10 + 3));
  EXPECT_LT(panel.At(10 + 22, 82 + 3) >> 8 & 0xFF, 0x30u) << Hex(panel.At(10 + 22, 82 + 3));
  // The brightness picture's sun in the middle of segment 0.
  EXPECT_TRUE(Near(panel.At(10 + 22, 10 + 22), 0xFFFFFFFF, 24)) << Hex(panel.At(10 + 22, 10 + 22));
  auto at = [&](int x, int y) { return panel.At(x, y); };
  for (int segment : {0, 2, 3}) {
    EXPECT_GT(MeanGreen(at, layout.segments[1], 0, 0), MeanGreen(at, layout.segments[segment], 0, 0) + 40) << segment;
  }
}

// A window of this program that has the keyboard focus, under the panel.
class FocusWindow {
 public:
  explicit FocusWindow(const RECT& area) {
    window_ = CreateWindowExW(0, L"STATIC", L"focus", WS_POPUP | WS_VISIBLE, area.left, area.top,
                              area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(window_);
    SetFocus(window_);
  }
  ~FocusWindow() { DestroyWindow(window_); }
  HWND handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

TEST(PanelScreen, ShowsAtTheCursorLitUnderItThenFadesWithoutTakingTheFocus) {
  const POINT cursor{640, 400};
  ASSERT_TRUE(SetCursorPos(cursor.x, cursor.y));
  os::win32::WinWindows windows;
  os::Monitor monitor;
  ASSERT_TRUE(windows.MonitorNear({cursor.x, cursor.y}, &monitor));
  const PanelLayout layout = actions::panel::LayoutFor(monitor, {cursor.x, cursor.y});
  const RECT around{layout.area.left - 40, layout.area.top - 40, layout.area.right + 40, layout.area.bottom + 40};
  FocusWindow focus(around);
  Screenshot before;
  ASSERT_TRUE(WaitForScreen([](const Screenshot&) { return GetForegroundWindow() != nullptr; }, &before));
  ASSERT_EQ(GetForegroundWindow(), focus.handle());

  actions::panel::AdjustmentPanel panel{os::Current(), os::Threads()};
  ASSERT_TRUE(panel.Start());
  const HWND window = reinterpret_cast<HWND>(windows.WindowOfRole(os::WindowRole::kAdjustmentPanel));
  ASSERT_NE(window, nullptr);
  panel.Show(false);
  const os::Rect lit = layout.segments[3];
  const POINT over{layout.area.left + lit.left + 5, layout.area.top + lit.top + 5};
  ASSERT_TRUE(SetCursorPos(over.x, over.y));
  panel.CursorMoved({over.x, over.y});  // as the mouse hook reports the move
  EXPECT_EQ(panel.HoveredSegment(), 3);
  Screenshot shown;
  auto at = [&](int x, int y) { return shown.At(x, y); };
  const bool lit_up = WaitForScreen(
      [&](const Screenshot& s) {
        shown = s;
        return MeanGreen(at, lit, layout.area.left, layout.area.top) >
               MeanGreen(at, layout.segments[0], layout.area.left, layout.area.top) + 40;
      },
      &shown);
  EXPECT_TRUE(lit_up) << "segment 3 is not lit";
  RECT area{};
  GetWindowRect(window, &area);
  EXPECT_EQ(area.left, layout.area.left);
  EXPECT_EQ(area.top, layout.area.top);
  EXPECT_EQ(area.right, layout.area.right);
  EXPECT_EQ(area.bottom, layout.area.bottom);
  const int middle_x = layout.area.left + layout.side / 2, middle_y = layout.area.top + layout.side / 2;
  EXPECT_TRUE(Near(shown.At(middle_x, middle_y), BlendOver(0xC8181818, before.At(middle_x, middle_y)), 12))
      << Hex(shown.At(middle_x, middle_y)) << " over " << Hex(before.At(middle_x, middle_y));
  EXPECT_EQ(GetForegroundWindow(), focus.handle());
  EXPECT_EQ(GetActiveWindow(), focus.handle());

  panel.FadeOut(50);
  Screenshot faded;
  const bool gone = WaitForScreen(
      [&](const Screenshot& s) {
        return !IsWindowVisible(window) && s.At(middle_x, middle_y) == before.At(middle_x, middle_y);
      },
      &faded);
  EXPECT_TRUE(gone) << "the panel did not fade out";
  EXPECT_FALSE(panel.Showing());
  EXPECT_EQ(GetForegroundWindow(), focus.handle());
  panel.Stop();
}

}  // namespace
}  // namespace px::test
