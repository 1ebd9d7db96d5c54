// window_gallery: shows every on-screen window of the library through PXLIB.dll, takes
// each from the screen over a sample application window, and writes one labelled PNG
// sheet, for a person to look at after a change to how a window draws.
//
//   window_gallery OUTPUT.png
//
// Run it on a screen with a compositor (scripts/gallery.sh), so that the windows' alpha
// blends as on Windows.
#include <winsock2.h>

#include "os/win32/win32_platform.h"  // the system headers as the library's ports want them

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "program_windows.h"
#include "os/win32/win32_canvas.h"
#include "os/win32/win32_dib.h"
#include "pxlib.h"
#include "translate/translator_layout.h"

namespace {

constexpr int kMargin = 24;            // around each window in its cell
constexpr int kLabelHeight = 30;
constexpr int kMinSheetWidth = 600;
constexpr uint32_t kSheetColour = 0xFFF4F4F4;
constexpr uint32_t kLabelColour = 0xFF202020;
constexpr COLORREF kApplicationColour = RGB(0x3A, 0x6E, 0xA5);  // the window the gallery shows over
constexpr DWORD kShowTimeoutMs = 5000;
constexpr wchar_t kApplicationClass[] = L"PointcraftGalleryBackdrop";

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

// The ring menu: ten items, most with a name only (their slots show their numbers).
void SetRingItems() {
  static const wchar_t* const kNames[] = {L"Close", L"Copy", L"Paste", L"Volume wheel", L"Calculator",
                                          L"Desktop", L"Snapshot", L"Translate", L"Browser", L"Lock"};
  PX_MENU_BUTTON_DATA items[10] = {};
  for (int i = 0; i < 10; ++i) {
    wcsncpy(items[i].name, kNames[i], 259);
    items[i].default_ring = i + 1;
    items[i].define.type = i == 0 ? 0 : 2;
  }
  items[9].no_hit = 1;
  PX_SetMenuItems(items, 10);
}

// Where ring slot `slot` lies for a ring opened at the centre of the primary monitor.
POINT RingSlotPoint(int slot) {
  const double size = GetSystemMetrics(SM_CXSCREEN) / 6.0;
  const double angle = ((slot - 1) * 40 - 90) * 3.14159265358979323846 / 180;
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
  return {x + static_cast<LONG>(0.36 * size * std::cos(angle)), y + static_cast<LONG>(0.36 * size * std::sin(angle))};
}

// Screen tools: the left button pressed at `from`, dragged to `to` in steps, released.
void DragPointer(POINT from, POINT to) {
  MovePointerTo(from.x, from.y);
  INPUT button{};
  button.type = INPUT_MOUSE;
  button.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &button, sizeof(button));
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    Sleep(15);
    MovePointerTo(from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps);
  }
  Sleep(30);
  button.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &button, sizeof(button));
  Sleep(100);
}

// Waits (bounded) until the library's window of `role` shows, or is hidden.
void WaitShown(int role, bool visible = true) {
  for (int i = 0; i < 100; ++i) {
    HWND window = static_cast<HWND>(px_libraryWindow(role));
    if (window != nullptr && IsWindowVisible(window) == (visible ? TRUE : FALSE)) return;
    Sleep(20);
  }
}

// Opens the ring in `variant` at the centre of the screen and rests on `slot` until its
// name shows.
void ShowRing(uint8_t variant, int slot) {
  SetRingItems();
  px_checkFunctionClose();
  WaitShown(PX_WINDOW_RING_MENU, false);
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
  const uint8_t show[2] = {variant, 1};
  PX_ExecuteAction(34, show, 2, 1, nullptr);
  WaitShown(PX_WINDOW_RING_MENU);
  Sleep(1000);  // the opening steps: a move during them hovers nothing
  const POINT at = RingSlotPoint(slot);
  SetCursorPos(at.x, at.y);
  Sleep(1000);  // the dwell, then the label's fade
}

void Click(DWORD down, DWORD up) {
  INPUT clicks[2] = {};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = down;
  clicks[1].mi.dwFlags = up;
  SendInput(2, clicks, sizeof(INPUT));
}

