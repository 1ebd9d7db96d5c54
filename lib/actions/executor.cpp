// PX_ExecuteAction: the one executor of every action code.
#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#include "actions/action_state.h"
#include "actions/brightness.h"
#include "actions/input_synthesis.h"
#include "actions/launch.h"
#include "core/library.h"
#include "core/text.h"
#include "os/platform.h"

namespace px::actions {
namespace {

constexpr int kListLength = 256;
constexpr int kDone = 1;
constexpr int kNotSupported = 256;

struct ActionCall {
  uint8_t p[kListLength];  // the parameter list, zero past the given length
  int length;
  bool pressed;
  const PX_CHAR* text;
};

void Wait(uint32_t ms) { os::Current().clock->SleepMs(ms); }

void Click(const ActionCall& call) { InjectButtons(call.p[1], call.p[0] != 0); }

void Keys(const ActionCall& call) {
  InjectKeyList(call.p, call.length, call.p[0] != 0);
  if (call.pressed) Wait(2);
}

void DoubleClickPrimary() {
  const uint32_t button = os::Current().desktop->ButtonsSwapped() ? kButtonRight : kButtonLeft;
  InjectButtons(button, true);
  Wait(20);
  InjectButtons(button, false);
  Wait(20);
  InjectButtons(button, true);
  Wait(20);
  InjectButtons(button, false);
}

void StartDoubleClick() {
  try {
    std::thread(DoubleClickPrimary).detach();
  } catch (const std::system_error&) {
    // No thread, no double click; the action still counts as run.
  }
}

void Wheel(const ActionCall& call) {
  const auto notches = static_cast<int8_t>(call.p[0]);
  const auto smooth = static_cast<int8_t>(call.p[1]);
  const uint8_t modifiers = call.p[2];
  if (modifiers != 0) PressModifiers(modifiers, 0);
  if (smooth != 0) {
    Modes().pending_scroll.fetch_add(smooth);
    core::PulseWakeUp();
  }
  if (notches != 0) InjectWheel(notches);
  if (modifiers != 0) PressModifiers(0, modifiers);
}

void WheelMode(const ActionCall& call) {
  ActionState& modes = Modes();
  if (call.pressed) {
    modes.wheel_used.store(0);
    modes.wheel_mode.store(call.p[0]);
    modes.wheel_variant.store(call.p[1]);
    return;
  }
  if (modes.wheel_used.load() == 0 && modes.wheel_mode.load() == 1) TapKey(kVkVolumeMute);
  modes.wheel_mode.store(0);
}

void MotionMode(const ActionCall& call) {
  ActionState& modes = Modes();
  if (call.pressed) {
    modes.motion_used.store(0);
    modes.motion_accumulator_x.store(0);
    modes.motion_accumulator_y.store(0);
    modes.motion_mode.store(call.p[0]);
    return;
  }
  if (modes.motion_used.load() == 0 && modes.motion_mode.load() == 1) TapKey(kVkVolumeMute);
  modes.motion_used.store(0);
  modes.motion_mode.store(0);
}

void SlowDown(const ActionCall& call) {
  ActionState& modes = Modes();
  if (!call.pressed) {
    modes.slowdown_active.store(0);
    return;
  }
  modes.slowdown_remainder_x.store(0);
  modes.slowdown_remainder_y.store(0);
  modes.slowdown_divisor.store(call.p[0] + 1);
  modes.slowdown_active.store(1);
}

void AutoScroll(const ActionCall& call, int step) { Modes().auto_scroll_step.store(call.pressed ? step : 0); }

void RotateDisplay() {
  os::DesktopPort& desktop = *os::Current().desktop;
  const os::Point cursor = desktop.CursorPos();
  os::DisplayMode mode;
  if (!desktop.DisplayModeAt(cursor, &mode)) return;
  mode.orientation = (mode.orientation + 1) % 4;
  std::swap(mode.width, mode.height);
  desktop.ApplyDisplayMode(cursor, mode);
}

void Assistant(const ActionCall& call) {
  switch (call.p[0]) {
    case 0: return ShellOpen(u"open", u"chatgpt:");
    case 1: return LaunchCopilot();
    case 2: return ShellOpen(u"open", u"claude://");
    default: return;
  }
}

const char16_t* OfficeProgram(uint8_t application) {
  switch (application) {
    case 1: return u"winword.exe";
    case 2: return u"POWERPNT.exe";
    case 5: return u"Photoshop.exe";
    case 6: return u"Illustrator.exe";
    case 7: return u"notepad.exe";
    default: return u"excel.exe";
  }
}

void Zoom(const ActionCall& call) {
  const bool zoom_in = call.p[0] != 0;
  if (IsPhotoshopForeground()) {
    PhotoshopZoom(zoom_in);
  } else {
    CtrlWheel(zoom_in ? 1 : -1);
  }
}

void OpenText(const os::Text& verb, const ActionCall& call) {
  const os::Text text = core::TextFrom(call.text);
  if (!text.empty()) ShellOpen(verb, text);
}

// Runs one code; false when the code is not an action.
bool Run(uint8_t code, const ActionCall& call) {
  const bool press = call.pressed;
  switch (code) {
    case 1: Click(call); return true;
    case 2: Keys(call); return true;
    case 5: if (press) StartDoubleClick(); return true;
    case 6: Wheel(call); return true;
    case 10: if (press) ShellOpen(u"open", u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"); return true;
    case 11: if (press) ShellOpen(u"open", u"calc.exe"); return true;
    case 12: if (press) os::Current().shell->ToggleDesktop(); return true;
    case 13: if (press) ShellOpen(u"open", u"http://"); return true;
    case 15: WheelMode(call); return true;
    case 16: MotionMode(call); return true;
    case 19: SlowDown(call); return true;
    case 21: if (press) PressShortcut(call.p, call.length); return true;
    case 24: if (!press) RotateDisplay(); return true;
    case 25: if (press) ChangeBrightness(1); return true;
    case 26: if (press) ChangeBrightness(-1); return true;
    case 28: AutoScroll(call, -1); return true;
    case 29: AutoScroll(call, 1); return true;
    case 30: if (press) OpenText(u"open", call); return true;
    case 31: if (press) Assistant(call); return true;
    case 32: if (!press) os::Current().shell->LockWorkstation(); return true;
    case 35: if (press) ShellOpen(u"open", OfficeProgram(call.p[0])); return true;
    case 38: if (press) Zoom(call); return true;
    case 41: if (press) OpenText(u"", call); return true;
    // Tools that open windows of their own (laser pen and spotlight, highlighter,
    // region snap, magnifier, translator, adjustment panel, ring menu, clipboard
    // history, capture editor) take these codes; until a tool exists its code does
    // nothing.
    case 14: case 17: case 18: case 20: case 22: case 27: case 34: case 36: case 37:
    case 33:
      return true;
    default:
      return false;
  }
}

class ComScope {
 public:
  ComScope() : entered_(os::Current().shell->EnterCom()) {}
  ~ComScope() {
    if (entered_) os::Current().shell->LeaveCom();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool entered_;
};

}  // namespace
}  // namespace px::actions

extern "C" PXLIB_API int PX_ExecuteAction(uint8_t code, const uint8_t* parameters, int length, int pressed,
                                          const PX_CHAR* text) {
  using namespace px::actions;
  ActionCall call;
  call.length = parameters == nullptr ? 0 : std::clamp(length, 0, kListLength);
  std::memset(call.p, 0, sizeof(call.p));
  if (call.length > 0) std::memcpy(call.p, parameters, static_cast<size_t>(call.length));
  call.pressed = pressed != 0;
  call.text = text;
  ComScope com;
  return Run(code, call) ? kDone : kNotSupported;
}
