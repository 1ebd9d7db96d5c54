// Small Windows pieces the program's windows share: the named events of the single
// instance, the system's key names, painting through a canvas into an off-screen
// bitmap, and the work area under the pointer.
#pragma once

#include "os/win32/win32_canvas.h"
#include "os/win32/win32_platform.h"

#include <functional>

#include "program/key_capture.h"
#include "program/start_options.h"

namespace px::program::win32 {

// The dialog procedure of a window object handed over as the dialog's creation
// parameter: WM_INITDIALOG keeps the object with the window and answers with the
// object's Start(window); every later message goes to its Handle.
template <class Window>
INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(window, DWLP_USER, lparam);
    return reinterpret_cast<Window*>(lparam)->Start(window);
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, DWLP_USER));
  return self == nullptr ? FALSE : self->Handle(message, wparam, lparam);
}

class Win32InstanceEvents final : public InstanceEvents {
 public:
  ~Win32InstanceEvents() override;
  Created Create(const char16_t* name) override;
  bool SetExisting(const char16_t* name) override;
  bool WaitUntilGone(const char16_t* name, uint32_t timeout_ms) override;

  HANDLE show() const { return show_; }
  HANDLE close() const { return close_; }

 private:
  HANDLE show_ = nullptr;
  HANDLE close_ = nullptr;
};

class Win32HeldEvents final : public HeldEvents {
 public:
  Win32HeldEvents(HANDLE show, HANDLE close) : show_(show), close_(close) {}
  Woke WaitShowOrClose() override;
  void ResetShow() override { ResetEvent(show_); }

 private:
  HANDLE show_;
  HANDLE close_;
};

class Win32KeyNames final : public KeyNameSource {
 public:
  uint32_t ScanCodeOf(uint32_t virtual_key) override;
  config::Text NameOfKey(uint32_t key_parameter) override;
};

// Paints the window's client area through `paint` into a bitmap, then copies it in one
// step (no flicker). Call from WM_PAINT.
void PaintBuffered(HWND window, const std::function<void(os::Canvas&)>& paint);

// The work area of the monitor that holds the mouse pointer.
os::Rect WorkAreaAtPointer();

inline os::PointF ClientPoint(LPARAM lparam) {
  return {float(static_cast<short>(LOWORD(lparam))), float(static_cast<short>(HIWORD(lparam)))};
}

}  // namespace px::program::win32