// A right click on slot 2 opens the picker, the system's menu window.
void ShowPicker() {
  ShowRing(0, 2);
  Click(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
}

HWND PickerMenu() { return FindWindowW(L"#32768", nullptr); }

void ClosePicker() {
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
  Sleep(200);
  px_checkFunctionClose();
}

POINT Centre() { return {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2}; }

// The window of the entry before closes first (Escape's way).
void ShowLaserPen() {
  px_checkFunctionClose();
  Sleep(800);
  PX_ToggleLaserPen(0, 0, 1);
}

void ShowHighlighterStroke() {
  PX_ToggleHighlight(0, 0);
  WaitShown(PX_WINDOW_HIGHLIGHTER);
  const POINT centre = Centre();
  // As in the capture editor: the first move after the overlay showed may be lost.
  MovePointerTo(centre.x - 300, centre.y + 40);
  Sleep(200);
  DragPointer({centre.x - 300, centre.y + 40}, {centre.x + 300, centre.y - 60});
  MovePointerTo(centre.x, centre.y);
}

void HandleMessagesFor(DWORD ms);

// Under Wine with a compositor, the last frame of a hidden overlay stays on the screen
// until a window is mapped there: the application window is shown again over it.
void RedrawApplication() {
  HWND application = FindWindowW(kApplicationClass, nullptr);
  ShowWindow(application, SW_HIDE);
  HandleMessagesFor(100);
  ShowWindow(application, SW_SHOWNOACTIVATE);
  HandleMessagesFor(200);
}

// Escape's way, for a screen tool that stays until closed: the entry after it shows
// over the plain application window.
std::function<void()> CloseScreenTool(int role) {
  return [role] {
    px_checkFunctionClose();
    WaitShown(role, false);
    RedrawApplication();
  };
}

// A notice under the cursor gives the lens something to enlarge.
void ShowMagnifier() {
  const POINT centre = Centre();
  MovePointerTo(centre.x, centre.y);
  px_notifyMessage(L"Saved !!", 3000, -1, -1);
  Sleep(300);
  PX_ToggleMag(0);
}

void ShowSnapSelection() {
  PX_ToggleSnap(1, 0, 0);
  WaitShown(PX_WINDOW_SNAP);
  const POINT centre = Centre();
  DragPointer({centre.x - 220, centre.y - 130}, {centre.x + 220, centre.y + 130});
  MovePointerTo(centre.x, centre.y);
}

// Code 37 again closes the editor without touching the clipboard.
void CloseCaptureEditor() {
  PX_ExecuteAction(37, nullptr, 0, 0, nullptr);
  WaitShown(PX_WINDOW_CAPTURE_EDITOR, false);
  RedrawApplication();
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
  DragPointer({100, 60}, {1000, 560});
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
    Click(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    Sleep(80);
  };
  pick(9);  // mosaic, over the text of a notice left on the frozen screen
  DragPointer({150, 100}, {600, 110});
  pick(8);  // highlighter
  DragPointer({220, 280}, {520, 280});
  pick(3);  // rectangle
  DragPointer({560, 160}, {760, 280});
  pick(4);  // ellipse
  DragPointer({800, 160}, {960, 280});
  pick(5);  // pen
  DragPointer({220, 340}, {420, 470});
  pick(6);  // arrow
  DragPointer({460, 480}, {640, 340});
  pick(7);  // text
  DragPointer({700, 360}, {700, 360});
  TypeText(L"Pointcraft");
  pick(2);  // select: ends the edit
  MovePointerTo(1100, 700);
}

// One window of the gallery: how to show it, and which library window to take.
struct Entry {
  const char16_t* label;
  std::function<void()> show;
  int role;
  std::function<HWND()> find = nullptr;   // the window to take when it is not a role's
  std::function<void()> after = nullptr;  // run once the window was taken
  // Windows of the settings program: their screen area, in place of a library role.
  std::function<bool(RECT*)> area = nullptr;
};

// A window of the settings program, taken by its part's area.
Entry ProgramEntry(const char16_t* label, std::function<void()> show, const char* part,
                   std::function<void()> after = nullptr) {
  Entry entry{label, std::move(show), 0, nullptr, std::move(after)};
  entry.area = [part](RECT* area) { return gallery::ProgramArea(part, area); };
  return entry;
}

// Clipboard history and translator

using Block = std::pair<UINT, std::vector<uint8_t>>;

std::vector<uint8_t> UnicodeBlock(const wchar_t* text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  return std::vector<uint8_t>(bytes, bytes + (wcslen(text) + 1) * sizeof(wchar_t));
}

std::vector<uint8_t> AnsiBlock(const char* text) { return std::vector<uint8_t>(text, text + strlen(text) + 1); }

// A packed 32-bit picture: a diagonal blend of two colours with a light square inside.
std::vector<uint8_t> PictureBlock(int width, int height, COLORREF from, COLORREF to) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  std::vector<uint8_t> dib(sizeof(header) + static_cast<size_t>(width) * height * 4);
  memcpy(dib.data(), &header, sizeof(header));
  auto* pixels = reinterpret_cast<uint32_t*>(dib.data() + sizeof(header));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int t = 255 * (x + y) / (width + height);
      auto mix = [&](int shift) { return ((from >> shift & 0xFF) * (255 - t) + (to >> shift & 0xFF) * t) / 255; };
      const bool square = x > width / 3 && x < 2 * width / 3 && y > height / 3 && y < 2 * height / 3;
      const uint32_t rgb = square ? 0xF0F0F0 : (mix(0) << 16 | mix(8) << 8 | mix(16));
      pixels[static_cast<size_t>(height - 1 - y) * width + x] = 0xFF000000u | rgb;
    }
  }
  return dib;
}

