// The window port: windows that the library draws over the desktop (notices, panels,
// popups) and hidden message-only windows, with the monitors they are placed on.
//
// Every window has one owner thread, the thread that created it. Only that thread sets
// and kills its timers, shows, hides, moves or repaints it; both implementations refuse
// such a call from another thread (false), and the simulated one also records it as a
// violation that tests check. Other threads Post a request: its data is copied into the
// window's queue, and the message that announces it carries no pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "os/canvas.h"
#include "os/platform.h"

namespace px::os {

// A rectangle in screen coordinates; right and bottom are excluded.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool Contains(Point point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }
};

struct Monitor {
  Rect area;       // in desktop coordinates: the virtual screen's
  Rect work_area;  // the area without the task bar
  // The display's own mode. Its width and height differ from the area's when the desktop
  // is scaled (125 % makes a 2560-pixel mode a 2048-pixel wide area).
  DisplayMode mode;
  bool primary = false;
};

// What tests look library windows up by: several windows share the class "Window" and
// carry random titles.
enum class WindowRole : uint8_t {
  kNone = 0,
  kNotice = 1,
  kAdjustmentPanel = 2,
  kRingMenu = 3,
  kRingPicker = 4,  // the hidden owner of the ring's picker menu
  kCaptureEditor = 10,
  kCaptureToolbar = 11,
  kCaptureHelper = 12,
  // Clipboard history and translator.
  kClipboardHistory = 13,
  kTranslatorPopup = 14,
  // 3-4 the ring menu, 5-9 the presentation tools and snap, 10-12 the capture editor,
  // 13-15 clipboard history and the translator.
};

struct WindowOptions {
  WindowRole role = WindowRole::kNone;
  Text title;
  // A hidden window that only receives messages: no position, never shown.
  bool message_only = false;
  // Shown over every other window, lets the mouse through to the windows below, and is
  // left out of the task bar. Such windows are shown without activation and never take
  // the keyboard focus.
  bool overlay = false;
  // An overlay that catches the mouse instead of letting it through: OnPointer gets it.
  bool catches_mouse = false;
  // An overlay that takes the keyboard focus when shown, for OnKey and OnCharacter.
  bool takes_keyboard = false;
  // Capture editor: an overlay that is opaque (not layered). Its content is a picture
  // that the owner keeps and shows with ShowPicture; the window copies from it whatever
  // part the system asks to be painted.
  bool opaque = false;
  // The window that owns this one: it stays above its owner.
  WindowId owner = 0;
  // A second press of the left button soon after the first and near it (as the system
  // counts a double click) comes as kDoubleClick instead of kDown.
  bool double_clicks = false;
  // The pointer leaving the window comes as kLeave.
  bool reports_leaving = false;
  // The window hears of every change of the clipboard (OnClipboardUpdate) while it
  // exists.
  bool listens_to_clipboard = false;
};

enum class PointerAction : uint8_t { kMove, kDown, kUp, kDoubleClick, kWheel, kLeave };
enum class PointerButton : uint8_t { kNone, kLeft, kRight, kMiddle };

// Modifier keys held during a pointer or key event.
constexpr uint32_t kModifierShift = 1u << 0;
constexpr uint32_t kModifierControl = 1u << 1;
constexpr uint32_t kModifierAlt = 1u << 2;

struct PointerEvent {
  PointerAction action = PointerAction::kMove;
  PointerButton button = PointerButton::kNone;
  Point point;      // in screen coordinates
  int wheel = 0;    // kWheel: the distance, 120 a notch, positive away from the user
  uint32_t modifiers = 0;
};

struct KeyEvent {
  bool down = true;
  uint16_t vk = 0;
  bool repeat = false;  // a key held down that repeats
  uint32_t modifiers = 0;
};

// Cursors a window shows while the pointer is over it: the system's shapes, or a cursor
// image, made of a picture (WindowPort::MakeCursor) or loaded from a module's cursor
// resource (WindowPort::LoadResourceCursor).
enum class CursorShape : uint8_t { kArrow, kCrosshair, kSizeAll, kIBeam, kSizeNWSE, kSizeNESW, kSizeNS, kSizeWE };

class CursorImage {
 public:
  virtual ~CursorImage() = default;
};

// A request posted to a window's owner thread. Everything it carries is copied.
struct WindowRequest {
  uint32_t code = 0;
  intptr_t value = 0;
  intptr_t value2 = 0;
  Point point;
  Text text;
};

