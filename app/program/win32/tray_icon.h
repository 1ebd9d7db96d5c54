// The notification-area icon: identifier 60001, callback message 60000, the program's
// icon and its name as the tip. Adding again after the shell restarted is harmless.
#pragma once

#include "os/win32/win32_platform.h"

namespace px::program::win32 {

struct TrayIcon {
  static bool Add(HWND window, HINSTANCE instance);
  static void Remove(HWND window);
};

}  // namespace px::program::win32