// Puts blocks on the clipboard as a program does, and lets the history see them.
void Copy(const std::vector<Block>& blocks) {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  for (const Block& block : blocks) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.second.size());
    memcpy(GlobalLock(memory), block.second.data(), block.second.size());
    GlobalUnlock(memory);
    if (SetClipboardData(block.first, memory) == nullptr) GlobalFree(memory);
  }
  CloseClipboard();
  HandleMessagesFor(150);
}

// Nine copies, oldest first: texts, rich texts with their plain text, and pictures.
void ShowHistory() {
  const UINT rich = RegisterClipboardFormatW(L"Rich Text Format");
  Copy({{CF_DIB, PictureBlock(1920, 1080, RGB(0x20, 0x60, 0xC0), RGB(0xF0, 0x90, 0x30))}});
  Copy({{CF_UNICODETEXT, UnicodeBlock(L"SELECT name, total FROM orders WHERE total > 100;")}});
  Copy({{CF_UNICODETEXT, UnicodeBlock(L"Quarterly report\r\nRevenue up 12 %")},
        {rich, AnsiBlock("{\\rtf1\\ansi {\\b Quarterly report}\\par Revenue up 12 %}")}});
  Copy({{CF_DIB, PictureBlock(300, 300, RGB(0x10, 0x90, 0x50), RGB(0xE0, 0xE0, 0x40))}});
  Copy({{CF_UNICODETEXT,
         UnicodeBlock(L"The mouse keeps nine copies. Each tile shows one of them; a click pastes it back into the "
                      L"program that had the focus, and the red mark removes it. Escape or a click outside closes "
                      L"the popup without pasting anything. Long texts are shown in a smaller font and end in an "
                      L"ellipsis when they do not fit the tile.")}});
  Copy({{CF_UNICODETEXT, UnicodeBlock(L"https://example.org/pointcraft/manual#clipboard")}});
  Copy({{CF_UNICODETEXT, UnicodeBlock(L"\u4F60\u597D\uFF0C\u4E16\u754C")},
        {rich, AnsiBlock("{\\rtf1\\ansi\\uc0 \\u20320\\u22909}")}});
  Copy({{CF_DIB, PictureBlock(800, 300, RGB(0x80, 0x20, 0x90), RGB(0x20, 0xB0, 0xD0))}});
  Copy({{CF_UNICODETEXT, UnicodeBlock(L"Meeting at 14:30 in room 2")}});
  PX_ExecuteAction(36, nullptr, 0, 0, nullptr);
}

HWND translated_program = nullptr;  // the program whose selection the translator takes

