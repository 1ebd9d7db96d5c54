// The window port on Win32: windows of the library's class "Window", layered content
// through UpdateLayeredWindow, monitors through the monitor API.
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "os/win32/win32_canvas.h"
#include "os/win32/win32_dib.h"
#include "os/win32/win32_picture_window.h"
#include "os/win32/win32_platform.h"
#include "os/win32/win32_window_class.h"

namespace px::os::win32 {
namespace {

// Posted to the window when its queue of requests was empty: the owner drains it. The
// message carries nothing; any program may post it, and it only makes the owner look.
constexpr UINT kMsgRequests = WM_APP + 0x3B0;
// Posted by Invalidate: the owner paints.
constexpr UINT kMsgPaint = WM_APP + 0x3B1;
// Requests beyond this many waiting are refused: a runaway poster cannot eat memory.
constexpr size_t kMaxQueuedRequests = 256;

// Layered, top-most, click-through, kept off the taskbar and not activated by a click.
// ExtendedStyles removes the click-through and no-activate bits when the options ask for the mouse
// or the keyboard.
constexpr DWORD kOverlayStyles = WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;

// The library's windows by role, for tests.
std::mutex g_roles_lock;
// One window per role. A later window of the same role replaces the earlier entry, and the
// destructor removes an entry only while it still names its own window.
std::map<WindowRole, HWND> g_roles;

// Opaque windows are plain top-most tool windows: not layered, so the system asks them
// to paint the parts it needs.
DWORD OpaqueStyles(const WindowOptions& options) {
  // Without WS_EX_NOACTIVATE, an opaque window that takes the keyboard can become the active
  // window.
  return WS_EX_TOPMOST | WS_EX_TOOLWINDOW | (options.takes_keyboard ? 0 : WS_EX_NOACTIVATE);
}

// Non-overlay windows get no extended style. For example, an overlay that is not opaque and does
// not take the keyboard but catches the mouse keeps WS_EX_LAYERED, WS_EX_TOPMOST, WS_EX_TOOLWINDOW
// and WS_EX_NOACTIVATE, and loses WS_EX_TRANSPARENT, so clicks reach it.
DWORD ExtendedStyles(const WindowOptions& options) {
  if (!options.overlay) return 0;
  if (options.opaque) return OpaqueStyles(options);
  DWORD styles = kOverlayStyles;
  if (options.catches_mouse) styles &= ~static_cast<DWORD>(WS_EX_TRANSPARENT);
  if (options.takes_keyboard) styles &= ~static_cast<DWORD>(WS_EX_NOACTIVATE);
  return styles;
}

// GetKeyState reports the key state as of the message being handled; a negative value means the
// key is down.
uint32_t HeldModifiers() {
  uint32_t modifiers = 0;
  if (GetKeyState(VK_SHIFT) < 0) modifiers |= kModifierShift;
  if (GetKeyState(VK_CONTROL) < 0) modifiers |= kModifierControl;
  if (GetKeyState(VK_MENU) < 0) modifiers |= kModifierAlt;
  return modifiers;
}

// The pointer action and button of a mouse message; false for other messages.
bool PointerOf(UINT message, PointerAction* action, PointerButton* button) {
  struct Row {
    UINT message;
    PointerAction action;
    PointerButton button;
  };
  // Mouse messages not listed here, such as the middle double click, make PointerOf return false
  // and go to the default handling.
  static constexpr Row kRows[] = {
      {WM_MOUSEMOVE, PointerAction::kMove, PointerButton::kNone},
      {WM_LBUTTONDOWN, PointerAction::kDown, PointerButton::kLeft},
      {WM_LBUTTONUP, PointerAction::kUp, PointerButton::kLeft},
      {WM_LBUTTONDBLCLK, PointerAction::kDoubleClick, PointerButton::kLeft},
      {WM_RBUTTONDOWN, PointerAction::kDown, PointerButton::kRight},
      {WM_RBUTTONUP, PointerAction::kUp, PointerButton::kRight},
      {WM_RBUTTONDBLCLK, PointerAction::kDoubleClick, PointerButton::kRight},
      {WM_MBUTTONDOWN, PointerAction::kDown, PointerButton::kMiddle},
      {WM_MBUTTONUP, PointerAction::kUp, PointerButton::kMiddle},
      {WM_MOUSEWHEEL, PointerAction::kWheel, PointerButton::kNone},
  };
  for (const Row& row : kRows) {
    if (row.message != message) continue;
    *action = row.action;
    *button = row.button;
    return true;
  }
  return false;
}

// UpdateLayeredWindow with ULW_ALPHA expects every colour channel already multiplied by alpha.
// Each channel becomes channel*alpha/255 rounded to nearest: with alpha 0x80, channel 0xFF gives
// (255*128+127)/255 = 128. Alpha 0xFF returns the pixel unchanged, and alpha 0 zeroes every
// channel.
uint32_t Premultiplied(uint32_t argb) {
  const uint32_t alpha = argb >> 24;
  if (alpha == 0xFF) return argb;
  auto scale = [&](int shift) { return ((argb >> shift & 0xFF) * alpha + 127) / 255 << shift; };
  return alpha << 24 | scale(16) | scale(8) | scale(0);
}

// GDI+ for the life of a window that draws. GDI+ counts its starts, so the host's own
// session (if any) is left as it is.
class GdiplusToken {
 public:
  GdiplusToken() {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
  }
  ~GdiplusToken() {
    if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
  }
  GdiplusToken(const GdiplusToken&) = delete;
  GdiplusToken& operator=(const GdiplusToken&) = delete;

