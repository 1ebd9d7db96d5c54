// The capture editor of PXLIB.dll on a real screen: code 37 freezes the screen, a
// scripted drag chooses a region (dimmed around it), a rectangle shows where it was
// drawn, Enter puts exactly the region with the rectangle on the clipboard, and Escape
// leaves the clipboard as it was. ctest runs them on a screen1 session.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "library_screen.h"
#include "screen_harness.h"

namespace px::test {
namespace {

constexpr uint32_t kBackdrop = 0x3A6EA5;
constexpr uint32_t kRed = 0xFFEB2323;
constexpr uint32_t kDim = 0x78000000;

HWND Editor() { return LibraryWindow(PX_WINDOW_CAPTURE_EDITOR); }

::testing::Environment* const kLibrary = ::testing::AddGlobalTestEnvironment(new LibrarySession);

void Send(INPUT input) {
  SendInput(1, &input, sizeof(input));
  Sleep(30);
}

// A click at (x, y): the cursor is there first, and the buttons carry the position.
void Click(int x, int y) {
  MoveCursor(x, y);
  SendMouseAt(x, y, MOUSEEVENTF_LEFTDOWN);
  SendMouseAt(x, y, MOUSEEVENTF_LEFTUP);
}

void Drag(int x0, int y0, int x1, int y1) {
  MoveCursor(x0, y0);
  SendMouseAt(x0, y0, MOUSEEVENTF_LEFTDOWN);
  for (int step = 1; step <= 6; ++step) SendMouseAt(x0 + (x1 - x0) * step / 6, y0 + (y1 - y0) * step / 6, 0);
  SendMouseAt(x1, y1, MOUSEEVENTF_LEFTUP);
}

void Key(WORD vk) {
  INPUT key{};
  key.type = INPUT_KEYBOARD;
  key.ki.wVk = vk;
  Send(key);
  key.ki.dwFlags = KEYEVENTF_KEYUP;
  Send(key);
}

// The editor is open once the mouse input on the screen goes to it.
void OpenEditor() {
  ASSERT_EQ(PX_ExecuteAction(37, nullptr, 0, 0, nullptr), 1);
  ASSERT_TRUE(WaitUntil([] {
    return Editor() != nullptr && IsWindowVisible(Editor()) && WindowFromPoint({400, 300}) == Editor();
  }));
}

// Shows a window filled with the backdrop colour over the whole screen and waits until
// the screen shows it.
std::unique_ptr<SolidWindow> ShowBackdrop() {
  const RECT all{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  auto backdrop = std::make_unique<SolidWindow>(all, kBackdrop);
  Screenshot shot;
  EXPECT_TRUE(WaitForScreen([](const Screenshot& s) { return Near(s.At(100, 100), 0xFF000000u | kBackdrop, 3); },
                            &shot))
      << "the backdrop shows";
  return backdrop;
}

// The clipboard's packed bitmap: its size and its pixels, top row first.
bool ReadClipboardImage(int* width, int* height, std::vector<uint32_t>* pixels) {
  if (!OpenClipboard(nullptr)) return false;
  bool read = false;
  if (HANDLE data = GetClipboardData(CF_DIB)) {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data));
    if (header != nullptr && header->biBitCount == 32) {
      *width = header->biWidth;
      *height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
      const auto* bits = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(header) + header->biSize +
                                                           (header->biCompression == BI_BITFIELDS ? 12 : 0));
      pixels->resize(static_cast<size_t>(*width) * *height);
      for (int y = 0; y < *height; ++y) {
        const int row = header->biHeight < 0 ? y : *height - 1 - y;
        for (int x = 0; x < *width; ++x) (*pixels)[static_cast<size_t>(y) * *width + x] = bits[row * *width + x] | 0xFF000000u;
      }
      read = true;
    }
    GlobalUnlock(data);
  }
  CloseClipboard();
  return read;
}

