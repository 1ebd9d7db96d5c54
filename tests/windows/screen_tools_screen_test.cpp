// The screen tools of PXLIB.dll on a real screen with a compositor: the spotlight's
// dimming and hole, a highlighter stroke, the laser dot, the magnifier lens, a
// rectangle snap's pixels on the clipboard and in the saved PNG file, clicks through
// the spotlight, and on two monitors a highlighter that stays on its monitor. ctest runs
// the one-monitor tests on a screen1 session and the two-monitor tests on screen2.
#include <gtest/gtest.h>

#include <objidl.h>
#include <shlobj.h>
#include <gdiplus.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library_screen.h"
#include "screen_harness.h"

namespace px::test {
namespace {

constexpr uint32_t kBrown = 0xC87828;
constexpr uint32_t kBlue = 0x2850C8;

HWND ToolWindow(int role) { return LibraryWindow(role); }

bool Shows(int role) {
  HWND window = ToolWindow(role);
  return window != nullptr && IsWindowVisible(window);
}

// GDI+ for the test's own pictures, around the library's session.
class ToolsSession : public LibrarySession {
 public:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    LibrarySession::SetUp();
  }
  void TearDown() override {
    LibrarySession::TearDown();
    Gdiplus::GdiplusShutdown(token_);
  }

