// window_gallery: shows every on-screen window of the library through PXLIB.dll, takes
// each from the screen over a sample application window, and writes one labelled PNG
// sheet, for a person to look at after a change to how a window draws.
//
//   window_gallery OUTPUT.png
//
// Run it on a screen with a compositor (scripts/gallery.sh), so that the windows' alpha
// blends as on Windows.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "os/win32/win32_canvas.h"
#include "os/win32/win32_dib.h"
#include "pxlib.h"

namespace {

constexpr int kMargin = 24;            // around each window in its cell
constexpr int kLabelHeight = 30;
constexpr int kMinSheetWidth = 600;
constexpr uint32_t kSheetColour = 0xFFF4F4F4;
constexpr uint32_t kLabelColour = 0xFF202020;
constexpr COLORREF kApplicationColour = RGB(0x3A, 0x6E, 0xA5);  // the window the gallery shows over
constexpr DWORD kShowTimeoutMs = 5000;

// Moves the pointer to a screen point as a mouse would, so that the library's mouse hook
// sees the move.
void MovePointerTo(int x, int y) {
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  move.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &move, sizeof(move));
}

// The panel opens centred on the cursor; its top-right segment lies up and to the right
// of the centre by a quarter of the panel's side (a fourteenth of the monitor's width).
void ShowPanelHovered() {
  POINT cursor{};
  GetCursorPos(&cursor);
  PX_ExecuteAction(27, nullptr, 0, 1, nullptr);
  const int quarter = GetSystemMetrics(SM_CXSCREEN) / 14 / 4;
  HWND panel = nullptr;
  for (int i = 0; i < 100 && (panel == nullptr || !IsWindowVisible(panel)); ++i) {
    Sleep(20);
    panel = static_cast<HWND>(px_libraryWindow(PX_WINDOW_ADJUSTMENT_PANEL));
  }
  MovePointerTo(cursor.x + quarter, cursor.y - quarter);
}

void LeftButton(bool down) {
  INPUT click{};
  click.type = INPUT_MOUSE;
  click.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  SendInput(1, &click, sizeof(click));
  Sleep(40);
}

// A drag with the left button, in a few steps as a hand makes it.
void DragPointer(int x0, int y0, int x1, int y1) {
  MovePointerTo(x0, y0);
  Sleep(40);
  LeftButton(true);
  for (int step = 1; step <= 8; ++step) {
    MovePointerTo(x0 + (x1 - x0) * step / 8, y0 + (y1 - y0) * step / 8);
    Sleep(20);
  }
  LeftButton(false);
}

void TypeText(const wchar_t* text) {
  for (const wchar_t* unit = text; *unit != 0; ++unit) {
    INPUT keys[2]{};
    for (INPUT& key : keys) {
      key.type = INPUT_KEYBOARD;
      key.ki.wScan = *unit;
      key.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    Sleep(30);
  }
}

// The capture editor as code 37 opens it: a region dragged out, then one annotation of
// each kind, each tool picked on the toolbar (slot s starts at grip + 4 + s × button).
void ShowCaptureEditor() {
  PX_ExecuteAction(37, nullptr, 0, 0, nullptr);
  HWND editor = nullptr;
  for (int i = 0; i < 100 && (editor == nullptr || !IsWindowVisible(editor)); ++i) {
    Sleep(50);
    editor = static_cast<HWND>(px_libraryWindow(PX_WINDOW_CAPTURE_EDITOR));
  }
  // Under Wine the first move after the editor showed may be lost: the pointer is moved
  // to the start again before the press.
  MovePointerTo(100, 60);
  Sleep(200);
  DragPointer(100, 60, 1000, 560);
  HWND toolbar = nullptr;
  for (int i = 0; i < 100 && toolbar == nullptr; ++i) {
    Sleep(50);
    toolbar = static_cast<HWND>(px_libraryWindow(PX_WINDOW_CAPTURE_TOOLBAR));
  }
  RECT bar{};
  GetWindowRect(toolbar, &bar);
  const int button = std::max(30, GetSystemMetrics(SM_CXSCREEN) / 30), grip = button * 45 / 100;
  auto pick = [&](int slot) {
    MovePointerTo(bar.left + grip + 4 + slot * button + button / 2, bar.top + 4 + button / 2);
    Sleep(40);
    LeftButton(true);
    LeftButton(false);
  };
  pick(9);  // mosaic, over the text of a notice left on the frozen screen
  DragPointer(150, 100, 600, 110);
  pick(8);  // highlighter
  DragPointer(220, 280, 520, 280);
  pick(3);  // rectangle
  DragPointer(560, 160, 760, 280);
  pick(4);  // ellipse
  DragPointer(800, 160, 960, 280);
  pick(5);  // pen
  DragPointer(220, 340, 420, 470);
  pick(6);  // arrow
  DragPointer(460, 480, 640, 340);
  pick(7);  // text
  DragPointer(700, 360, 700, 360);
  TypeText(L"Pointcraft");
  pick(2);  // select: ends the edit
  MovePointerTo(1100, 700);
}

// One window of the gallery: how to show it, and which library window to take.
struct Entry {
  const char16_t* label;
  std::function<void()> show;
  int role;
};

std::vector<Entry> Entries() {
  return {
      {u"notice: px_notifyMessage(\"Saved !!\", 3000, -1, -1)",
       [] { px_notifyMessage(L"Saved !!", 3000, -1, -1); }, PX_WINDOW_NOTICE},
      {u"notice: two lines, at (40, 40)",
       [] { px_notifyMessage(L"C:\\Users\\me\\Desktop\\Screen Snap\\snap 0001.png\nSaved !!", 3000, 40, 40); },
       PX_WINDOW_NOTICE},
      {u"adjustment panel: action 27 at the cursor, the top-right segment hovered", ShowPanelHovered,
       PX_WINDOW_ADJUSTMENT_PANEL},
      {u"capture editor: code 37, a region, mosaic, highlighter, rectangle, ellipse, pen, arrow, text, toolbar",
       ShowCaptureEditor, PX_WINDOW_CAPTURE_EDITOR},
  };
}

// A plain application window filling the primary monitor, under every shown window.
HWND ShowApplication() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hbrBackground = CreateSolidBrush(kApplicationColour);
  window_class.lpszClassName = L"PointcraftGalleryBackdrop";
  RegisterClassExW(&window_class);
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, window_class.lpszClassName, L"", WS_POPUP, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                window_class.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  return window;
}