// What a window's owner does with its messages; called on the owner thread.
class WindowHandler {
 public:
  virtual ~WindowHandler() = default;
  // Timer `timer` fell due; it fires again after its period until killed.
  virtual void OnTimer(uint32_t timer) = 0;
  virtual void OnRequest(const WindowRequest& request) = 0;
  // The window was invalidated: the owner draws it again.
  virtual void OnPaint() = 0;
  // Mouse input over a window that catches the mouse; the window keeps the mouse from a
  // press until the matching release.
  virtual void OnPointer(const PointerEvent& event) { (void)event; }
  // Keys of a window that has the keyboard focus (system keys such as Alt included).
  virtual void OnKey(const KeyEvent& event) { (void)event; }
  // A UTF-16 unit typed into the window, from the keyboard or an input method; a
  // character outside the basic plane comes as its two surrogates, one call each.
  virtual void OnCharacter(char16_t unit) { (void)unit; }
  // The window lost the mouse capture or the keyboard focus to another window.
  virtual void OnCaptureLost() {}
  // Some program changed the clipboard (windows that listen to it only).
  virtual void OnClipboardUpdate() {}
};

class Window {
 public:
  virtual ~Window() = default;  // on the owner thread; the timers die with the window

  // From any thread, without waiting. False when the window cannot take it.
  virtual bool Post(WindowRequest request) = 0;
  // From any thread: ends Run.
  virtual void Quit() = 0;
  virtual WindowId Id() const = 0;

  // Owner thread only.
  // Sets (or restarts) a timer of `ms` milliseconds (the system makes it at least 10).
  virtual bool SetTimer(uint32_t timer, uint32_t ms) = 0;
  virtual bool KillTimer(uint32_t timer) = 0;
  // Hands the picture (straight ARGB, per-pixel alpha) to an overlay window as its
  // content at `area` (the picture's size), with `alpha` as the constant opacity over
  // it, and shows the window top-most without activating it.
  virtual bool ShowLayered(const PixelImage& picture, const Rect& area, uint8_t alpha) = 0;
  virtual bool Hide() = 0;
  // Asks for OnPaint, which comes once this call's message comes up in the loop.
  virtual bool Invalidate() = 0;
  // Runs the owner thread's message loop until Quit.
  virtual void Run() = 0;

  // Opaque windows, owner thread. Shows the window top-most at `area` with `picture` (of
  // the area's size) as its content, and gives it the keyboard focus when it takes the
  // keyboard. The picture must stay where it is until Hide, the next ShowPicture or the
  // window's end: the window paints from it whenever the system asks.
  virtual bool ShowPicture(const PixelImage* picture, const Rect& area) {
    (void)picture, (void)area;
    return false;
  }
  // Puts `part` (window coordinates) of the picture on the screen now.
  virtual bool UpdatePicture(const Rect& part) {
    (void)part;
    return false;
  }
  // Owner thread: the cursor shown while the pointer is over the window. An image
  // must live until another cursor is set or the window ends.
  virtual bool SetCursorShape(CursorShape shape) {
    (void)shape;
    return false;
  }
  virtual bool SetCursorImage(const CursorImage* image) {
    (void)image;
    return false;
  }
};

class WindowPort {
 public:
  virtual ~WindowPort() = default;
  // Creates the window on the calling thread, its owner; null when it cannot be made.
  // The handler must outlive the window.
  virtual std::unique_ptr<Window> CreateOwnedWindow(const WindowOptions& options, WindowHandler* handler) = 0;
  // The library's window of `role` that exists now, 0 when none: for tests.
  virtual WindowId WindowOfRole(WindowRole role) = 0;

  virtual std::vector<Monitor> Monitors() = 0;
  // The monitor that holds `point`, else the nearest; false when there is no monitor.
  virtual bool MonitorNear(Point point, Monitor* monitor) = 0;
  // The rectangle around every monitor.
  virtual Rect VirtualScreen() = 0;

  // A canvas that draws into `picture` (its size fixed, anti-aliased) until it is
  // destroyed; it also measures text. Null when the system cannot draw.
  virtual std::unique_ptr<Canvas> CanvasOn(PixelImage& picture) = 0;

  // Copies what the screen shows in `area` (physical pixels of the virtual screen) into
  // `picture`, every pixel opaque; false when the system refuses or the area is empty.
  virtual bool CaptureScreen(const Rect& area, PixelImage* picture) = 0;

  // Capture editor. A cursor made of a straight-ARGB picture with its hotspot; null
  // when the system refuses.
  virtual std::unique_ptr<CursorImage> MakeCursor(const PixelImage& picture, Point hotspot) {
    (void)picture, (void)hotspot;
    return nullptr;
  }
  // The cursor resource `resource` of `module` at `size` pixels square; null when it
  // cannot be loaded (resource 0 names none).
  virtual std::unique_ptr<CursorImage> LoadResourceCursor(ModuleId module, uint32_t resource, int size) {
    (void)module, (void)resource, (void)size;
    return nullptr;
  }
  // A canvas that draws straight into `picture`, clipped to `clip`: nothing is copied
  // in or out, so a part of a large picture is cheap to draw again. Null when the
  // system cannot draw.
  virtual std::unique_ptr<Canvas> CanvasOnPart(PixelImage& picture, const Rect& clip) {
    (void)picture, (void)clip;
    return nullptr;
  }
};

}  // namespace px::os
