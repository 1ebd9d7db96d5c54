/*
 * Turns one raw mouse packet into the library's mouse features, in a fixed order. HandleRawMouse
 * drops the library's own injected input, then wraps the sender's path in a Sender that looks the
 * device record up at most once for the whole packet. It reports the active device, then handles
 * tilt, the vertical wheel and the motion modes. For relative motion it also tracks the adjustment
 * panel and applies slow-down, and it handles button transitions last. The wheel and motion modes
 * share state through actions::Modes(): wheel_mode and wheel_used, the motion accumulators and
 * motion_used, and the slow-down divisor and remainders. A tilt trigger that takes the horizontal
 * wheel ends the packet before any later step runs.
 */
#include "input/raw_mouse.h"

#include <algorithm>
#include <cstdlib>

#include "actions/action_state.h"
#include "actions/panel/panel_action.h"
#include "actions/input_synthesis.h"
#include "actions/launch.h"
#include "core/host_events.h"
#include "core/library.h"
#include "core/settings.h"
#include "input/dispatch.h"
#include "input/foreground.h"
#include "input/input_state.h"
#include "input/trigger_table.h"
#include "os/platform.h"

namespace px::input {
namespace {

constexpr uint16_t kVkPageUp = 33;
constexpr uint16_t kVkPageDown = 34;
constexpr uint16_t kVkBrowserBack = 166;
constexpr uint16_t kVkBrowserForward = 167;
constexpr uint16_t kVkVolumeDown = 174;
constexpr uint16_t kVkVolumeUp = 175;
// Motion that makes one volume tap or one scroll notch in motion mode, and the distance an axis
// must pass before a direction locks.
constexpr int32_t kMotionStep = 20;
// Wheel amount per notch. For example, d = 240 gives 2 notches, and d = 60 gives 0 because the
// division truncates.
constexpr int kWheelNotch = 120;
// The cursor may wander this far from where the adjustment panel appeared and still
// count as not moved.
constexpr int32_t kPanelStillPixels = 2;

// Values of wheel_mode; 0 selects no mode and falls to WheelMode's default, doing nothing.
enum WheelMode : int32_t { kWheelVolume = 1, kWheelPages, kWheelScroll, kWheelHistory, kWheelBrightness, kWheelZoom };
enum MotionMode : int32_t { kMotionVolume = 1, kMotionScroll = 2 };
// Stored in motion_used once motion passes kMotionStep; kNone means no direction is locked yet.
enum Direction : int32_t { kNone = 0, kRight, kLeft, kDown, kUp };
// Segments reported by HoveredPanelSegment; PanelWheel sends any other value to its default
// branch.
enum PanelSegment : int32_t { kSegmentBrightness = 0, kSegmentVolume, kSegmentZoom };

// The device record of one packet, looked up at most once.
class Sender {
 public:
  Sender(const PX_CHAR* path, DeviceDirectory& devices) : path_(path), devices_(devices) {}

  // Null when the device is not in the device list.
  const PX_ITEM_DEF* Record() {
    // The flag is set even when the lookup fails, so a device outside the list is searched for
    // only once per packet.
    if (!looked_up_) {
      looked_up_ = true;
      // A null path counts as not found without calling FindByPath.
      found_ = path_ != nullptr && devices_.FindByPath(path_, &record_);
    }
    return found_ ? &record_ : nullptr;
  }

  // The identity of a device outside the list: its USB identifiers, model number 0.
  TriggerEvent Event() {
    if (const PX_ITEM_DEF* record = Record()) return EventFor(*record);
    TriggerEvent event;
    // If the identifiers cannot be read they are zeroed; with a null path the event keeps its
    // default values.
    if (path_ != nullptr && !devices_.ReadUsbIds(path_, &event.usb_vid, &event.usb_pid)) {
      event.usb_vid = 0;
      event.usb_pid = 0;
    }
    return event;
  }

  DeviceDirectory& devices() { return devices_; }

