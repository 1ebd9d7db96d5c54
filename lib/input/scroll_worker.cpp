#include "input/scroll_worker.h"

#include <initializer_list>
#include <vector>

#include "actions/action_state.h"
#include "actions/input_synthesis.h"
#include "core/library.h"
#include "input/foreground.h"
#include "os/platform.h"

namespace px::input {
namespace {

constexpr uint32_t kMsgHScroll = 0x0114;
constexpr uintptr_t kLineLeft = 0;
constexpr uintptr_t kLineRight = 1;
constexpr uintptr_t kEndScroll = 8;
constexpr uint32_t kMsgMouseMove = 0x0200;
constexpr uint32_t kMsgMouseWheel = 0x020A;
constexpr uint32_t kMsgMouseHWheel = 0x020E;
constexpr uintptr_t kKeyFlagShift = 0x0004;
constexpr uintptr_t kKeyFlagControl = 0x0008;
constexpr uintptr_t kKeyFlagMiddle = 0x0010;
constexpr uint32_t kVerticalBarStyle = 1;
constexpr int kPglNudge = 10;
constexpr uint32_t kWaitSliceMs = 1000;

using os::Text;
using os::WindowId;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool StartsWithNoCase(const Text& text, const char16_t* prefix) {
  size_t i = 0;
  for (; prefix[i] != 0; ++i) {
    if (i >= text.size() || Lower(text[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

bool IsScrollBarClass(const Text& name) {
  return name == u"ScrollBar" || name == u"NUIScrollbar" || name == u"TScrollBar";
}

// Mouse-message parameters: two 16-bit halves.
intptr_t PointParam(os::Point point) {
  return static_cast<intptr_t>((static_cast<uint32_t>(point.y & 0xFFFF) << 16) | static_cast<uint32_t>(point.x & 0xFFFF));
}
uintptr_t WheelParam(uintptr_t key_flags, int delta) {
  return (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16) | key_flags;
}

// The windows that one step looks at.
struct ScrollScene {
  ForegroundFacts foreground;
  WindowId under_cursor = 0;
  os::Point cursor;
  WindowId focus = 0;
  WindowId focus_parent = 0;  // the focus window itself when it has no parent
  WindowId scroll_bar = 0;    // the horizontal scroll bar found, or 0
};

WindowId FindHorizontalScrollBar(WindowId parent) {
  os::DesktopPort& desktop = *os::Current().desktop;
  WindowId remembered = 0;
  for (WindowId child : desktop.ChildrenOf(parent)) {
    if (!IsScrollBarClass(desktop.ClassOf(child)) || (desktop.StyleOf(child) & kVerticalBarStyle) != 0) continue;
    remembered = child;
    if (desktop.IsVisible(child)) break;
  }
  return remembered;
}

ScrollScene LookAround() {
  os::DesktopPort& desktop = *os::Current().desktop;
  ScrollScene scene;
  scene.foreground = CurrentForeground();
  // On the secure desktop the cursor cannot be read: then no window is under it.
  if (desktop.CursorPos(&scene.cursor)) scene.under_cursor = desktop.WindowAt(scene.cursor);
  scene.focus = desktop.FocusWindowOf(scene.foreground.window);
  const WindowId parent = desktop.ParentOf(scene.focus);
  scene.focus_parent = parent != 0 ? parent : scene.focus;
  if (scene.focus_parent != 0) scene.scroll_bar = FindHorizontalScrollBar(scene.focus_parent);
  return scene;
}

bool IsInside(WindowId window, WindowId container) {
  os::DesktopPort& desktop = *os::Current().desktop;
  for (WindowId w = window; w != 0; w = desktop.ParentOf(w)) {
    if (w == container) return true;
  }
  return false;
}

// The first window of `windows` that is one. A message posted to window 0 would go to
// this thread's own queue, which nobody reads: the step would be lost.
WindowId FirstWindow(std::initializer_list<WindowId> windows) {
  for (WindowId window : windows) {
    if (window != 0) return window;
  }
  return 0;
}

void PostLineScroll(WindowId receiver, WindowId bar, int direction) {
  if (receiver == 0) return;
  os::DesktopPort& desktop = *os::Current().desktop;
  desktop.PostMessage(receiver, kMsgHScroll, direction < 0 ? kLineLeft : kLineRight, static_cast<intptr_t>(bar));
  desktop.PostMessage(receiver, kMsgHScroll, kEndScroll, static_cast<intptr_t>(bar));
}

// The window that gets the step, or 0 when the step is already done or goes elsewhere.
WindowId ChooseTarget(const ScrollScene& scene, WindowId found, int direction) {
  os::DesktopPort& desktop = *os::Current().desktop;
  if (IsInside(found, scene.focus)) {
    if (!StartsWithNoCase(scene.foreground.top_class, u"illustrator")) return scene.focus;
    const int delta = direction < 0 ? os::kWheelDelta : -os::kWheelDelta;
    desktop.PostMessage(found, kMsgMouseWheel, WheelParam(kKeyFlagControl, delta), PointParam(scene.cursor));
    return 0;
  }
  const WindowId bar_parent = desktop.ParentOf(found);
  if (desktop.ClassOf(found) == u"NUIScrollbar") {
    return desktop.ClassOf(scene.focus) == u"VISIOG" ? scene.focus : bar_parent;
  }
  return StartsWithNoCase(desktop.ClassOf(bar_parent), u"excel") ? scene.focus : bar_parent;
}

void ScrollTarget(const ScrollScene& scene, WindowId target, WindowId found, int direction) {
  os::DesktopPort& desktop = *os::Current().desktop;
  const Text target_class = desktop.ClassOf(target);
  if (target_class.compare(0, 3, u"PGL") == 0) {
    os::Point point = desktop.ScreenToClient(target, scene.cursor);
    desktop.PostMessage(target, kMsgMouseMove, kKeyFlagMiddle, PointParam(point));
    point.x += direction > 0 ? kPglNudge : -kPglNudge;
    desktop.PostMessage(target, kMsgMouseMove, kKeyFlagMiddle, PointParam(point));
  }
  if (target_class == u"MozillaWindowClass") {
    const int delta = direction > 0 ? os::kWheelDelta : -os::kWheelDelta;
    desktop.PostMessage(target, kMsgMouseHWheel, WheelParam(0, delta), PointParam(scene.cursor));
    return;
  }
  if (desktop.ClassOf(desktop.ParentOf(target)) == u"iTunes") {
    const int delta = direction < 0 ? os::kWheelDelta : -os::kWheelDelta;
    const WindowId receiver = FirstWindow({scene.under_cursor, target});
    const os::Point point = desktop.ClientToScreen(receiver, os::Point{2, 2});
    desktop.PostMessage(receiver, kMsgMouseWheel, WheelParam(kKeyFlagShift, delta), PointParam(point));
    return;
  }
  if (TakesHorizontalWheel(scene.foreground)) {
    actions::InjectHWheel(direction);
    return;
  }
  const bool bar_itself = scene.scroll_bar != 0 && target_class == u"DirectUIHWND";
  // A top-level focus window without a scroll bar has no parent: it scrolls itself.
  PostLineScroll(FirstWindow({bar_itself ? scene.scroll_bar : desktop.ParentOf(found), found}), found, direction);
}

}  // namespace

bool ScrollOneStep() {
  const int32_t total = actions::Modes().pending_scroll.exchange(0);
  if (total == 0) return false;
  const int direction = total < 0 ? -1 : 1;
  const ScrollScene scene = LookAround();
  // Without a scroll bar the focus window takes its place.
  const WindowId found = scene.scroll_bar != 0 ? scene.scroll_bar : scene.focus;
  const WindowId target = found == 0 ? 0 : ChooseTarget(scene, found, direction);
  if (target == 0) {
    // Nothing under the cursor (or a cursor that cannot be read): the step goes to the
    // focus window, else to the foreground window.
    PostLineScroll(FirstWindow({scene.under_cursor, found, scene.foreground.window}), found, direction);
    return true;
  }
  ScrollTarget(scene, target, found, direction);
  return true;
}

void RunScrollWorker(const std::atomic<bool>& stop) {
  os::Event* wake_up = core::WakeUpEvent();
  if (wake_up == nullptr) return;
  while (!stop.load()) {
    if (!wake_up->Wait(kWaitSliceMs)) continue;
    if (stop.load()) return;
    ScrollOneStep();
  }
}

}  // namespace px::input
