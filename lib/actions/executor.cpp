// PX_ExecuteAction: the one executor of every action code. The caller's thread keeps
// the input injection and its waits; what may block or takes time of its own runs on
// the library's worker.
#include "actions/executor.h"

#include <utility>
#include <memory>

#include "actions/action_state.h"
#include "actions/panel/panel_action.h"
#include "actions/auto_scroll.h"
#include "actions/brightness.h"
#include "actions/capture_editor_control.h"
#include "actions/image_editor.h"
#include "actions/input_synthesis.h"
#include "actions/launch.h"
#include "actions/ring_control.h"
#include "actions/worker.h"
#include "core/text.h"
#include "tools/presentation/tool_actions.h"

namespace px::actions {
namespace {

// Every code that PlaceOf accepts returns kDone, even when the action then does nothing; only the
// codes it rejects return kNotSupported.
constexpr int kDone = 1;
constexpr int kNotSupported = 256;

// Where one edge of an action runs.
enum class Placement {
  kNotAnAction,
  kCaller,
  kWorker,           // it may block: the shell, the management service, the display driver
  kWorkerInjecting,  // the same, and it injects input
};

// Chooses a thread for each edge. Codes 5 and 38 inject on the worker when pressed, and the shell
// and driver codes run on the worker when pressed. Code 24 is the other way round: its release
// goes to the worker, because its press does nothing. Each release of a worker code stays on the
// caller, and codes not listed are not actions.
Placement PlaceOf(uint8_t code, bool pressed) {
  switch (code) {
    case 5: case 38:
      return pressed ? Placement::kWorkerInjecting : Placement::kCaller;
    case 10: case 11: case 12: case 13: case 25: case 26: case 30: case 31: case 35: case 41:
      return pressed ? Placement::kWorker : Placement::kCaller;
    case 24:
      return pressed ? Placement::kCaller : Placement::kWorker;
    case 1: case 2: case 6: case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22:
    case 27: case 28: case 29: case 32: case 33: case 34: case 36: case 37:
      return Placement::kCaller;
    default:
      return Placement::kNotAnAction;
  }
}

void Wait(uint32_t ms) { os::Current().clock->SleepMs(ms); }

// Nothing while the library does not run.
void ToggleClipboardHistory() {
  if (ClipboardHistoryControl* history = ClipboardHistory()) history->Toggle();
}

void StartTranslatorCapture(const ActionCall& call) {
  if (TranslatorControl* translator = Translator()) translator->StartCapture(call.p, call.length);
}

// The direction comes from byte 0, not from the edge of the call: nonzero presses the buttons in
// byte 1 and zero releases them.
void Click(const ActionCall& call) { InjectButtons(call.p[1], call.p[0] != 0); }

void Keys(const ActionCall& call) {
  // Byte 0 chooses press or release for the whole list; after a pressed call this thread waits 2
  // ms before returning.
  InjectKeyList(call.p, call.length, call.p[0] != 0);
  if (call.pressed) Wait(2);
}

void DoubleClickPrimary() {
  // With swapped buttons the right button is the primary one. The four edges are 20 ms apart, so
  // the sequence holds this thread for about 60 ms.
  const uint32_t button = os::Current().desktop->ButtonsSwapped() ? kButtonRight : kButtonLeft;
  InjectButtons(button, true);
  Wait(20);
  InjectButtons(button, false);
  Wait(20);
  InjectButtons(button, true);
  Wait(20);
  InjectButtons(button, false);
}

void Wheel(const ActionCall& call) {
  // Bytes 0 and 1 are signed, so 0xFE gives -2 notches.
  const auto notches = static_cast<int8_t>(call.p[0]);
  const auto smooth = static_cast<int8_t>(call.p[1]);
  const uint8_t modifiers = call.p[2];
  // The modifiers in byte 2 are pressed before the scroll and released after it, so the target
  // sees for example Ctrl held around the wheel.
  if (modifiers != 0) PressModifiers(modifiers, 0);
  if (smooth != 0) AddPendingScroll(smooth);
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
  // A release in mode 1 with wheel_used still 0 taps the mute key; every release puts the mode
  // back to 0.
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
  // As in WheelMode, but the release clears motion_used as well as the mode.
  if (modes.motion_used.load() == 0 && modes.motion_mode.load() == 1) TapKey(kVkVolumeMute);
  modes.motion_used.store(0);
  modes.motion_mode.store(0);
}

void SlowDown(const ActionCall& call) {
  ActionState& modes = Modes();
  // A release only clears the flag; the remainders and the divisor keep their last values until
  // the next press.
  if (!call.pressed) {
    modes.slowdown_active.store(0);
    return;
  }
  modes.slowdown_remainder_x.store(0);
  modes.slowdown_remainder_y.store(0);
  // Byte 0 plus one, so 0 stores 1 and 3 stores 4.
  modes.slowdown_divisor.store(call.p[0] + 1);
  modes.slowdown_active.store(1);
}

void RotateDisplay() {
  os::DesktopPort& desktop = *os::Current().desktop;
  os::Point cursor;
  os::DisplayMode mode;
  // Nothing changes when the cursor position or the mode of its monitor cannot be read.
  if (!desktop.CursorPos(&cursor) || !desktop.DisplayModeAt(cursor, &mode)) return;
  // The orientation steps through 0 to 3 and 3 wraps to 0, while the sides swap, so 1920x1080
  // becomes 1080x1920 on the monitor under the cursor.
  mode.orientation = (mode.orientation + 1) % 4;
  std::swap(mode.width, mode.height);
  desktop.ApplyDisplayMode(cursor, mode);
}

void Assistant(const ActionCall& call) {
  // Values other than 0, 1 and 2 do nothing.
  switch (call.p[0]) {
    case 0: return ShellOpen(u"open", u"chatgpt:");
    case 1: return LaunchCopilot();
    case 2: return ShellOpen(u"open", u"claude://");
    default: return;
  }
}

// Values that are not listed, 0, 3, 4 and anything above 7 among them, open the default program.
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
  // A foreground program with its own zoom keys gets those keys; any other program gets one
  // Ctrl+wheel notch in or out.
  if (IsPhotoshopForeground()) {
    PhotoshopZoom(zoom_in);
  } else {
    CtrlWheel(zoom_in ? 1 : -1);
  }
}

void ToggleCaptureEditor() {
  if (CaptureEditorControl* editor = CaptureEditor()) editor->Toggle();
}

void OpenText(const os::Text& verb, const ActionCall& call) {
  // Empty text opens nothing.
  const os::Text text = core::TextFrom(call.text);
  if (!text.empty()) ShellOpen(verb, text);
}

void ToggleDesktop(os::ComSession* com) {
  // Without a COM session the desktop toggle is skipped.
  if (com != nullptr) com->ToggleDesktop();
}

// Runs the action on this thread: the actions that belong here, and those the worker
// could not take (it is not running, or its queue is full), which get COM for this call.
void RunHere(uint8_t code, const ActionCall& call, Placement place) {
  // Caller actions run without COM here, so any part of them that needs COM does nothing.
  if (place == Placement::kCaller) return RunAction(code, call, nullptr);
  // The session lasts only for this call and closes when the unique_ptr leaves scope.
  const std::unique_ptr<os::ComSession> com = os::Current().shell->OpenComSession();
  RunAction(code, call, com.get());
}

}  // namespace