void HandleMessagesFor(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(10);
  } while (GetTickCount64() < end);
}

// The screen around `area`, widened by the margin.
px::os::PixelImage Capture(RECT area) {
  InflateRect(&area, kMargin, kMargin);
  const int width = area.right - area.left, height = area.bottom - area.top;
  px::os::win32::DibSection surface(width, height);
  px::os::PixelImage picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  if (!surface.ok()) return picture;
  HDC screen = GetDC(nullptr);
  BitBlt(surface.dc(), 0, 0, width, height, screen, area.left, area.top, SRCCOPY | CAPTUREBLT);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = surface.bits()[i] | 0xFF000000u;
  return picture;
}

// Shows the entry and takes its window from the screen once it is visible.
bool Take(const Entry& entry, px::os::PixelImage* picture) {
  entry.show();
  const ULONGLONG deadline = GetTickCount64() + kShowTimeoutMs;
  HWND window = nullptr;
  while ((window = static_cast<HWND>(px_libraryWindow(entry.role))) == nullptr || !IsWindowVisible(window)) {
    if (GetTickCount64() > deadline) return false;
    HandleMessagesFor(20);
  }
  HandleMessagesFor(300);  // the compositor catches up
  RECT area{};
  GetWindowRect(window, &area);
  *picture = Capture(area);
  return true;
}

bool WriteSheet(const std::vector<Entry>& entries, const std::vector<px::os::PixelImage>& pictures,
                const wchar_t* path) {
  int width = kMinSheetWidth, height = kMargin;
  for (const px::os::PixelImage& picture : pictures) {
    width = std::max(width, picture.width + 2 * kMargin);
    height += kLabelHeight + picture.height + kMargin;
  }
  Gdiplus::Bitmap sheet(width, height, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics graphics(&sheet);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    px::os::win32::GdiplusCanvas canvas(graphics);
    canvas.Clear(kSheetColour);
    float top = kMargin;
    for (size_t i = 0; i < pictures.size(); ++i) {
      canvas.DrawText(entries[i].label, {u"Segoe UI", 16, false}, kLabelColour, {kMargin, top});
      top += kLabelHeight;
      const px::os::PixelImage& picture = pictures[i];
      Gdiplus::Bitmap bitmap(picture.width, picture.height, picture.width * 4, PixelFormat32bppARGB,
                             reinterpret_cast<BYTE*>(const_cast<uint32_t*>(picture.pixels.data())));
      graphics.DrawImage(&bitmap, static_cast<INT>(kMargin), static_cast<INT>(top), picture.width, picture.height);
      top += picture.height + kMargin;
    }
  }
  return px::os::win32::SavePng(sheet, path);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_gallery OUTPUT.png\n");
    return 2;
  }
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok || PX_InitLib(nullptr, nullptr, 0) != 1) {
    std::fprintf(stderr, "window_gallery: the library did not start\n");
    return 1;
  }
  HWND application = ShowApplication();
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
  const std::vector<Entry> entries = Entries();
  std::vector<px::os::PixelImage> pictures;
  int status = 0;
  for (const Entry& entry : entries) {
    px::os::PixelImage picture;
    if (!Take(entry, &picture)) {
      std::fprintf(stderr, "window_gallery: a window did not show\n");
      status = 1;
      break;
    }
    pictures.push_back(std::move(picture));
  }
  if (status == 0 && !WriteSheet(entries, pictures, argv[1])) {
    std::fprintf(stderr, "window_gallery: could not write the sheet\n");
    status = 1;
  }
  if (status == 0) std::printf("wrote %ls\n", argv[1]);
  DestroyWindow(application);
  PX_FreeLib();
  Gdiplus::GdiplusShutdown(token);
  return status;
}
