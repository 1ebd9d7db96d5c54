// Windows, focus, input method, cursor and displays.
#include "os/win32/win32_platform.h"

#include <dwmapi.h>
#include <imm.h>

#include <vector>

namespace px::os::win32 {
namespace {

constexpr DWORD kMaxPathChars = 32768;
// The dark-frame attribute of the window manager: its number since Windows 10 2004, and
// before.
constexpr DWORD kDarkFrameAttribute = 20;
constexpr DWORD kDarkFrameAttributeBefore2004 = 19;

// The display device under `point` and its current mode.
bool CurrentModeAt(Point point, MONITORINFOEXW* monitor, DEVMODEW* mode) {
  HMONITOR handle = MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONULL);
  if (handle == nullptr) return false;
  *monitor = {};
  monitor->cbSize = sizeof(*monitor);
  if (!GetMonitorInfoW(handle, monitor)) return false;
  *mode = {};
  mode->dmSize = sizeof(*mode);
  return EnumDisplaySettingsW(monitor->szDevice, ENUM_CURRENT_SETTINGS, mode) != FALSE;
}

}  // namespace

bool SetDarkFrameWith(HWND window, SetWindowAttributeFunction set_attribute) {
  const BOOL dark = TRUE;  // a 32-bit 1
  return SUCCEEDED(set_attribute(window, kDarkFrameAttribute, &dark, sizeof(dark))) ||
         SUCCEEDED(set_attribute(window, kDarkFrameAttributeBefore2004, &dark, sizeof(dark)));
}

bool WinDesktop::ButtonsSwapped() { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }

WindowId WinDesktop::ForegroundWindow() { return IdOf(GetForegroundWindow()); }

WindowId WinDesktop::FocusWindowOf(WindowId window) {
  const DWORD thread = GetWindowThreadProcessId(WindowOf(window), nullptr);
  if (thread == 0) return 0;
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(thread, &info)) return 0;
  return IdOf(info.hwndFocus);
}

WindowId WinDesktop::ImeWindowOf(WindowId window) {
  if (window == 0) return 0;  // the system would answer for the calling thread
  return IdOf(ImmGetDefaultIMEWnd(WindowOf(window)));
}

// The input method window belongs to another program, which may be busy or hung: the
// request gives up after a short bound, or at once when the system already knows the
// program as hung.
bool WinDesktop::ImeControl(WindowId ime, uint32_t request, intptr_t value, intptr_t* answer) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(WindowOf(ime), WM_IME_CONTROL, request, value, SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT,
                           kImeAnswerTimeoutMs, &result)) {
    return false;
  }
  *answer = static_cast<intptr_t>(result);
  return true;
}

Text WinDesktop::ProcessPathOf(WindowId window) {
  DWORD process_id = 0;
  if (GetWindowThreadProcessId(WindowOf(window), &process_id) == 0) return Text();
  OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  if (!process) return Text();
  Text path(kMaxPathChars, u'\0');
  DWORD length = kMaxPathChars;
  if (!QueryFullProcessImageNameW(process.get(), 0, reinterpret_cast<wchar_t*>(&path[0]), &length)) return Text();
  path.resize(length);
  return path;
}

bool WinDesktop::CursorPos(Point* point) {
  POINT cursor = {};
  if (!GetCursorPos(&cursor)) return false;
  *point = Point{cursor.x, cursor.y};
  return true;
}

bool WinDesktop::DisplayModeAt(Point point, DisplayMode* mode) {
  MONITORINFOEXW monitor;
  DEVMODEW current;
  if (!CurrentModeAt(point, &monitor, &current)) return false;
  mode->width = current.dmPelsWidth;
  mode->height = current.dmPelsHeight;
  mode->orientation = current.dmDisplayOrientation;
  return true;
}

bool WinDesktop::ApplyDisplayMode(Point point, const DisplayMode& mode) {
  MONITORINFOEXW monitor;
  DEVMODEW wanted;
  if (!CurrentModeAt(point, &monitor, &wanted)) return false;
  wanted.dmPelsWidth = mode.width;
  wanted.dmPelsHeight = mode.height;
  wanted.dmDisplayOrientation = mode.orientation;
  wanted.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYORIENTATION;
  // No CDS_UPDATEREGISTRY: the mode lasts for this session only.
  return ChangeDisplaySettingsExW(monitor.szDevice, &wanted, nullptr, 0, nullptr) == DISP_CHANGE_SUCCESSFUL;
}

void WinDesktop::SetDarkFrame(WindowId window) { SetDarkFrameWith(WindowOf(window), DwmSetWindowAttribute); }

WindowId WinDesktop::WindowAt(Point point) { return IdOf(WindowFromPoint(POINT{point.x, point.y})); }

WindowId WinDesktop::ParentOf(WindowId window) {
  HWND parent = GetAncestor(WindowOf(window), GA_PARENT);  // the parent, never the owner
  return parent == GetDesktopWindow() ? 0 : IdOf(parent);
}

Text WinDesktop::ClassOf(WindowId window) {
  wchar_t name[256];
  const int length = GetClassNameW(WindowOf(window), name, 256);
  return length > 0 ? TextOf(name, static_cast<size_t>(length)) : Text();
}

uint32_t WinDesktop::StyleOf(WindowId window) {
  return static_cast<uint32_t>(GetWindowLongPtrW(WindowOf(window), GWL_STYLE));
}

bool WinDesktop::IsVisible(WindowId window) { return IsWindowVisible(WindowOf(window)) != FALSE; }

std::vector<WindowId> WinDesktop::ChildrenOf(WindowId window) {
  std::vector<WindowId> children;
  EnumChildWindows(
      WindowOf(window),
      [](HWND child, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<WindowId>*>(list)->push_back(IdOf(child));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

bool WinDesktop::PostMessage(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  return PostMessageW(WindowOf(window), message, wparam, lparam) != FALSE;
}

Point WinDesktop::ScreenToClient(WindowId window, Point point) {
  POINT p{point.x, point.y};
  ::ScreenToClient(WindowOf(window), &p);
  return Point{p.x, p.y};
}

Point WinDesktop::ClientToScreen(WindowId window, Point point) {
  POINT p{point.x, point.y};
  ::ClientToScreen(WindowOf(window), &p);
  return Point{p.x, p.y};
}

uint32_t WinDesktop::FileVersionHigh(const Text& path) {
  const DWORD size = GetFileVersionInfoSizeW(Wide(path), nullptr);
  if (size == 0) return 0;
  std::vector<uint8_t> data(size);
  if (!GetFileVersionInfoW(Wide(path), 0, size, data.data())) return 0;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || info == nullptr) return 0;
  return info->dwFileVersionMS;
}

}  // namespace px::os::win32
