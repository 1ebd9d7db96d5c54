/*
 * Adds and removes a window's notification-area icon, which the shell knows by window handle plus
 * kTrayIconId. Clicks come back to the window as kTrayMessage.
 */
#include "program/win32/tray_icon.h"

#include <shellapi.h>

#include "program/tray_clicks.h"
#include "program/win32/program_resources.h"

namespace px::program::win32 {

bool TrayIcon::Add(HWND window, HINSTANCE instance) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window;
  data.uID = kTrayIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  data.hIcon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(PX_RESOURCE_ICON), IMAGE_ICON, 64, 64, LR_DEFAULTCOLOR));
  lstrcpynW(data.szTip, L"Tavora Mouse Setting", ARRAYSIZE(data.szTip));
  // Deleting first clears an icon still registered under the same window and id, so NIM_ADD does
  // not fail on a duplicate.
  Shell_NotifyIconW(NIM_DELETE, &data);
  return Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

// Only hWnd and uID are filled, because that pair is all the shell needs to find the icon.
void TrayIcon::Remove(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window;
  data.uID = kTrayIconId;
  Shell_NotifyIconW(NIM_DELETE, &data);
}

}  // namespace px::program::win32
