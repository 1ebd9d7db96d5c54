/*
 * Runs a modal dialog that records a key combination from raw keyboard input and from a library
 * hook. RunKeyCapture builds the dialog on its own stack and runs it; Open registers raw input and
 * publishes the dialog in two atomics, and WM_DESTROY clears them. While published, the free
 * functions forward hook keys, close the dialog or report its button centres. A result comes back
 * only when OK was clicked and the capture can be confirmed.
 */
#include "program/win32/key_capture_dialog.h"

#include <algorithm>
#include <atomic>

#include "program/key_capture_view.h"
#include "program/win32/program_resources.h"
#include "program/win32/win32_support.h"

namespace px::program::win32 {
namespace {

// HID Generic Desktop usage page, with keyboard as its usage.
constexpr USHORT kGenericDesktop = 1;
constexpr USHORT kKeyboardUsage = 6;

class KeyCaptureDialog {
 public:
  explicit KeyCaptureDialog(const KeyCaptureRequest& request)
      : request_(request), capture_(request.slowdown, names_), layout_(LayOutKeyCapture(request.scale)) {}

  friend INT_PTR CALLBACK DialogProcedure<KeyCaptureDialog>(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void OnHookKey(const PX_KEY_EVENT_BLOCK& key) {
    capture_.OnKeyEvent(KeySource::kLibraryHook, key.vkey, key.scan, key.down != 0);
    InvalidateRect(window_, nullptr, FALSE);
  }
  HWND window() const { return window_; }
  POINT ButtonCentre(bool ok) const {
    const os::RectF& box = ok ? layout_.ok : layout_.cancel;
    POINT centre{static_cast<LONG>(box.x + box.width / 2), static_cast<LONG>(box.y + box.height / 2)};
    ClientToScreen(window_, &centre);
    return centre;
  }
  bool confirmed() const { return confirmed_; }
  const KeyCapture& capture() const { return capture_; }

 private:
  INT_PTR Start(HWND window);
  INT_PTR Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Open();
  void OnRawInput(HRAWINPUT input);
  void OnClick(os::PointF point);
  void Paint();

  KeyCaptureRequest request_;
  Win32KeyNames names_;
  KeyCapture capture_;
  RepeatFilter repeats_;
  KeyCaptureLayout layout_;
  HWND window_ = nullptr;
  bool confirmed_ = false;
};

// Set only between Open and WM_DESTROY; RunKeyCapture refuses a second dialog while it is set.
std::atomic<KeyCaptureDialog*> open_dialog{nullptr};
std::atomic<HWND> open_window{nullptr};

INT_PTR KeyCaptureDialog::Start(HWND window) {
  window_ = window;
  Open();
  return FALSE;
}

void KeyCaptureDialog::Open() {
  const os::Rect work = WorkAreaAtPointer();
  const int width = static_cast<int>(layout_.width), height = static_cast<int>(layout_.height);
  // Keeps the dialog inside the work area: with the work area 0..1920, width 400 and at.x 1800, x
  // becomes 1520.
  const int x = std::max(work.left, std::min(static_cast<int>(request_.at.x), work.right - width));
  const int y = std::max(work.top, std::min(static_cast<int>(request_.at.y), work.bottom - height));
  SetWindowPos(window_, HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW);
  // RIDEV_INPUTSINK delivers keys even when the dialog is not in the foreground.
  RAWINPUTDEVICE keyboard{kGenericDesktop, kKeyboardUsage, RIDEV_INPUTSINK, window_};
  RegisterRawInputDevices(&keyboard, 1, sizeof(keyboard));
  SetForegroundWindow(window_);
  open_window = window_;
  open_dialog = this;
}

INT_PTR KeyCaptureDialog::Handle(UINT message, WPARAM, LPARAM lparam) {
  switch (message) {
    case WM_INPUT:
      OnRawInput(reinterpret_cast<HRAWINPUT>(lparam));
      return FALSE;
    case WM_PAINT:
      Paint();
      return TRUE;
    case WM_ERASEBKGND:
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_LBUTTONDOWN: {
      const os::PointF point = ClientPoint(lparam);
      // A press outside every control drags the dialog by its caption.
      if (HitKeyCapture(layout_, point) == CaptureControl::kNone) {
        ReleaseCapture();
        SendMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      }
      return TRUE;
    }
    case WM_LBUTTONUP:
      OnClick(ClientPoint(lparam));
      return TRUE;
    case WM_COMMAND:  // Enter and Esc arrive as commands: the keys are being captured
      return TRUE;
    case WM_CLOSE:
      // Closing counts as Cancel.
      EndDialog(window_, IDCANCEL);
      return TRUE;
    case WM_DESTROY: {
      // Raw input is unregistered, and the dialog stops being reachable before its object goes
      // away.
      RAWINPUTDEVICE keyboard{kGenericDesktop, kKeyboardUsage, RIDEV_REMOVE, nullptr};
      RegisterRawInputDevices(&keyboard, 1, sizeof(keyboard));
      open_dialog = nullptr;
      open_window = nullptr;
      return FALSE;
    }
    default:
      return FALSE;
  }
}

void KeyCaptureDialog::OnRawInput(HRAWINPUT input) {
  RAWINPUT record{};
  UINT size = sizeof(record);
  // A keyboard record fits in the fixed buffer; (UINT)-1 means the read failed.
  if (GetRawInputData(input, RID_INPUT, &record, &size, sizeof(RAWINPUTHEADER)) == static_cast<UINT>(-1)) return;
  if (record.header.dwType != RIM_TYPEKEYBOARD) return;
  const RAWKEYBOARD& key = record.data.keyboard;
  uint32_t scan = key.MakeCode;
  // E0/E1-prefixed keys get kExtended added, so keys sharing a make code stay distinct.
  if ((key.Flags & (RI_KEY_E0 | RI_KEY_E1)) != 0) scan += kExtended;
  const bool down = (key.Flags & RI_KEY_BREAK) == 0;
  // Events that RepeatFilter rejects never reach the capture.
  if (!repeats_.Accept(scan, down)) return;
  capture_.OnKeyEvent(KeySource::kRawInput, key.VKey, scan, down);
  InvalidateRect(window_, nullptr, FALSE);
}

void KeyCaptureDialog::OnClick(os::PointF point) {
  const uint8_t groups[] = {kCtrlGroup, kShiftGroup, kAltGroup, kWinGroup};
  const CaptureControl control = HitKeyCapture(layout_, point);
  switch (control) {
    case CaptureControl::kOk:
      if (!capture_.CanConfirm()) return;
      confirmed_ = true;
      EndDialog(window_, IDOK);
      return;
    case CaptureControl::kCancel:
      EndDialog(window_, IDCANCEL);
      return;
    case CaptureControl::kNone:
      return;
    default: {
      // The groups follow the modifier controls in order from kCtrl. A click sets the group when
      // it is not yet held and clears it otherwise.
      const uint8_t group = groups[int(control) - int(CaptureControl::kCtrl)];
      capture_.SetGroup(group, (capture_.modifiers() & group) == 0);
      InvalidateRect(window_, nullptr, FALSE);
    }
  }
}

void KeyCaptureDialog::Paint() {
  KeyCaptureView view;
  view.title = request_.texts(u"custom key");
  config::Text prompt = request_.texts(u"wait key");
  if (request_.slowdown) prompt += u" " + request_.texts(u"slowdown key tip");
  view.prompt = prompt;
  view.combination = capture_.text();
  view.ok = request_.texts(u"ok");
  view.cancel = request_.texts(u"cancel");
  // Falls back to English labels when the texts lookup comes back empty.
  if (view.ok.empty()) view.ok = u"OK";
  if (view.cancel.empty()) view.cancel = u"Cancel";
  view.font_family = request_.font_family;
  view.modifiers = capture_.modifiers();
  view.can_confirm = capture_.CanConfirm();
  PaintBuffered(window_, [&](os::Canvas& canvas) { PaintKeyCapture(canvas, layout_, view); });
}

}  // namespace

std::optional<CapturedKeys> RunKeyCapture(const KeyCaptureRequest& request) {
  // Returns nothing while another capture is open, on Cancel or close, or when the capture cannot
  // be confirmed.
  if (open_dialog.load() != nullptr) return std::nullopt;
  KeyCaptureDialog dialog(request);
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kKeyDialog), request.owner,
                  DialogProcedure<KeyCaptureDialog>, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog.confirmed() || !dialog.capture().CanConfirm()) return std::nullopt;
  return CapturedKeys{dialog.capture().key(), dialog.capture().modifiers(), dialog.capture().text()};
}

void ForwardHookKey(const PX_KEY_EVENT_BLOCK& key) {
  if (KeyCaptureDialog* dialog = open_dialog.load()) dialog->OnHookKey(key);
}

void CloseKeyCapture() {
  // Posting WM_CLOSE ends the dialog as a Cancel.
  if (HWND window = open_window.load()) PostMessageW(window, WM_CLOSE, 0, 0);
}

bool KeyCaptureOpen() { return open_dialog.load() != nullptr; }

HWND KeyCaptureWindow() { return open_window.load(); }

std::optional<POINT> KeyCaptureButton(bool ok) {
  KeyCaptureDialog* dialog = open_dialog.load();
  if (dialog == nullptr) return std::nullopt;
  return dialog->ButtonCentre(ok);
}

}  // namespace px::program::win32
