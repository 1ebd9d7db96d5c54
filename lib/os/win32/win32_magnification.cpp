// The magnification library on Win32, loaded with LoadLibrary and GetProcAddress (it is
// not on every system, and the toolchain has no import library for it). The lens is a
// "Magnifier" control filling the lens window, whose window is left out of the control's
// picture, so the lens never shows itself.
#include <mutex>

#include "os/magnification.h"
#include "os/win32/win32_platform.h"
#include "os/win32/win32_window_class.h"

namespace px::os::win32 {
namespace {

// The library's own types and values.
struct MagTransform {
  float v[3][3];
};
constexpr DWORD kFilterExclude = 0;  // MW_FILTERMODE_EXCLUDE
constexpr wchar_t kMagnifierClass[] = L"Magnifier";

using MagInitializeFunction = BOOL(WINAPI*)();
using MagSetWindowSourceFunction = BOOL(WINAPI*)(HWND, RECT);
using MagSetWindowTransformFunction = BOOL(WINAPI*)(HWND, MagTransform*);
using MagSetWindowFilterListFunction = BOOL(WINAPI*)(HWND, DWORD, int, HWND*);

template <typename Function>
bool Find(HMODULE library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  return *function != nullptr;
}

class WinMagnification : public MagnificationPort {
 public:
  bool Available() override {
    std::call_once(loaded_, [this] { available_ = Load(); });
    return available_;
  }

  WindowId AttachLens(WindowId host, int side) override {
    if (!Available()) return 0;
    HWND window = WindowOf(host);
    HWND control = CreateWindowExW(0, kMagnifierClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, side, side, window,
                                   nullptr, OwnModule(), nullptr);
    if (control == nullptr) return 0;
    // A window drawn by UpdateLayeredWindow shows no child; constant alpha lets the
    // control draw. Set last: until then the window can still take the screen copy.
    if (!set_filter_(control, kFilterExclude, 1, &window) || !SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA)) {
      DestroyWindow(control);
      return 0;
    }
    HRGN round = CreateEllipticRgn(0, 0, side + 1, side + 1);
    if (round != nullptr && !SetWindowRgn(window, round, FALSE)) DeleteObject(round);  // else the window owns it
    return IdOf(control);
  }

  bool ShowLens(WindowId host, WindowId control, const Rect& area, const Rect& source, float scale_x,
                float scale_y) override {
    MagTransform transform{{{scale_x, 0, 0}, {0, scale_y, 0}, {0, 0, 1}}};
    const RECT rect{source.left, source.top, source.right, source.bottom};
    if (!set_transform_(WindowOf(control), &transform) || !set_source_(WindowOf(control), rect)) return false;
    return SetWindowPos(WindowOf(host), HWND_TOPMOST, area.left, area.top, area.width(), area.height(),
                        SWP_NOACTIVATE | SWP_SHOWWINDOW) != FALSE;
  }

 private:
  bool Load() {
    HMODULE library = LoadLibraryW(L"Magnification.dll");
    if (library == nullptr) return false;
    MagInitializeFunction initialize = nullptr;
    if (Find(library, "MagInitialize", &initialize) && Find(library, "MagSetWindowSource", &set_source_) &&
        Find(library, "MagSetWindowTransform", &set_transform_) &&
        Find(library, "MagSetWindowFilterList", &set_filter_) && initialize()) {
      return true;  // kept loaded for the life of the process
    }
    FreeLibrary(library);
    return false;
  }

  std::once_flag loaded_;
  bool available_ = false;
  MagSetWindowSourceFunction set_source_ = nullptr;
  MagSetWindowTransformFunction set_transform_ = nullptr;
  MagSetWindowFilterListFunction set_filter_ = nullptr;
};

}  // namespace
}  // namespace px::os::win32

namespace px::os {

MagnificationPort& Magnification() {
  static win32::WinMagnification magnification;
  return magnification;
}

}  // namespace px::os
