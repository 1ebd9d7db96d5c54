// Screenshots through GDI and layered windows through UpdateLayeredWindow.
#include "screen_harness.h"

#include <gtest/gtest.h>

#include "os/win32/win32_dib.h"

namespace px::test {
namespace {

constexpr wchar_t kWindowClass[] = L"PointcraftTestLayeredWindow";
constexpr wchar_t kSolidClass[] = L"PointcraftTestSolidWindow";
constexpr DWORD kPollMs = 20;

using os::win32::DibSection;

// Scales each colour channel by alpha / 255, rounded to nearest, because UpdateLayeredWindow with
// AC_SRC_ALPHA expects premultiplied pixels. For 0x801E8CFF, blue gives (255 × 128 + 127) / 255 =
// 128 and red gives (30 × 128 + 127) / 255 = 15, so the result is 0x800F4680.
uint32_t Premultiplied(uint32_t argb) {
  const uint32_t alpha = argb >> 24;
  auto scale = [&](int shift) { return ((argb >> shift & 0xFF) * alpha + 127) / 255 << shift; };
  return alpha << 24 | scale(16) | scale(8) | scale(0);
}

// Both window classes come through here on every construction, so registrations after the first
// fail and are ignored.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = name;
  RegisterClassExW(&window_class);  // fails harmlessly when already registered
}

// Fills the window with the colour kept in its user data.
LRESULT CALLBACK SolidProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wparam, lparam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // The user data holds the COLORREF that SolidWindow stores before showing the window, so the
  // first paint already has the right colour.
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(window, GWLP_USERDATA)));
  FillRect(dc, &paint.rcPaint, brush);
  DeleteObject(brush);
  EndPaint(window, &paint);
  return 0;
}

// Drains this thread's queue so windows it owns, SolidWindow and LayeredWindow, get painted
// between screenshots.
void HandleMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // `list` is the vector passed by MonitorRects. A monitor whose info can't be read is skipped,
  // and returning TRUE keeps the enumeration going.
  if (GetMonitorInfoW(monitor, &info)) reinterpret_cast<std::vector<RECT>*>(list)->push_back(info.rcMonitor);
  return TRUE;
}

}  // namespace

Screenshot CaptureScreen() {
  Screenshot shot;
  // The virtual screen may start at negative coordinates, so `area` keeps its origin for
  // Screenshot::At to subtract.
  shot.area.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  shot.area.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  shot.area.right = shot.area.left + width;
  shot.area.bottom = shot.area.top + height;
  DibSection surface(width, height);
  HDC screen = GetDC(nullptr);
  // CAPTUREBLT makes the copy include layered windows, which the tests probe.
  const bool copied = surface.ok() && BitBlt(surface.dc(), 0, 0, width, height, screen, shot.area.left,
                                             shot.area.top, SRCCOPY | CAPTUREBLT);
  ReleaseDC(nullptr, screen);
  EXPECT_TRUE(copied) << "copying the screen";
  // On failure the pixels stay empty, which WaitForScreen treats as not ready.
  if (!copied) return shot;
  // Makes sure the BitBlt has finished before the DIB bits are read.
  GdiFlush();
  shot.pixels = {width, height, std::vector<uint32_t>(surface.bits(), surface.bits() + width * height)};
  // The top byte of a screen copy carries no alpha; forcing it to 0xFF lets Near compare against
  // opaque colours.
  for (uint32_t& pixel : shot.pixels.argb) pixel |= 0xFF000000;
  return shot;
}

// Captures at least once even when the deadline has already passed, and `last` always holds the
// latest capture.
bool WaitForScreen(const std::function<bool(const Screenshot&)>& ready, Screenshot* last, DWORD timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  for (;;) {
    HandleMessages();
    *last = CaptureScreen();
    if (!last->pixels.argb.empty() && ready(*last)) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(kPollMs);
  }
}

std::vector<RECT> MonitorRects() {
  std::vector<RECT> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

LayeredWindow::LayeredWindow(int x, int y, const Pixels& picture) { Show(x, y, picture); }

void LayeredWindow::Show(int x, int y, const Pixels& picture) {
  RegisterWindowClass(kWindowClass, DefWindowProcW);
  window_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kWindowClass, L"",
                            WS_POPUP, x, y, picture.width, picture.height, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window_, nullptr) << "creating the layered window: error " << GetLastError();
  DibSection surface(picture.width, picture.height);
  ASSERT_TRUE(surface.ok());
  // Expects picture.argb to hold exactly width × height pixels, the size of the surface.
  for (size_t i = 0; i < picture.argb.size(); ++i) surface.bits()[i] = Premultiplied(picture.argb[i]);
  POINT position{x, y}, origin{0, 0};
  SIZE size{picture.width, picture.height};
  // A constant alpha of 255 leaves only the per-pixel alpha to blend.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  HDC screen = GetDC(nullptr);
  const BOOL updated = UpdateLayeredWindow(window_, screen, &position, &size, surface.dc(), &origin, 0, &blend, ULW_ALPHA);
  ReleaseDC(nullptr, screen);
  ASSERT_TRUE(updated) << "UpdateLayeredWindow: error " << GetLastError();
  // Shown only after its pixels are set, so it never appears empty.
  ShowWindow(window_, SW_SHOWNOACTIVATE);
}

LayeredWindow::~LayeredWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

SolidWindow::SolidWindow(const RECT& area, uint32_t rgb) {
  RegisterWindowClass(kSolidClass, SolidProcedure);
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kSolidClass, L"", WS_POPUP, area.left, area.top,
                            area.right - area.left, area.bottom - area.top, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  EXPECT_NE(window_, nullptr) << "creating the solid window: error " << GetLastError();
  if (window_ == nullptr) return;
  // Turns 0xRRGGBB into a COLORREF, whose byte order is 0x00BBGGRR.
  SetWindowLongPtrW(window_, GWLP_USERDATA, RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  // Sends WM_PAINT at once instead of waiting for the message loop.
  UpdateWindow(window_);
}

SolidWindow::~SolidWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

// Straight-alpha "over" with rounding, and an opaque result. For example, 0x801E8CFF over
// 0xFFC87828 gives red (30 × 128 + 200 × 127 + 127) / 255 = 115, so the result is 0xFF738294.
uint32_t BlendOver(uint32_t colour, uint32_t below) {
  const uint32_t alpha = colour >> 24;
  auto mix = [&](int shift) {
    return (((colour >> shift & 0xFF) * alpha + (below >> shift & 0xFF) * (255 - alpha) + 127) / 255) << shift;
  };
  return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

}  // namespace px::test