void HideHistory() {
  PX_ExecuteAction(36, nullptr, 0, 0, nullptr);
  WaitShown(PX_WINDOW_CLIPBOARD_HISTORY, false);
  RedrawApplication();
}

// A program with a text selected in its edit control, in front, so that action 22 copies
// it; and a translation service that takes the connection and never answers, so that
// the popup shows its wait animation.
void ShowTranslatorWaiting() {
  WSADATA winsock;
  WSAStartup(MAKEWORD(2, 2), &winsock);
  static SOCKET silent = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof(address);
  bind(silent, reinterpret_cast<sockaddr*>(&address), size);
  listen(silent, 1);
  getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size);
  const std::string host = "PXLIB_TRANSLATE_HOST=127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  _putenv(host.c_str());
  _putenv("PXLIB_HTTP_TIMEOUT_MS=20000");
  translated_program = CreateWindowExW(0, L"EDIT", L"Good morning! How are you today?",
                                       WS_POPUP | WS_BORDER | ES_LEFT, 80, GetSystemMetrics(SM_CYSCREEN) - 120, 600,
                                       40, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(translated_program, SW_SHOW);
  SetForegroundWindow(translated_program);
  SetFocus(translated_program);
  SendMessageW(translated_program, EM_SETSEL, 0, -1);
  HandleMessagesFor(300);
  const uint8_t show_translation[2] = {0, 0};
  PX_ExecuteAction(22, show_translation, 2, 1, nullptr);
}