// Codes guarded by a press or release test ignore the other edge, and codes that are not handled
// fall to the default and do nothing.
void RunAction(uint8_t code, const ActionCall& call, os::ComSession* com) {
  const bool press = call.pressed;
  switch (code) {
    case 1: return Click(call);
    case 2: return Keys(call);
    case 5: if (press) DoubleClickPrimary(); return;
    case 6: return Wheel(call);
    case 10: if (press) ShellOpen(u"open", u"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"); return;
    case 11: if (press) ShellOpen(u"open", u"calc.exe"); return;
    case 12: if (press) ToggleDesktop(com); return;
    case 13: if (press) ShellOpen(u"open", u"http://"); return;
    case 15: return WheelMode(call);
    case 16: return MotionMode(call);
    case 19: return SlowDown(call);
    case 21: if (press) PressShortcut(call.p, call.length); return;
    // Display rotation and the workstation lock act on release only.
    case 24: if (!press) RotateDisplay(); return;
    case 25: if (press) ChangeBrightness(1, com, Notices()); return;
    case 26: if (press) ChangeBrightness(-1, com, Notices()); return;
    case 27: return RunPanelAction(call, com);
    // A press starts auto-scroll in the code's direction, -1 for 28 and 1 for 29; a release passes
    // 0.
    case 28: return StartAutoScroll(press ? -1 : 0);
    case 29: return StartAutoScroll(press ? 1 : 0);
    case 30: if (press) OpenText(u"open", call); return;
    case 31: if (press) Assistant(call); return;
    case 32: if (!press) os::Current().shell->LockWorkstation(); return;
    case 34: return RunRingAction(call);
    case 35: if (press) ShellOpen(u"open", OfficeProgram(call.p[0])); return;
    // The capture editor and the clipboard history toggle on release, so one press and release
    // toggles them once.
    case 37: if (!press) ToggleCaptureEditor(); return;
    case 38: if (press) Zoom(call); return;
    case 41: if (press) OpenText(u"", call); return;
    // These four codes pass both edges on to the presentation tools, together with the raw
    // parameters.
    case 14: case 17: case 18: case 20: return tools::presentation::RunToolAction(code, call.p, press);
    case 22: if (press) StartTranslatorCapture(call); return;
    case 36: if (!press) ToggleClipboardHistory(); return;
    // Code 33 does nothing.
    default: return;
  }
}

// A worker job is either a plain action or one of the image editor's adjust and panel requests,
// and each gets the worker's session.
void RunJob(const WorkerJob& job, os::ComSession* com) {
  switch (job.kind) {
    case JobKind::kAction: return RunAction(job.code, job.call, com);
    // The three amounts are the hue, saturation and lightness increments, in that order.
    case JobKind::kEditorAdjust: return ImageEditor().EditorAdjust(job.amounts[0], job.amounts[1], job.amounts[2], com);
    case JobKind::kEditorPanel: return ShowEditorPanel(com);
  }
}

}  // namespace px::actions

extern "C" PXLIB_API int PX_ExecuteAction(uint8_t code, const uint8_t* parameters, int length, int pressed,
                                          const PX_CHAR* text) {
  using namespace px::actions;
  // Unknown codes are refused before the call is built from the parameters.
  const Placement place = PlaceOf(code, pressed != 0);
  if (place == Placement::kNotAnAction) return kNotSupported;
  const ActionCall call = CopyCall(parameters, length, pressed, text);
  // Input leaves in the order of the calls: while the worker holds input of an earlier
  // action, this one waits behind it there.
  const bool held_back = place == Placement::kCaller && WorkerHoldsInput();
  // Worker placements and held-back caller actions go to the worker. A held-back action is marked
  // as injecting, like the pressed edges of codes 5 and 38.
  if (place != Placement::kCaller || held_back) {
    const bool injects = place == Placement::kWorkerInjecting || held_back;
    // When the post fails, the action runs on this thread instead.
    if (PostToWorker(WorkerJob{code, call, injects})) return kDone;
  }
  RunHere(code, call, place);
  // The result is kDone whether the worker or this thread took the action.
  return kDone;
}