 private:
  ULONG_PTR token_ = 0;
};

// One library window. Once constructed, every message of its HWND reaches OnMessage on the thread
// that made it, and other threads hand it work through Post, whose requests are drained on that
// thread.
class WinLayerWindow : public Window, public WindowTarget {
 public:
  WinLayerWindow(HWND window, WindowHandler* handler, const WindowOptions& options)
      : window_(window),
        handler_(handler),
        role_(options.role),
        takes_keyboard_(options.takes_keyboard),
        opaque_(options.opaque),
        double_clicks_(options.double_clicks),
        reports_leaving_(options.reports_leaving),
        thread_(GetCurrentThreadId()) {
    // Overlays keep GDI+ started for as long as the window lives; other windows start none.
    if (options.overlay) gdiplus_ = std::make_unique<GdiplusToken>();
    // From here on the window's messages reach OnMessage; those sent while CreateWindowExW ran got
    // the default handling.
    AttachTarget(window_, this);
    if (options.listens_to_clipboard) listening_ = AddClipboardFormatListener(window_) != FALSE;
    if (role_ == WindowRole::kNone) return;
    std::lock_guard<std::mutex> hold(g_roles_lock);
    g_roles[role_] = window_;
  }

  // Untying before DestroyWindow keeps the messages sent during destruction away from this object
  // while it is being torn down.
  ~WinLayerWindow() override {
    if (role_ != WindowRole::kNone) {
      std::lock_guard<std::mutex> hold(g_roles_lock);
      auto found = g_roles.find(role_);
      if (found != g_roles.end() && found->second == window_) g_roles.erase(found);
    }
    if (listening_) RemoveClipboardFormatListener(window_);
    AttachTarget(window_, nullptr);
    DestroyWindow(window_);  // its timers go with it
  }

  // The queue is a ring of slots made with the window, so a request without text (what
  // the hooks post) allocates nothing.
  bool Post(WindowRequest request) override {
    std::lock_guard<std::mutex> hold(queue_lock_);
    // A full ring refuses the new request rather than overwriting one that waits.
    if (queued_ == kMaxQueuedRequests) return false;
    // Slot example: with head_ 250 and 10 waiting, the new request goes to (250+10)%256 = 4. Only
    // the post that makes the queue non-empty sends kMsgRequests, so a burst of posts costs one
    // message.
    queue_[(head_ + queued_) % kMaxQueuedRequests] = std::move(request);
    if (++queued_ > 1) return true;  // the owner has been told and drains it all
    if (PostMessageW(window_, kMsgRequests, 0, 0)) return true;
    queued_ = 0;  // nobody will be told: what waits here cannot be handled
    return false;
  }