// The popup hides only through its close button, which a click on it presses; the
// program with the selection goes too.
void CloseTranslator() {
  HWND popup = static_cast<HWND>(px_libraryWindow(PX_WINDOW_TRANSLATOR));
  RECT client{};
  GetClientRect(popup, &client);
  const px::translate::HeaderButtonsLayout header =
      px::translate::HeaderButtonsFor(client.right, px::translate::HeaderHeight(px::core::kDefaultFontSize));
  const px::os::Rect& close = header.buttons[px::translate::kCloseButton];
  POINT at{(close.left + close.right) / 2, (close.top + close.bottom) / 2};
  ClientToScreen(popup, &at);
  MovePointerTo(at.x, at.y);
  Sleep(100);
  Click(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
  WaitShown(PX_WINDOW_TRANSLATOR, false);
  DestroyWindow(translated_program);
  translated_program = nullptr;
  RedrawApplication();
}

// Escape in the dialog closes its function list, which would cover the panel.
void CloseProgramList() {
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
  Sleep(300);
}

std::vector<Entry> Entries() {
  return {
      {u"notice: px_notifyMessage(\"Saved !!\", 3000, -1, -1)",
       [] { px_notifyMessage(L"Saved !!", 3000, -1, -1); }, PX_WINDOW_NOTICE},
      {u"notice: two lines, at (40, 40)",
       [] { px_notifyMessage(L"C:\\Users\\me\\Desktop\\Screen Snap\\snap 0001.png\nSaved !!", 3000, 40, 40); },
       PX_WINDOW_NOTICE},
      {u"adjustment panel: action 27 at the cursor, the top-right segment hovered", ShowPanelHovered,
       PX_WINDOW_ADJUSTMENT_PANEL},
      {u"ring menu: action 34, variant 0 (sectors), slot 3 hovered with its name", [] { ShowRing(0, 3); },
       PX_WINDOW_RING_MENU},
      {u"ring menu: action 34, variant 1 (circles), slot 7 hovered with its name", [] { ShowRing(1, 7); },
       PX_WINDOW_RING_MENU},
      {u"ring picker: a right click on slot 2", ShowPicker, PX_WINDOW_RING_MENU, PickerMenu, ClosePicker},
      // Screen tools
      {u"laser pen: PX_ToggleLaserPen(0, 0, 1) at the cursor", ShowLaserPen, PX_WINDOW_LASER_DOT},
      {u"highlighter: PX_ToggleHighlight(0, 0), one stroke", ShowHighlighterStroke, PX_WINDOW_HIGHLIGHTER, nullptr,
       CloseScreenTool(PX_WINDOW_HIGHLIGHTER)},
      {u"spotlight: PX_ToggleSpotLight(1, 0), the cursor at the centre", [] { PX_ToggleSpotLight(1, 0); },
       PX_WINDOW_SPOTLIGHT, nullptr, CloseScreenTool(PX_WINDOW_SPOTLIGHT)},
      {u"magnifier: PX_ToggleMag(0), a notice under the cursor", ShowMagnifier, PX_WINDOW_MAGNIFIER, nullptr,
       CloseScreenTool(PX_WINDOW_MAGNIFIER)},
      {u"region snap: PX_ToggleSnap(1, 0, 0), a rectangle dragged", ShowSnapSelection, PX_WINDOW_SNAP, nullptr,
       CloseScreenTool(PX_WINDOW_SNAP)},
      {u"capture editor: code 37, a region, mosaic, highlighter, rectangle, ellipse, pen, arrow, text, toolbar",
       ShowCaptureEditor, PX_WINDOW_CAPTURE_EDITOR, nullptr, CloseCaptureEditor},
      {u"clipboard history: action 36 after nine copies (texts, rich texts, pictures)", ShowHistory,
       PX_WINDOW_CLIPBOARD_HISTORY, nullptr, HideHistory},
      {u"translator: action 22 on a selection, waiting for the service", ShowTranslatorWaiting,
       PX_WINDOW_TRANSLATOR},
      {u"translator: px_translatorMessage with a translation",
       [] { px_translatorMessage(L"Guten Morgen! Wie geht es dir heute?", 0, 0, 0); }, PX_WINDOW_TRANSLATOR, nullptr,
       CloseTranslator},
      ProgramEntry(u"settings program: the main dialog with the detected mouse and its marks",
                   [] {
                     px_checkFunctionClose();  // the tool of the entry before
                     gallery::StartProgram();
                   },
                   "dialog"),
      ProgramEntry(u"settings program: the function list of the first mark, its Keyboard folder open",
                   [] {
                     gallery::ClickFirstMark();
                     gallery::ClickProgram("item Keyboard");
                   },
                   "list", CloseProgramList),
      ProgramEntry(u"settings program: the key capture dialog of the slow-down key", [] {
                     gallery::ClickProgram("panel 7");
                   }, "capture"),
      ProgramEntry(u"settings program: the global settings panel", [] {
                     gallery::ClickProgram("capture-cancel");
                   }, "panel"),
  };
}

// A plain application window filling the primary monitor, under every shown window.
HWND ShowApplication() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hbrBackground = CreateSolidBrush(kApplicationColour);
  window_class.lpszClassName = kApplicationClass;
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
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);  // an edit control copies on the character Ctrl+C makes
      DispatchMessageW(&message);
    }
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
  if (entry.area) {
    RECT area{};
    while (!entry.area(&area)) {
      if (GetTickCount64() > deadline) return false;
      HandleMessagesFor(20);
    }
    HandleMessagesFor(300);
    *picture = Capture(area);
    if (entry.after) entry.after();
    return true;
  }
  HWND window = nullptr;
  auto find = [&entry] { return entry.find ? entry.find() : static_cast<HWND>(px_libraryWindow(entry.role)); };
  while ((window = find()) == nullptr || !IsWindowVisible(window)) {
    if (GetTickCount64() > deadline) return false;
    HandleMessagesFor(20);
  }
  HandleMessagesFor(300);  // the compositor catches up
  RECT area{};
  GetWindowRect(window, &area);
  *picture = Capture(area);
  if (entry.after) entry.after();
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
      std::fprintf(stderr, "window_gallery: window %zu of the list did not show\n", pictures.size() + 1);
      status = 1;
      break;
    }
    pictures.push_back(std::move(picture));
  }
  // After a failure the sheet holds the windows taken before it.
  if (!WriteSheet(entries, pictures, argv[1])) {
    std::fprintf(stderr, "window_gallery: could not write the sheet\n");
    status = 1;
  } else {
    std::printf("wrote %ls\n", argv[1]);
  }
  gallery::EndProgram();
  DestroyWindow(application);
  PX_FreeLib();
  Gdiplus::GdiplusShutdown(token);
  return status;
}
