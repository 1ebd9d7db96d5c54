#include "input/hooks.h"

#include "actions/action_state.h"
#include "actions/input_synthesis.h"
#include "core/host_events.h"
#include "core/settings.h"
#include "input/input_state.h"
#include "input/trigger_table.h"
#include "pxlib.h"

namespace px::input {
namespace {

constexpr intptr_t kSwallow = 1;
constexpr uint32_t kVkEscape = 27;
constexpr uint32_t kFirstSideButton = 1;
constexpr uint32_t kSecondSideButton = 2;

// Mouse event codes reported to the host.
enum MouseCode : uint32_t {
  kLeftDown = 1,
  kRightDown = 3,
  kMiddleDown = 5,
  kFirstSideDown = 7,
  kSecondSideDown = 9,
  kWheel = 12,
};

// Low-level keyboard hooks name the left and right keys apart.
constexpr ModifierKey kModifierVks[kModifierKeys] = {{162, 0x01}, {160, 0x02}, {164, 0x04}, {91, 0x08},
                                                     {163, 0x10}, {161, 0x20}, {165, 0x40}, {92, 0x80}};

os::WindowId TopWindowOf(os::WindowId window) {
  os::DesktopPort& desktop = *os::Current().desktop;
  for (;;) {
    const os::WindowId parent = desktop.ParentOf(window);
    if (parent == 0) return window;
    window = parent;
  }
}

// Reports the message to the host (kind 11); the host's `handled` decides.
intptr_t Report(uint32_t code, int32_t wheel_delta, os::Point point) {
  core::HostCall host;
  if (host.callback() == nullptr) return 0;
  PX_MOUSE_EVENT_BLOCK block = {};
  block.code = code;
  block.wheel_delta = wheel_delta;
  const os::WindowId window = os::Current().desktop->WindowAt(point);
  block.window = static_cast<uint32_t>(window);
  block.top_window = static_cast<uint32_t>(TopWindowOf(window));
  host.callback()(HostEvent{PX_EVENT_MOUSE_HOOK, reinterpret_cast<uintptr_t>(&block), 0, 0});
  return static_cast<int32_t>(block.handled);
}

// A button whose meaning a trigger takes over is swallowed; the raw-input path runs it.
intptr_t Button(uint32_t bit, uint32_t code, bool down, os::Point point) {
  if (ShowingPanel() != nullptr) return kSwallow;
  if (Input().raw_input_running.load() && (Triggers().MouseMask() & bit) != 0) return kSwallow;
  return Report(down ? code : code + 1, 0, point);
}

bool TakesMotion() {
  const actions::ActionState& modes = actions::Modes();
  return Input().raw_input_running.load() && (modes.motion_mode.load() != 0 || modes.slowdown_active.load() != 0);
}

bool TakesWheel() {
  const InputState& input = Input();
  if (HoveredPanelSegment() != kNoSegment) return true;
  if (input.spotlight_on.load()) return true;
  return input.raw_input_running.load() && actions::Modes().wheel_mode.load() != 0;
}

intptr_t SideButton(const os::MouseHookMessage& message, bool down) {
  const uint32_t which = message.mouse_data >> 16;
  if (which == kFirstSideButton) return Button(actions::kButtonSide1, kFirstSideDown, down, message.point);
  if (which == kSecondSideButton) return Button(actions::kButtonSide2, kSecondSideDown, down, message.point);
  return 0;
}

// Slow-down ends by releasing Ctrl and Alt: a combination let go halfway would leave
// programs seeing them held.
void SwitchSlowDown(uint8_t modifiers) {
  actions::ActionState& modes = actions::Modes();
  if (HoldSlowDownFor(modifiers) || modes.slowdown_active.load() == 0) return;
  actions::InjectCtrl(false);
  actions::InjectAlt(false);
  modes.slowdown_active.store(0);
}

}  // namespace

intptr_t MouseHookProcedure(const os::MouseHookMessage& message) {
  if (message.extra == actions::kOwnInputMarker) return 0;
  const os::Point point = message.point;
  switch (message.message) {
    case os::kMsgMouseMove:
      if (actions::PanelControl* panel = ShowingPanel()) panel->CursorMoved(point);  // it only posts
      return TakesMotion() ? kSwallow : 0;
    case os::kMsgLeftDown:
      return Report(kLeftDown, 0, point);
    case os::kMsgLeftUp:
      return Report(kLeftDown + 1, 0, point);
    case os::kMsgRightDown:
    case os::kMsgRightUp:
      if (ShowingPanel() != nullptr) return kSwallow;
      return Report(message.message == os::kMsgRightDown ? kRightDown : kRightDown + 1, 0, point);
    case os::kMsgMiddleDown:
      return Button(actions::kButtonMiddle, kMiddleDown, true, point);
    case os::kMsgMiddleUp:
      return Button(actions::kButtonMiddle, kMiddleDown, false, point);
    case os::kMsgSideDown:
      return SideButton(message, true);
    case os::kMsgSideUp:
      return SideButton(message, false);
    case os::kMsgWheel: {
      if (void (*spotlight_wheel)(int) = Input().spotlight_on.load() ? Input().spotlight_wheel.load() : nullptr) {
        spotlight_wheel(static_cast<int16_t>(message.mouse_data >> 16));
      }
      if (TakesWheel()) return kSwallow;
      return Report(kWheel, static_cast<int16_t>(message.mouse_data >> 16), point);
    }
    case os::kMsgHWheel:
      return Input().raw_input_running.load() ? kSwallow : 0;
    default:
      return 0;
  }
}

intptr_t KeyHookProcedure(const os::KeyHookMessage& message) {
  if (message.extra == actions::kOwnInputMarker || message.vk < 1 || message.vk > 254) return 0;
  if (message.vk == kVkEscape) px_checkFunctionClose();
  const bool down = (message.flags & os::kHookKeyUp) == 0;
  const uint8_t modifiers = ChangeModifiers(Input().modifiers, kModifierVks, message.vk, down);
  {
    core::HostCall host;
    if (host.callback() != nullptr) {
      PX_KEY_EVENT_BLOCK block = {modifiers, message.vk, message.scan, down ? 1u : 0u};
      host.callback()(HostEvent{PX_EVENT_KEY, reinterpret_cast<uintptr_t>(&block), 0, 0});
    }
  }
  SwitchSlowDown(modifiers);
  return 0;
}

}  // namespace px::input