  void Quit() override { loop_.Quit(); }

  WindowId Id() const override { return IdOf(window_); }

  // The timer id comes back as WM_TIMER's wparam and reaches OnTimer. Setting the same id again
  // replaces its interval.
  bool SetTimer(uint32_t timer, uint32_t ms) override {
    return OnOwnThread() && ::SetTimer(window_, timer, ms, nullptr) != 0;
  }

  bool KillTimer(uint32_t timer) override { return OnOwnThread() && ::KillTimer(window_, timer) != FALSE; }

  // Accepts only a picture whose size equals the area and whose pixel vector holds exactly
  // width*height pixels; for example, 100x50 needs 5000.
  bool ShowLayered(const PixelImage& picture, const Rect& area, uint8_t alpha) override {
    if (!OnOwnThread() || picture.width != area.width() || picture.height != area.height() ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
      return false;
    }
    DibSection surface(picture.width, picture.height);
    if (!surface.ok()) return false;
    // The straight ARGB pixels are premultiplied into the DIB section, which UpdateLayeredWindow
    // then reads as the window's content.
    for (size_t i = 0; i < picture.pixels.size(); ++i) surface.bits()[i] = Premultiplied(picture.pixels[i]);
    // Finishes any GDI work still batched against the section before the section is read.
    GdiFlush();
    POINT position{area.left, area.top}, origin{0, 0};
    SIZE size{area.width(), area.height()};
    // `alpha` fades the whole window on top of the per-pixel alpha: 255 leaves the picture as it
    // is, and 0 makes it invisible.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    HDC screen = GetDC(nullptr);
    const BOOL updated =
        UpdateLayeredWindow(window_, screen, &position, &size, surface.dc(), &origin, 0, &blend, ULW_ALPHA);
    ReleaseDC(nullptr, screen);
    if (!updated) return false;
    const UINT activation = takes_keyboard_ ? 0 : SWP_NOACTIVATE;
    // UpdateLayeredWindow has already placed and sized the window. This call only shows it and
    // raises it among the top-most windows, activating it only when it takes the keyboard.
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | activation);
    if (takes_keyboard_) SetForegroundWindow(window_);
    return true;
  }

  bool Hide() override {
    if (!OnOwnThread()) return false;
    ShowWindow(window_, SW_HIDE);
    // A hidden window forgets its picture, so UpdatePicture fails until ShowPicture gives a new
    // one.
    picture_ = nullptr;
    return true;
  }

  bool ShowPicture(const PixelImage* picture, const Rect& area) override {
    if (!OnOwnThread() || !opaque_ || picture == nullptr || picture->width != area.width() ||
        picture->height != area.height()) {
      return false;
    }
    // Only the pointer is kept. WM_PAINT and UpdatePicture read the caller's picture, so it must
    // stay alive and keep its size until Hide or the next ShowPicture.
    picture_ = picture;
    const UINT activation = takes_keyboard_ ? 0 : SWP_NOACTIVATE;
    SetWindowPos(window_, HWND_TOPMOST, area.left, area.top, area.width(), area.height(), SWP_SHOWWINDOW | activation);
    InvalidateRect(window_, nullptr, FALSE);
    // UpdateWindow sends WM_PAINT at once, so the picture is on screen before this returns.
    UpdateWindow(window_);
    if (takes_keyboard_) {
      SetForegroundWindow(window_);
      SetFocus(window_);
    }
    return true;
  }

  // Copies just `part` straight onto the window's DC without waiting for WM_PAINT. Returns false
  // on a hidden window or before any ShowPicture.
  bool UpdatePicture(const Rect& part) override {
    if (!OnOwnThread() || picture_ == nullptr) return false;
    HDC dc = GetDC(window_);
    CopyPicturePart(dc, *picture_, part);
    ReleaseDC(window_, dc);
    return true;
  }

  bool SetCursorShape(CursorShape shape) override { return UseCursor(SystemCursor(shape)); }

  bool SetCursorImage(const CursorImage* image) override {
    return image != nullptr && UseCursor(CursorOf(*image));
  }

