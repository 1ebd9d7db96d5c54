/*
 * Implements the program's instance-event, held-event and key-name interfaces on Win32, plus
 * buffered painting and a work-area query. Create makes named manual-reset events and keeps only
 * newly created handles, which the destructor closes. SetExisting and WaitUntilGone each open an
 * event by name just for their own call.
 */
#include "program/win32/win32_support.h"

#include "os/win32/win32_dib.h"

namespace px::program::win32 {
namespace {

// char16_t and wchar_t are both 16-bit on Windows, so the cast passes the same code units.
const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

}  // namespace

Win32InstanceEvents::~Win32InstanceEvents() {
  if (show_ != nullptr) CloseHandle(show_);
  if (close_ != nullptr) CloseHandle(close_);
}

InstanceEvents::Created Win32InstanceEvents::Create(const char16_t* name) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, Wide(name));
  if (event == nullptr) return Created::kFailed;
  // For an existing name, CreateEventW still returns a handle; that handle is closed so the object
  // keeps only events it created.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(event);
    return Created::kExisted;
  }
  (std::u16string(name) == kShowEventName ? show_ : close_) = event;
  return Created::kNew;
}

bool Win32InstanceEvents::SetExisting(const char16_t* name) {
  HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, Wide(name));
  if (event == nullptr) return false;
  const bool set = SetEvent(event) != FALSE;
  CloseHandle(event);
  return set;
}

bool Win32InstanceEvents::WaitUntilGone(const char16_t* name, uint32_t timeout_ms) {
  // Polls every 50 ms until the event can no longer be opened, meaning every handle to it has
  // closed. A 1000 ms timeout gives about 20 tries.
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (GetTickCount64() < deadline) {
    HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, Wide(name));
    if (event == nullptr) return true;
    CloseHandle(event);
    Sleep(50);
  }
  return false;
}

HeldEvents::Woke Win32HeldEvents::WaitShowOrClose() {
  const HANDLE events[] = {close_, show_};  // the first set one answers: close wins
  // Any other return value, a failed wait included, counts as kClose.
  return WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1 ? Woke::kShow : Woke::kClose;
}

uint32_t Win32KeyNames::ScanCodeOf(uint32_t virtual_key) { return MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC); }

config::Text Win32KeyNames::NameOfKey(uint32_t key_parameter) {
  wchar_t name[129] = {};
  // The 129-element buffer with 128 passed leaves room for the terminator; a zero or failed length
  // yields empty text.
  const int length = GetKeyNameTextW(static_cast<LONG>(key_parameter), name, 128);
  return config::Text(reinterpret_cast<const char16_t*>(name), length > 0 ? length : 0);
}

void PaintBuffered(HWND window, const std::function<void(os::Canvas&)>& paint) {
  PAINTSTRUCT ps;
  HDC target = BeginPaint(window, &ps);
  RECT client{};
  GetClientRect(window, &client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  // A zero-size client area skips drawing, but EndPaint still runs so the update region is
  // validated.
  if (width > 0 && height > 0) {
    os::win32::DibSection surface(width, height);
    if (surface.ok()) {
      {
        Gdiplus::Graphics graphics(surface.dc());
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
        os::win32::GdiplusCanvas canvas(graphics);
        paint(canvas);
      }
      BitBlt(target, 0, 0, width, height, surface.dc(), 0, 0, SRCCOPY);
    }
  }
  EndPaint(window, &ps);
}

os::Rect WorkAreaAtPointer() {
  POINT pointer{};
  GetCursorPos(&pointer);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // MONITOR_DEFAULTTOPRIMARY falls back to the primary monitor when the pointer is on none.
  GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY), &info);
  return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

}  // namespace px::program::win32
