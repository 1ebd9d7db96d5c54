/*
 * One window procedure serves the library's class. It finds the object tied to each window through
 * the window's user data and lets that object answer, falling back to the default handling. The
 * class is registered once per process under the module that holds this code.
 */
#include "os/win32/win32_window_class.h"

namespace px::os::win32 {
namespace {

LRESULT CALLBACK LibraryWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until AttachTarget runs, and null again after it unties the window, so early and late
  // messages get the default handling.
  auto* target = reinterpret_cast<WindowTarget*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  LRESULT result = 0;
  if (target != nullptr && target->OnMessage(message, wparam, lparam, &result)) return result;
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

HINSTANCE OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&LibraryWindowProc), &module);
  return module;
}

bool RegisterLibraryWindowClass() {
  // The static is initialised once, so later calls return the first outcome, a failure included.
  static const bool registered = [] {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = LibraryWindowProc;
    window_class.hInstance = OwnModule();
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kLibraryWindowClass;
    // A class already registered by this module counts as success.
    return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

void AttachTarget(HWND window, WindowTarget* target) {
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target));
}

}  // namespace px::os::win32