  // Each call posts its own message, so each call leads to one OnPaint on the owner's thread.
  bool Invalidate() override { return OnOwnThread() && PostMessageW(window_, kMsgPaint, 0, 0) != FALSE; }

  void Run() override {
    if (OnOwnThread()) loop_.Run();
  }

  // A handled message returns true, with `result` set where the message needs one; false passes
  // the message on to DefWindowProcW.
  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override {
    switch (message) {
      case kMsgRequests:
        DrainRequests();
        return true;
      case kMsgPaint:
        handler_->OnPaint();
        return true;
      case WM_TIMER:
        handler_->OnTimer(static_cast<uint32_t>(wparam));
        return true;
      case WM_SETCURSOR:
        // Outside the client area the default handling picks the cursor. TRUE tells the system
        // that a cursor was set.
        if (LOWORD(lparam) != HTCLIENT) return false;
        SetCursor(Pointer());
        *result = TRUE;
        return true;
      case WM_MOUSEACTIVATE:
        *result = takes_keyboard_ ? MA_ACTIVATE : MA_NOACTIVATE;
        return true;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_KEYUP:
      case WM_SYSKEYUP:
        handler_->OnKey(KeyOf(message, wparam, lparam));
        return true;
      case WM_CHAR:
        handler_->OnCharacter(static_cast<char16_t>(wparam));
        return true;
      case WM_CLIPBOARDUPDATE:
        handler_->OnClipboardUpdate();
        return true;
      // OnCaptureLost is only a notice: returning false lets the default handling still run.
      case WM_CAPTURECHANGED:
      case WM_KILLFOCUS:
        handler_->OnCaptureLost();
        return false;
      case WM_PAINT:
        return opaque_ && PaintFromPicture();
      case WM_ERASEBKGND:
        if (!opaque_) return false;
        *result = 1;  // the picture covers it all
        return true;
      case WM_MOUSELEAVE:
        // The system sends WM_MOUSELEAVE once per TrackMouseEvent request. Left clears the flag so
        // the next move asks again.
        return reports_leaving_ && Left();
    }
    return OnPointerMessage(message, wparam, lparam);
  }

 private:
  // The cursor over the client area: one set by shape or image, else the arrow.
  HCURSOR Pointer() const { return cursor_ != nullptr ? cursor_ : SystemCursor(CursorShape::kArrow); }

  // Windows sets a window's timers only from its own thread; Wine checks nothing.
  bool OnOwnThread() const { return GetCurrentThreadId() == thread_; }

  bool PaintFromPicture() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (picture_ != nullptr) {
      // Only the part the system wants painted, taken from rcPaint, is copied. Without a picture,
      // BeginPaint and EndPaint merely validate the window.
      CopyPicturePart(dc, *picture_, {paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom});
    }
    EndPaint(window_, &paint);
    return true;
  }

  // The cursor answers WM_SETCURSOR from now on, and shows at once when the pointer is
  // over the window.
  bool UseCursor(HCURSOR cursor) {
    // A null cursor, meaning a shape or image the system could not give, is refused and the
    // previous cursor stays.
    if (!OnOwnThread() || cursor == nullptr) return false;
    cursor_ = cursor;
    POINT at;
    // The cursor changes now only when this window is under the pointer, so another window's
    // cursor is left alone.
    if (GetCursorPos(&at) && WindowFromPoint(at) == window_) SetCursor(cursor_);
    return true;
  }

  bool Left() {
    tracking_leave_ = false;
    PointerEvent event;
    event.action = PointerAction::kLeave;
    handler_->OnPointer(event);
    return true;
  }