 private:
  ULONG_PTR token_ = 0;
};
::testing::Environment* const kLibrary = ::testing::AddGlobalTestEnvironment(new ToolsSession);

// The left button pressed at the first point, moved through the others, released.
void Drag(const std::vector<POINT>& points) {
  MoveCursor(points[0].x, points[0].y);
  SendMouseAt(points[0].x, points[0].y, MOUSEEVENTF_LEFTDOWN);
  for (size_t i = 1; i < points.size(); ++i) SendMouseAt(points[i].x, points[i].y, 0);
  SendMouseAt(points.back().x, points.back().y, MOUSEEVENTF_LEFTUP);
}

// Every test leaves the tools hidden (Escape's way) and the laser pen off.
class ToolsScreen : public ::testing::Test {
 protected:
  void TearDown() override {
    px_checkFunctionClose();
    PX_ToggleLaserPen(0, 0, 0);
    for (int role = PX_WINDOW_HIGHLIGHTER; role <= PX_WINDOW_SNAP; ++role) {
      EXPECT_TRUE(WaitUntil([role] { return !Shows(role); })) << "role " << role << " still shows";
    }
  }
  RECT Primary() { return MonitorRects()[0]; }
};

using OneMonitorScreen = ToolsScreen;
using TwoMonitorScreen = ToolsScreen;

TEST_F(OneMonitorScreen, TheSpotlightDimsTheScreenWithAClearHoleAndLetsClicksThrough) {
  SolidWindow application(Primary(), kBrown);
  MoveCursor(640, 400);
  PX_ToggleSpotLight(1, 0);
  const uint32_t dimmed = BlendOver(0xB4000000, 0xFF000000 | kBrown);
  Screenshot shot;
  EXPECT_TRUE(WaitForScreen(
      [&](const Screenshot& s) { return Near(s.At(100, 100), dimmed, 6) && Near(s.At(640, 400), 0xFF000000 | kBrown, 6); },
      &shot))
      << std::hex << shot.At(100, 100) << " " << shot.At(640, 400);
  EXPECT_EQ(PX_IsSpotLightOn(), 1);
  // Click-through: the application is what the mouse finds, in the hole and outside it.
  EXPECT_EQ(WindowFromPoint({640, 400}), application.handle());
  EXPECT_EQ(WindowFromPoint({100, 100}), application.handle());
  PX_ToggleSpotLight(1, 0);
  EXPECT_TRUE(WaitUntil([] { return !Shows(PX_WINDOW_SPOTLIGHT); }));
}

TEST_F(OneMonitorScreen, TheHighlighterDrawsAStrokeInItsColourAndGoesWhenTheSpotlightShows) {
  SolidWindow application(Primary(), kBrown);
  MoveCursor(640, 400);
  PX_ToggleHighlight(0, 0);
  ASSERT_TRUE(WaitUntil([] { return Shows(PX_WINDOW_HIGHLIGHTER); }));
  Drag({{200, 300}, {300, 300}, {400, 300}, {500, 300}});
  MoveCursor(640, 600);
  const uint32_t ink = BlendOver(0x40FF2020, 0xFF000000 | kBrown);
  Screenshot shot;
  EXPECT_TRUE(WaitForScreen([&](const Screenshot& s) { return Near(s.At(350, 300), ink, 6); }, &shot))
      << std::hex << shot.At(350, 300);
  EXPECT_TRUE(Near(shot.At(350, 330), 0xFF000000 | kBrown, 3)) << std::hex << shot.At(350, 330);
  PX_ToggleSpotLight(1, 0);
  EXPECT_TRUE(WaitUntil([] { return !Shows(PX_WINDOW_HIGHLIGHTER); })) << "the spotlight hides the highlighter";
}

TEST_F(OneMonitorScreen, TheLaserDotShowsAtTheCursor) {
  SolidWindow application(Primary(), kBrown);
  MoveCursor(500, 300);
  PX_ToggleLaserPen(0, 0, 1);
  Screenshot shot;
  EXPECT_TRUE(WaitForScreen(
      [](const Screenshot& s) {
        const uint32_t c = s.At(500, 300);
        return (c >> 16 & 0xFF) > 0xC0 && (c >> 8 & 0xFF) < 0x50;  // the red core over the glow
      },
      &shot))
      << std::hex << shot.At(500, 300);
  EXPECT_EQ(PX_IsLaserPenOn(), 1);
  EXPECT_TRUE(Near(shot.At(500, 200), 0xFF000000 | kBrown, 3));
}

bool MagnificationLibraryLoads() {
  HMODULE library = LoadLibraryW(L"Magnification.dll");
  if (library != nullptr) FreeLibrary(library);
  return library != nullptr;
}

// Where the magnification library loads (Windows) the lens holds its control; where it
// is missing (Wine) the lens shows its own screen copy in a grey frame.
TEST_F(OneMonitorScreen, TheLensShowsTheScreenAroundTheCursorEnlarged) {
  // Brown left of x = 640, blue right of it.
  SolidWindow left({0, 0, 640, 800}, kBrown);
  SolidWindow right({640, 0, 1280, 800}, kBlue);
  MoveCursor(640, 400);
  PX_ToggleMag(0);
  ASSERT_TRUE(WaitUntil([] { return Shows(PX_WINDOW_MAGNIFIER); }));
  RECT lens{};
  GetWindowRect(ToolWindow(PX_WINDOW_MAGNIFIER), &lens);
  const int cx = (lens.left + lens.right) / 2, cy = (lens.top + lens.bottom) / 2;
  Screenshot shot;
  // 40 lens pixels either side of its centre are 20 screen pixels either side of x = 640.
  EXPECT_TRUE(WaitForScreen(
      [&](const Screenshot& s) {
        return Near(s.At(cx - 40, cy), 0xFF000000 | kBrown, 6) && Near(s.At(cx + 40, cy), 0xFF000000 | kBlue, 6);
      },
      &shot))
      << std::hex << shot.At(cx - 40, cy) << " " << shot.At(cx + 40, cy);
  const bool library = MagnificationLibraryLoads();
  const HWND control = FindWindowExW(ToolWindow(PX_WINDOW_MAGNIFIER), nullptr, L"Magnifier", nullptr);
  EXPECT_EQ(control != nullptr, library) << (library ? "the library loads" : "the library is missing");
  if (!library) {
    EXPECT_TRUE(Near(shot.At(lens.left + 1, cy), 0xFF808080, 8)) << "the grey frame";
  }
}

std::wstring SnapFolder() {
  PWSTR desktop = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &desktop))) folder = desktop;
  CoTaskMemFree(desktop);
  return folder + L"\\Screen Snap";
}

