// The library's window class "Window": one window procedure serves every window of the
// library (the raw-input window, overlays, message-only windows) and hands each message
// to the object tied to the window.
#pragma once

#include "os/win32/win32_platform.h"

namespace px::os::win32 {

constexpr wchar_t kLibraryWindowClass[] = L"Window";

class WindowTarget {
 public:
  virtual ~WindowTarget() = default;
  // True when the message was handled, its result in `result`; otherwise the default
  // handling follows.
  virtual bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) = 0;
};

// The module that holds the library's code (the DLL, or a test program that compiles
// the ports in).
HINSTANCE OwnModule();

// Registers the class once per process; false when the system refuses.
bool RegisterLibraryWindowClass();

// Ties `target` to `window`; null unties it, after which the window gets the default
// handling.
void AttachTarget(HWND window, WindowTarget* target);

}  // namespace px::os::win32