  // A press within the system's double-click time and distance of the last one.
  bool IsSecondClick(POINT point) {
    const LONG time = GetMessageTime();
    // The DWORD difference stays right when the message clock wraps between presses. The
    // double-click rectangle is centred on the first press, hence half its width and height each
    // way. A zero last_press_time_ means no first press is pending.
    const bool second = last_press_time_ != 0 && static_cast<DWORD>(time - last_press_time_) <= GetDoubleClickTime() &&
                        std::abs(point.x - last_press_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                        std::abs(point.y - last_press_.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // Example: with a 500 ms double-click time, presses at 1000, 1200 and 1400 inside the
    // rectangle count as first, second and then a new first, because the second press resets the
    // time to 0.
    last_press_time_ = second ? 0 : time;  // a third press starts a new pair
    last_press_ = point;
    return second;
  }

  static KeyEvent KeyOf(UINT message, WPARAM wparam, LPARAM lparam) {
    KeyEvent event;
    event.down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    event.vk = static_cast<uint16_t>(wparam);
    // Bit 30 holds the key's previous state; set on a key-down, it marks an auto-repeat.
    event.repeat = event.down && (lparam & (1 << 30)) != 0;
    event.modifiers = HeldModifiers();
    return event;
  }

  // The window keeps the mouse from a press to its release, so a drag that leaves it
  // still ends here.
  bool OnPointerMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    PointerEvent event;
    if (!PointerOf(message, &event.action, &event.button)) return false;
    // Coordinates are signed 16-bit values. They are negative on monitors left of or above the
    // primary one, and reading them through the signed cast keeps them negative.
    POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    if (event.action == PointerAction::kWheel) {
      event.wheel = static_cast<short>(HIWORD(wparam));  // wheel positions come in screen coordinates
    } else {
      // Other mouse messages carry client coordinates, so after this every handler gets screen
      // coordinates.
      ClientToScreen(window_, &point);
    }
    event.point = {point.x, point.y};
    event.modifiers = HeldModifiers();
    // With double_clicks_, a second left press within the double-click time and distance becomes
    // kDoubleClick, and the press after it starts over.
    if (double_clicks_ && message == WM_LBUTTONDOWN && IsSecondClick(point)) event.action = PointerAction::kDoubleClick;
    // Leave tracking is requested once per entry; tracking_leave_ stays true until WM_MOUSELEAVE
    // arrives.
    if (reports_leaving_ && message == WM_MOUSEMOVE && !tracking_leave_) {
      TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_, 0};
      tracking_leave_ = TrackMouseEvent(&track) != FALSE;
    }
    // With capture, moves and the release outside the window still come here.
    if (event.action == PointerAction::kDown || event.action == PointerAction::kDoubleClick) SetCapture(window_);
    if (event.action == PointerAction::kUp && GetCapture() == window_) ReleaseCapture();
    handler_->OnPointer(event);
    return true;
  }

  // Takes one request at a time and calls the handler with the lock released, so OnRequest may
  // Post again without deadlock. A request posted that way is picked up in this same loop.
  void DrainRequests() {
    for (;;) {
      WindowRequest request;
      {
        std::lock_guard<std::mutex> hold(queue_lock_);
        if (queued_ == 0) return;
        request = std::move(queue_[head_]);
        head_ = (head_ + 1) % kMaxQueuedRequests;
        --queued_;
      }
      handler_->OnRequest(request);
    }
  }

  HWND window_;
  WindowHandler* handler_;
  const WindowRole role_;
  const bool takes_keyboard_;
  const bool opaque_;
  const bool double_clicks_;
  const bool reports_leaving_;
  const DWORD thread_;
  const PixelImage* picture_ = nullptr;  // opaque windows: what they show
  HCURSOR cursor_ = nullptr;             // by shape or image; null: see Pointer()
  bool tracking_leave_ = false;
  LONG last_press_time_ = 0;
  POINT last_press_{0, 0};
  bool listening_ = false;  // a clipboard format listener
  std::unique_ptr<GdiplusToken> gdiplus_;
  std::mutex queue_lock_;
  // All kMaxQueuedRequests slots are made at construction. head_ is the oldest request, and
  // queued_ counts those waiting from it, wrapping round the ring.
  std::vector<WindowRequest> queue_ = std::vector<WindowRequest>(kMaxQueuedRequests);
  size_t head_ = 0;
  size_t queued_ = 0;
  WinMessageLoop loop_;
};

Monitor MonitorOf(HMONITOR handle) {
  Monitor monitor;
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  // On failure the monitor is left default, and MonitorNear reads its zero-width area as that
  // failure.
  if (!GetMonitorInfoW(handle, &info)) return monitor;
  monitor.area = {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
  monitor.work_area = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
  monitor.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  // The current display mode of the monitor's device: its width and height in pixels and its
  // orientation. The mode stays default when the settings cannot be read.
  if (EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode)) {
    monitor.mode = {mode.dmPelsWidth, mode.dmPelsHeight, mode.dmDisplayOrientation};
  }
  return monitor;
}