 private:
  const PX_CHAR* path_;
  DeviceDirectory& devices_;
  bool looked_up_ = false;
  bool found_ = false;
  PX_ITEM_DEF record_;
};

// A host event is raised only when active_notify is nonzero and the sender is listed with a
// nonzero unique_id and a start_pairing operation.
void ReportActiveDevice(Sender& sender) {
  if (core::Settings().active_notify.load() == 0) return;
  const PX_ITEM_DEF* record = sender.Record();
  if (record == nullptr || record->unique_id == 0 || record->operations.start_pairing == nullptr) return;
  core::RaiseHostEvent(HostEvent{PX_EVENT_ACTIVE_DEVICE, record->unique_id, 0, 0});
}

// True when the packet is done with (a tilt trigger took it).
bool HorizontalWheel(const RawMousePacket& packet, Sender& sender) {
  // A negative wheel amount gives -1; zero or positive gives +1.
  const int direction = packet.wheel < 0 ? -1 : 1;
  const PX_ITEM_DEF* record = sender.Record();
  if (record == nullptr) {
    actions::InjectHWheel(direction);
    return false;
  }
  if (DispatchTiltEvent(EventFor(*record), direction) != 0) return true;
  // With the tilt setting other than 1, an empty device list or no models means nothing is
  // injected. Setting 1 forces the injection below.
  if (core::Settings().tilt.load() != 1 && (!sender.devices().AnyDevice() || core::Models().count <= 0)) return false;
  // Windows that take horizontal wheel get it injected; any other window gets the step queued as
  // pending scroll.
  if (TakesHorizontalWheel(CurrentForeground())) {
    actions::InjectHWheel(direction);
  } else {
    actions::AddPendingScroll(direction);
  }
  return false;
}

void TapTimes(uint16_t vk, int32_t times) {
  for (int32_t i = 0; i < times; ++i) actions::TapKey(vk);
}

// One tap per wheel gesture: once wheel_used is set, later packets are ignored. With wheel_variant
// 1, wheel away (d > 0) means Back; otherwise wheel towards the user does. For example, d = 120
// with variant 0 taps Forward.
void WheelHistory(int d) {
  actions::ActionState& modes = actions::Modes();
  if (modes.wheel_used.load() != 0 || d == 0) return;
  const bool back = modes.wheel_variant.load() == 1 ? d > 0 : d < 0;
  actions::TapKey(back ? kVkBrowserBack : kVkBrowserForward);
}

void WheelZoom(int d) {
  if (actions::IsPhotoshopForeground()) {
    actions::PhotoshopZoom(d < 0);
  } else {
    // Each packet is one zoom step whatever its size.
    actions::CtrlWheel(d > 0 ? 1 : -1);
  }
}

void WheelVolume(int d) {
  // One tap per packet, however many notches it carries.
  if (d != 0) actions::TapKey(d > 0 ? kVkVolumeUp : kVkVolumeDown);
}

// Turned away from the user the wheel scrolls left, towards the user right.
void WheelSideways(int d) { actions::AddPendingScroll(d > 0 ? -1 : 1); }

void WheelMode(int32_t mode, int d) {
  switch (mode) {
    case kWheelVolume: WheelVolume(d); break;
    case kWheelPages: if (d != 0) actions::TapKey(d > 0 ? kVkPageUp : kVkPageDown); break;
    case kWheelScroll: WheelSideways(d); break;
    case kWheelHistory: WheelHistory(d); break;
    // Brightness receives the raw amount, not notches.
    case kWheelBrightness: actions::PostBrightnessStep(d); break;
    case kWheelZoom: WheelZoom(d); break;
    default: break;
  }
}

// The wheel over a segment of the adjustment panel. Brightness and the image editor
// answer slowly: the worker changes them.
void PanelWheel(int32_t segment, int d) {
  const bool editor = actions::Modes().image_editor_mode.load() != 0;
  // Truncates towards zero, so d = -60 gives no editor adjustment while the other branches still
  // act on the sign.
  const int notches = d / kWheelNotch;
  switch (segment) {
    case kSegmentBrightness:
      if (editor) return actions::PostEditorAdjust(0, 0, notches);
      return actions::PostBrightnessStep(d);
    case kSegmentVolume:
      if (editor) return actions::PostEditorAdjust(0, notches, 0);
      return WheelVolume(d);
    case kSegmentZoom:
      return WheelZoom(d);
    default:  // horizontal scroll, or the image editor's hue
      if (editor) return actions::PostEditorAdjust(notches, 0, 0);
      return WheelSideways(d);
  }
}

void VerticalWheel(int d) {
  actions::ActionState& modes = actions::Modes();
  const int32_t mode = modes.wheel_mode.load();
  const int32_t segment = HoveredPanelSegment();
  // A hovered panel segment takes precedence over wheel_mode.
  if (segment != kNoSegment) {
    PanelWheel(segment, d);
  } else {
    WheelMode(mode, d);
  }
  // Set even when the panel handled the wheel, as long as a mode is configured; this arms
  // WheelHistory's one-tap rule.
  if (mode != 0 && d != 0) modes.wheel_used.store(1);
}

// Motion that took the cursor away from where the adjustment panel appeared: the release
// of the button that showed it hides it.
void NotePanelMotion() {
  actions::PanelControl* panel = ShowingPanel();
  if (panel == nullptr || !panel->JustShown()) return;
  os::Point cursor;
  // If the cursor position cannot be read, the flag stays set.
  if (!os::Current().desktop->CursorPos(&cursor)) return;
  const os::Point shown = panel->ShownAt();
  // Shown at (100,100): a cursor at (103,100) clears the flag, but one at (102,101) keeps it.
  if (std::abs(cursor.x - shown.x) > kPanelStillPixels || std::abs(cursor.y - shown.y) > kPanelStillPixels) {
    panel->ClearJustShown();
  }
}

struct ButtonFlag {
  uint16_t flag;
  uint32_t bit;
  bool down;
};

// Table order matters: the last matching entry becomes last_bit. With left down and right up in
// one packet, right up is the transition recorded.
constexpr ButtonFlag kButtonFlags[] = {
    {kRawLeftDown, actions::kButtonLeft, true},     {kRawLeftUp, actions::kButtonLeft, false},
    {kRawRightDown, actions::kButtonRight, true},   {kRawRightUp, actions::kButtonRight, false},
    {kRawMiddleDown, actions::kButtonMiddle, true}, {kRawMiddleUp, actions::kButtonMiddle, false},
    {kRawSide1Down, actions::kButtonSide1, true},   {kRawSide1Up, actions::kButtonSide1, false},
    {kRawSide2Down, actions::kButtonSide2, true},   {kRawSide2Up, actions::kButtonSide2, false},
};

// down holds the buttons that went down; changed holds every button that went down or up.
struct ButtonTransitions {
  uint32_t down = 0;
  uint32_t changed = 0;
  uint32_t last_bit = 0;  // the button to re-inject, and its direction
  bool last_down = false;
};

ButtonTransitions ReadButtons(uint16_t flags) {
  ButtonTransitions buttons;
  // 0x03FF covers exactly the ten button flags (0x0001 to 0x0200), so wheel-only packets return
  // early without asking about swapped buttons.
  if ((flags & 0x03FF) == 0) return buttons;
  const bool swapped = os::Current().desktop->ButtonsSwapped();
  for (const ButtonFlag& entry : kButtonFlags) {
    if ((flags & entry.flag) == 0) continue;
    uint32_t bit = entry.bit;
    // With swapped system buttons, the bits name logical buttons rather than physical ones.
    if (swapped && bit == actions::kButtonLeft) bit = actions::kButtonRight;
    else if (swapped && bit == actions::kButtonRight) bit = actions::kButtonLeft;
    buttons.changed |= bit;
    if (entry.down) buttons.down |= bit;
    buttons.last_bit = bit;
    buttons.last_down = entry.down;
  }
  return buttons;
}

void DispatchButtons(const ButtonTransitions& buttons, Sender& sender) {
  const uint32_t mask = Triggers().MouseMask();
  TriggerEvent event = sender.Event();
  // Triggers see pressed state only for buttons the trigger table claims, but every change.
  event.mouse_down = buttons.down & mask;
  event.mouse_changed = buttons.changed;
  if (DispatchButtonEvent(event) != 0) return;
  // The hook swallowed a claimed button; no trigger of this mouse took it, so it goes on.
  if ((buttons.last_bit & mask) != 0) actions::InjectButtons(buttons.last_bit, buttons.last_down);
}

// Adds motion to an accumulator. No mouse moves this far between two reports; the bound
// keeps a corrupt packet from overflowing it or tapping keys for ever.
constexpr int64_t kMaxAccumulated = 20000;

int32_t Accumulate(std::atomic<int32_t>& value, int32_t delta) {
  // Summed in 64 bits so the add cannot overflow. For example, 19990 + 50 is clamped to 20000.
  const int64_t sum = std::clamp<int64_t>(int64_t{value.load()} + delta, -kMaxAccumulated, kMaxAccumulated);
  value.store(static_cast<int32_t>(sum));
  return static_cast<int32_t>(sum);
}

// q = value / step towards 0, and the value keeps the rest.
int32_t TakeSteps(std::atomic<int32_t>& value, int32_t step) {
  const int32_t current = value.load();
  // Division truncates towards zero: current -45 with step 20 gives -2 steps and leaves -5.
  // Callers pass kMotionStep or a divisor that SlowDownMotion keeps nonzero.
  const int32_t steps = current / step;
  value.store(current - steps * step);
  return steps;
}

}  // namespace

void RunMotionMode(int32_t dx, int32_t dy) {
  actions::ActionState& modes = actions::Modes();
  const int32_t x = Accumulate(modes.motion_accumulator_x, dx);
  const int32_t y = Accumulate(modes.motion_accumulator_y, dy);
  // Until a direction locks, motion only accumulates. For example, x = 25, y = 10 locks kRight,
  // while x = 15 returns and keeps the totals. When |x| equals |y|, the y branch decides.
  if (modes.motion_used.load() == kNone) {
    int32_t locked = kNone;
    if (std::abs(x) > std::abs(y)) {
      locked = x > kMotionStep ? kRight : x < -kMotionStep ? kLeft : kNone;
    } else {
      locked = y > kMotionStep ? kDown : y < -kMotionStep ? kUp : kNone;
    }
    modes.motion_used.store(locked);
    if (locked == kNone) return;
  }
  const int32_t mode = modes.motion_mode.load();
  if (mode == kMotionVolume) {
    // Only y drives volume, and downward motion lowers it. For example, y = 45 gives 2 volume-down
    // taps and leaves 5; x keeps accumulating up to the clamp.
    if (y > kMotionStep || y < -kMotionStep) {
      const int32_t steps = TakeSteps(modes.motion_accumulator_y, kMotionStep);
      TapTimes(steps > 0 ? kVkVolumeDown : kVkVolumeUp, std::abs(steps));
    }
  } else if (mode == kMotionScroll) {
    // Vertical steps go out as wheel notches with the sign flipped: y = -41 gives steps -2, wheel
    // +2 and a remainder of -1. Horizontal steps become pending scroll.
    const int32_t steps_y = TakeSteps(modes.motion_accumulator_y, kMotionStep);
    const int32_t steps_x = TakeSteps(modes.motion_accumulator_x, kMotionStep);
    if (steps_y != 0) actions::InjectWheel(-steps_y);
    if (steps_x != 0) actions::AddPendingScroll(steps_x);
  }
}

void SlowDownMotion(int32_t dx, int32_t dy) {
  actions::ActionState& modes = actions::Modes();
  int32_t divisor = modes.slowdown_divisor.load();
  // A zero divisor is replaced by 1 and stored, so motion passes through one to one.
  if (divisor == 0) {
    divisor = 1;
    modes.slowdown_divisor.store(divisor);
  }
  Accumulate(modes.slowdown_remainder_x, dx);
  Accumulate(modes.slowdown_remainder_y, dy);
  // With divisor 3 and an accumulated dx of 7, the pointer moves 2 and 1 stays for the next
  // packet.
  const int32_t qx = TakeSteps(modes.slowdown_remainder_x, divisor);
  const int32_t qy = TakeSteps(modes.slowdown_remainder_y, divisor);
  if (qx != 0 || qy != 0) actions::InjectMove(qx, qy);
}

void HandleRawMouse(const RawMousePacket& packet, DeviceDirectory& devices) {
  // Events the library injected come back through raw input carrying this marker; skipping them
  // stops the library reacting to its own output.
  if (packet.extra == actions::kOwnInputMarker) return;
  Sender sender(packet.device_path, devices);
  ReportActiveDevice(sender);
  // The horizontal wheel comes first because a tilt trigger that takes it ends the packet.
  if ((packet.button_flags & kRawHWheel) != 0 && HorizontalWheel(packet, sender)) return;
  if ((packet.button_flags & kRawWheel) != 0) VerticalWheel(packet.wheel);
  const bool moves = packet.dx != 0 || packet.dy != 0;
  // Runs for any nonzero dx or dy, absolute packets included.
  if (moves && actions::Modes().motion_mode.load() != 0) RunMotionMode(packet.dx, packet.dy);
  const ButtonTransitions buttons = ReadButtons(packet.button_flags);
  // Absolute packets carry positions, not deltas, so panel tracking and slow-down skip them.
  if ((packet.motion_flags & kRawAbsolute) == 0) {
    // Runs before buttons are dispatched, so a release in this packet sees whether this packet's
    // motion cleared the panel's just-shown flag.
    NotePanelMotion();
    if (actions::Modes().slowdown_active.load() != 0) SlowDownMotion(packet.dx, packet.dy);
  }
  if (buttons.changed != 0) DispatchButtons(buttons, sender);
}

}  // namespace px::input