TEST(OneMonitorScreen, FreezesDimsCutsAndCopiesTheRegionWithItsRectangle) {
  const std::unique_ptr<SolidWindow> backdrop = ShowBackdrop();
  OpenEditor();
  Screenshot shot;
  EXPECT_TRUE(WaitForScreen([](const Screenshot& s) { return Near(s.At(100, 100), 0xFF000000u | kBackdrop, 3); },
                            &shot))
      << "phase 0 shows the frozen screen undimmed";

  Drag(200, 150, 600, 450);
  const uint32_t dimmed = BlendOver(kDim, 0xFF000000u | kBackdrop);
  EXPECT_TRUE(WaitForScreen(
      [&](const Screenshot& s) {
        return Near(s.At(100, 100), dimmed, 4) && Near(s.At(400, 300), 0xFF000000u | kBackdrop, 3);
      },
      &shot))
      << "dimmed outside the region only";

  Drag(300, 250, 500, 400);  // the rectangle tool, the first tool
  EXPECT_TRUE(WaitForScreen([](const Screenshot& s) { return Near(s.At(300, 320), kRed, 8); }, &shot))
      << "the rectangle's left side where it was drawn";

  Key(VK_RETURN);
  ASSERT_TRUE(WaitUntil([] { return Editor() == nullptr; }));
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(ReadClipboardImage(&width, &height, &pixels));
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);
  EXPECT_TRUE(Near(pixels[static_cast<size_t>(170) * width + 100], kRed, 8)) << "the rectangle, shifted";
  EXPECT_TRUE(Near(pixels[static_cast<size_t>(20) * width + 20], 0xFF000000u | kBackdrop, 3)) << "not dimmed";
}

// Picks a tool on the toolbar: slot 2 + tool, a slot a = max(30, width / 30) wide after
// the grip of 0.45 a and 4 pixels.
void PickTool(int tool) {
  auto toolbar_window = [] { return static_cast<HWND>(px_libraryWindow(PX_WINDOW_CAPTURE_TOOLBAR)); };
  ASSERT_TRUE(WaitUntil([&] { return toolbar_window() != nullptr && IsWindowVisible(toolbar_window()); }));
  HWND toolbar = toolbar_window();
  RECT bar{};
  GetWindowRect(toolbar, &bar);
  const int a = std::max(30, GetSystemMetrics(SM_CXSCREEN) / 30), grip = a * 45 / 100;
  Click(bar.left + grip + 4 + (2 + tool) * a + a / 2, bar.top + 4 + a / 2);
}

void TypeText(const wchar_t* text) {
  for (const wchar_t* unit = text; *unit != 0; ++unit) {
    INPUT key{};
    key.type = INPUT_KEYBOARD;
    key.ki.wScan = *unit;
    key.ki.dwFlags = KEYEVENTF_UNICODE;
    Send(key);
    key.ki.dwFlags |= KEYEVENTF_KEYUP;
    Send(key);
  }
}

TEST(OneMonitorScreen, ArrowTextAndMosaicShowWhereDrawn) {
  const std::unique_ptr<SolidWindow> backdrop = ShowBackdrop();
  // A white speck in the 12 x 12 block at (456, 372): the mosaic turns the block into a
  // quarter white, three quarters backdrop.
  SolidWindow speck({456, 372, 462, 378}, 0xFFFFFF);
  Screenshot shown;
  EXPECT_TRUE(WaitForScreen([](const Screenshot& s) { return Near(s.At(458, 374), 0xFFFFFFFFu, 3); }, &shown))
      << "the speck shows";
  OpenEditor();
  Drag(200, 150, 600, 450);
  PickTool(4);  // arrow
  Drag(220, 180, 400, 180);
  PickTool(7);  // mosaic
  Drag(440, 378, 480, 378);
  PickTool(5);  // text
  Drag(420, 200, 420, 200);
  TypeText(L"MMMM");
  const uint32_t block = 0xFF000000u | (((0xFF * 1 + 0x3A * 3) / 4) << 16) | (((0xFF + 0x6E * 3) / 4) << 8) |
                         ((0xFF + 0xA5 * 3) / 4);
  Screenshot shot;
  EXPECT_TRUE(WaitForScreen(
      [&](const Screenshot& s) {
        return Near(s.At(300, 180), kRed, 8) && Near(s.At(466, 382), block, 4) &&
               CountNear(s.pixels, {420, 200, 560, 250}, kRed, 40) > 20;
      },
      &shot))
      << "arrow " << std::hex << shot.At(300, 180) << ", mosaic block " << shot.At(466, 382) << ", text pixels "
      << std::dec << CountNear(shot.pixels, {420, 200, 560, 250}, kRed, 40);
  EXPECT_TRUE(Near(shot.At(230, 190), 0xFF000000u | kBackdrop, 3)) << "nothing drawn beside the arrow";
  PickTool(0);  // the select tool ends the edit
  Key(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([] { return Editor() == nullptr; }));
}

TEST(OneMonitorScreen, EscapeLeavesTheClipboardAsItWas) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
  wcscpy(static_cast<wchar_t*>(GlobalLock(text)), L"hi");
  GlobalUnlock(text);
  SetClipboardData(CF_UNICODETEXT, text);
  CloseClipboard();
  const DWORD sequence = GetClipboardSequenceNumber();
  OpenEditor();
  Drag(200, 150, 600, 450);
  Key(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([] { return Editor() == nullptr; }));
  EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

}  // namespace
}  // namespace px::test