// Returning TRUE keeps the enumeration going to the next monitor.
BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM list) {
  reinterpret_cast<std::vector<Monitor>*>(list)->push_back(MonitorOf(handle));
  return TRUE;
}

}  // namespace

// Registers the class on first use. On failure no object is made and the handler is never called.
std::unique_ptr<Window> WinWindows::CreateOwnedWindow(const WindowOptions& options, WindowHandler* handler) {
  if (!RegisterLibraryWindowClass()) return nullptr;
  HWND window = nullptr;
  // A message-only window is never shown and only receives messages; it gets no extended styles
  // and no owner.
  if (options.message_only) {
    window = CreateWindowExW(0, kLibraryWindowClass, Wide(options.title), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             OwnModule(), nullptr);
  } else {
    // WS_POPUP has no frame or caption. The starting place and size are replaced when the window
    // is shown.
    window = CreateWindowExW(ExtendedStyles(options), kLibraryWindowClass, Wide(options.title), WS_POPUP,
                             20, 20, 20, 20, WindowOf(options.owner), nullptr, OwnModule(), nullptr);
  }
  if (window == nullptr) return nullptr;
  return std::make_unique<WinLayerWindow>(window, handler, options);
}

// Returns 0 when no live window holds the role.
WindowId WinWindows::WindowOfRole(WindowRole role) {
  std::lock_guard<std::mutex> hold(g_roles_lock);
  auto found = g_roles.find(role);
  return found == g_roles.end() ? 0 : IdOf(found->second);
}

std::vector<Monitor> WinWindows::Monitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

// MONITOR_DEFAULTTONEAREST picks the closest monitor even for a point that lies off every screen.
bool WinWindows::MonitorNear(Point point, Monitor* monitor) {
  HMONITOR handle = MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONEAREST);
  if (handle == nullptr) return false;
  *monitor = MonitorOf(handle);
  return monitor->area.width() > 0;
}

// The bounding rectangle of all monitors. Left and top are negative when a monitor lies left of or
// above the primary one.
Rect WinWindows::VirtualScreen() {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::unique_ptr<Canvas> WinWindows::CanvasOn(PixelImage& picture) { return CanvasOnPicture(picture); }

std::unique_ptr<CursorImage> WinWindows::MakeCursor(const PixelImage& picture, Point hotspot) {
  return CursorFromPicture(picture, hotspot);
}

std::unique_ptr<CursorImage> WinWindows::LoadResourceCursor(ModuleId module, uint32_t resource, int size) {
  return CursorFromResource(static_cast<HINSTANCE>(module), resource, size);
}

std::unique_ptr<Canvas> WinWindows::CanvasOnPart(PixelImage& picture, const Rect& clip) {
  return CanvasOnPicturePart(picture, clip);
}

bool WinWindows::CaptureScreen(const Rect& area, PixelImage* picture) {
  if (area.width() <= 0 || area.height() <= 0) return false;
  DibSection copy(area.width(), area.height());
  if (!copy.ok()) return false;
  HDC screen = GetDC(nullptr);
  const BOOL copied =
      BitBlt(copy.dc(), 0, 0, area.width(), area.height(), screen, area.left, area.top, SRCCOPY | CAPTUREBLT);
  ReleaseDC(nullptr, screen);
  if (!copied) return false;
  GdiFlush();
  const size_t count = static_cast<size_t>(area.width()) * area.height();
  picture->width = area.width();
  picture->height = area.height();
  // Forcing the alpha byte makes the copy opaque: a screen pixel 0x00112233 is stored as
  // 0xFF112233.
  picture->pixels.resize(count);
  // A screen copy leaves the alpha byte 0.
  for (size_t i = 0; i < count; ++i) picture->pixels[i] = copy.bits()[i] | 0xFF000000u;
  return true;
}

}  // namespace px::os::win32