std::vector<std::wstring> SnapFiles() {
  std::vector<std::wstring> files;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((SnapFolder() + L"\\screen_*.png").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    files.push_back(SnapFolder() + L"\\" + found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

TEST_F(OneMonitorScreen, ARectangleSnapPutsTheExactPixelsOnTheClipboardAndInThePng) {
  for (const std::wstring& file : SnapFiles()) DeleteFileW(file.c_str());
  SolidWindow application(Primary(), kBrown);
  SolidWindow patch({350, 220, 380, 240}, kBlue);
  MoveCursor(640, 600);
  Screenshot before;
  // Both windows painted, or the picture taken as the truth holds what was there before.
  ASSERT_TRUE(WaitForScreen(
      [](const Screenshot& s) {
        return Near(s.At(360, 230), 0xFF000000 | kBlue, 0) && Near(s.At(305, 205), 0xFF000000 | kBrown, 0) &&
               Near(s.At(395, 255), 0xFF000000 | kBrown, 0);
      },
      &before));
  const DWORD sequence = GetClipboardSequenceNumber();
  PX_ToggleSnap(1, 0, 0);
  ASSERT_TRUE(WaitUntil([] { return Shows(PX_WINDOW_SNAP); }));
  Drag({{300, 200}, {340, 230}, {400, 260}});
  ASSERT_TRUE(WaitUntil([&] { return GetClipboardSequenceNumber() != sequence; }));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_DIB);
  ASSERT_NE(data, nullptr);
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->biWidth, 100);
  EXPECT_EQ(header->biHeight, 60);
  EXPECT_EQ(header->biBitCount, 32);
  const auto* pixels = reinterpret_cast<const uint32_t*>(header + 1);
  int differing = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 100; ++x) differing += pixels[(59 - y) * 100 + x] != before.At(300 + x, 200 + y) ? 1 : 0;
  }
  GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(differing, 0);

  MoveCursor(640, 600);
  SendMouseAt(640, 600, MOUSEEVENTF_RIGHTDOWN);
  SendMouseAt(640, 600, MOUSEEVENTF_RIGHTUP);
  ASSERT_TRUE(WaitUntil([] { return SnapFiles().size() == 1; }));
  // The file is complete once it reads as a whole picture.
  EXPECT_TRUE(WaitUntil([] { return Gdiplus::Bitmap(SnapFiles()[0].c_str()).GetLastStatus() == Gdiplus::Ok; }));
  Gdiplus::Bitmap saved(SnapFiles()[0].c_str());
  ASSERT_EQ(saved.GetWidth(), 100u);
  ASSERT_EQ(saved.GetHeight(), 60u);
  differing = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 100; ++x) {
      Gdiplus::Color colour;
      saved.GetPixel(x, y, &colour);
      differing += colour.GetValue() != before.At(300 + x, 200 + y) ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0) << "opaque, and the same pixels";
}

TEST_F(TwoMonitorScreen, TheHighlighterOnMonitorTwoStaysThereWhenTheLaserPenToggles) {
  const std::vector<RECT> monitors = MonitorRects();
  ASSERT_EQ(monitors.size(), 2u);
  const RECT second = monitors[1];
  MoveCursor((second.left + second.right) / 2, (second.top + second.bottom) / 2);
  PX_ToggleHighlight(0, 0);
  ASSERT_TRUE(WaitUntil([] { return Shows(PX_WINDOW_HIGHLIGHTER); }));
  // The cursor is kept on the highlighter's monitor; the laser pen toggles from there.
  PX_ToggleLaserPen(0, 0, 1);
  ASSERT_TRUE(WaitUntil([] { return Shows(PX_WINDOW_LASER_DOT); }));
  PX_ToggleLaserPen(0, 0, 0);
  Sleep(200);
  RECT area{};
  GetWindowRect(ToolWindow(PX_WINDOW_HIGHLIGHTER), &area);
  EXPECT_TRUE(EqualRect(&area, &second)) << area.left << "," << area.top << " " << area.right << "," << area.bottom;
  EXPECT_TRUE(Shows(PX_WINDOW_HIGHLIGHTER));
}

}  // namespace
}  // namespace px::test
