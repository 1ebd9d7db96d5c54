#include "actions/input_synthesis.h"

#include <atomic>

namespace px::actions {
namespace {

using os::InputKind;
using os::InputRecord;

std::atomic<uint8_t> g_modifier_state{0};
std::atomic<os::KeyboardLayout> g_foreground_layout{0};

struct ScanModifier {
  uint8_t bit;
  uint16_t scan;
  bool extended;
};

// In processing order. Left Alt is 0x38 alone: with the extended flag it is right Alt
// (AltGr), which layouts with AltGr turn into Ctrl+Alt.
constexpr ScanModifier kScanModifiers[] = {
    {kScanLeftShift, 0x2A, false}, {kScanLeftCtrl, 0x1D, false}, {kScanLeftAlt, 0x38, false},
    {kScanLeftWindows, 0x5B, true}, {kScanRightShift, 0x36, false}, {kScanRightCtrl, 0x1D, true},
    {kScanRightAlt, 0x38, true},    {kScanRightWindows, 0x5C, true},
};

struct VkModifier {
  uint8_t bit;
  uint16_t vk;
};

constexpr VkModifier kVkModifiers[] = {
    {kModShift, kVkShift}, {kModCtrl, kVkControl}, {kModAlt, kVkMenu}, {kModWindows, kVkLeftWindows}};

InputRecord KeyRecord(uint16_t vk, uint16_t scan, bool extended, bool down, uintptr_t extra) {
  InputRecord record;
  record.kind = InputKind::kKeyboard;
  record.vk = vk;
  record.scan = scan;
  record.flags = (extended ? os::kKeyExtended : 0) | (down ? 0 : os::kKeyUp);
  record.extra = extra;
  return record;
}

// A marked key record for `vk` with its scan code in `layout`. A scan code with the E0
// prefix is an extended key (media and browser keys among them); the navigation keys
// share their scan codes with the numeric pad, so the fixed list decides for them. A
// key with another prefix (Pause) has no one-byte scan code and goes without one.
InputRecord MarkedKey(os::KeyboardLayout layout, uint16_t vk, bool down) {
  const uint16_t scan = os::Current().input->ScanCodeOf(vk, layout);
  const uint16_t prefix = scan >> 8;
  const bool one_byte = prefix == 0 || prefix == os::kScanExtendedPrefix;
  const bool extended = IsExtendedKey(vk) || prefix == os::kScanExtendedPrefix;
  return KeyRecord(vk, one_byte ? scan & 0xFF : 0, extended, down, kOwnInputMarker);
}

InputRecord MouseRecord(uint32_t flags, int32_t mouse_data) {
  InputRecord record;
  record.kind = InputKind::kMouse;
  record.flags = flags;
  record.mouse_data = mouse_data;
  record.extra = kOwnInputMarker;
  return record;
}

void Inject(const InputRecord& record) { os::Current().input->Inject(&record, 1); }

// Keys are typed into the foreground window, so their scan codes come from its layout.
os::KeyboardLayout TargetLayout() {
  const os::KeyboardLayout published = g_foreground_layout.load();
  return published != 0 ? published : os::Current().input->ForegroundLayout();
}

void InjectKeyIn(os::KeyboardLayout layout, uint16_t vk, bool down) {
  if (vk != 0) Inject(MarkedKey(layout, vk, down));
}

int KeyListEnd(const uint8_t* list, int length) {
  int end = 1;
  while (end < length && list[end] != 0) ++end;
  return end;
}

}  // namespace

bool IsExtendedKey(uint16_t vk) {
  switch (vk) {
    case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40:  // paging, arrows
    case 45: case 46:                                                      // Insert, Delete
    case 91: case 92: case 93:                                             // Windows keys, Applications
    case 111:                                                              // numeric-pad divide
    case 144:                                                              // Num Lock
    case 163: case 165:                                                    // right Ctrl, right Alt
      return true;
    default:
      return false;
  }
}

void PublishForegroundLayout(os::KeyboardLayout layout) { g_foreground_layout.store(layout); }

InputRecord ForegroundKey(uint16_t vk, bool down, uintptr_t extra) {
  InputRecord record = MarkedKey(TargetLayout(), vk, down);
  record.extra = extra;
  return record;
}

void InjectKey(uint16_t vk, bool down) {
  if (vk != 0) InjectKeyIn(TargetLayout(), vk, down);
}

void TapKey(uint16_t vk) {
  if (vk == 0) return;
  const os::KeyboardLayout layout = TargetLayout();
  InjectKeyIn(layout, vk, true);
  InjectKeyIn(layout, vk, false);
}

void SetModifierState(uint8_t mask) {
  const uint8_t current = g_modifier_state.load();
  InputRecord records[8];
  uint8_t changed_bits[8];
  int count = 0;
  for (const ScanModifier& modifier : kScanModifiers) {
    const bool want = (mask & modifier.bit) != 0;
    if (want == ((current & modifier.bit) != 0)) continue;
    InputRecord& record = records[count];
    record.kind = InputKind::kKeyboard;
    record.vk = 0;
    record.scan = modifier.scan;
    record.flags = os::kKeyScanCode | (modifier.extended ? os::kKeyExtended : 0) | (want ? 0 : os::kKeyUp);
    record.extra = 0;
    changed_bits[count++] = modifier.bit;
  }
  if (count == 0) return;
  const int taken = os::Current().input->Inject(records, count);
  // The state is what the system took: a refused record changed nothing.
  uint8_t state = current;
  for (int i = 0; i < taken && i < count; ++i) state ^= changed_bits[i];
  g_modifier_state.store(state);
}

uint8_t ModifierState() { return g_modifier_state.load(); }

void PressModifiers(uint8_t down_bits, uint8_t up_bits) {
  for (const VkModifier& modifier : kVkModifiers) {
    const bool extended = IsExtendedKey(modifier.vk);
    if (down_bits & modifier.bit) Inject(KeyRecord(modifier.vk, 0, extended, true, 0));
    if (up_bits & modifier.bit) Inject(KeyRecord(modifier.vk, 0, extended, false, 0));
  }
}

void InjectButtons(uint32_t bits, bool down) {
  uint32_t flags = 0;
  int32_t side = 0;
  if (bits & kButtonLeft) flags |= down ? os::kMouseLeftDown : os::kMouseLeftUp;
  if (bits & kButtonRight) flags |= down ? os::kMouseRightDown : os::kMouseRightUp;
  if (bits & kButtonMiddle) flags |= down ? os::kMouseMiddleDown : os::kMouseMiddleUp;
  if (bits & kButtonSide1) side |= 1;
  if (bits & kButtonSide2) side |= 2;
  if (side != 0) flags |= down ? os::kMouseXDown : os::kMouseXUp;
  Inject(MouseRecord(flags, side));
}

void InjectWheel(int notches) { Inject(MouseRecord(os::kMouseWheel, notches * os::kWheelDelta)); }

void InjectHWheel(int notches) { Inject(MouseRecord(os::kMouseHWheel, notches * os::kWheelDelta)); }

void InjectMove(int dx, int dy) {
  InputRecord record = MouseRecord(os::kMouseMove, 0);
  record.dx = dx;
  record.dy = dy;
  Inject(record);
}

void InjectCtrl(bool down) { InjectKey(kVkControl, down); }

void InjectAlt(bool down) { InjectKey(kVkMenu, down); }

void InjectKeyList(const uint8_t* list, int length, bool down) {
  const int end = KeyListEnd(list, length);
  if (end <= 1) return;
  const os::KeyboardLayout layout = TargetLayout();
  for (int i = 1; i < end; ++i) InjectKeyIn(layout, list[i], down);
}

void PressShortcut(const uint8_t* list, int length) {
  const int end = KeyListEnd(list, length);
  if (end <= 1) return;
  const os::KeyboardLayout layout = TargetLayout();
  for (int i = 1; i < end; ++i) InjectKeyIn(layout, list[i], true);
  for (int i = end - 1; i >= 1; --i) InjectKeyIn(layout, list[i], false);
}

os::WindowId FocusWindow() {
  os::DesktopPort& desktop = *os::Current().desktop;
  const os::WindowId foreground = desktop.ForegroundWindow();
  if (foreground == 0) return 0;
  const os::WindowId focus = desktop.FocusWindowOf(foreground);
  return focus != 0 ? focus : foreground;
}

// An input method that does not answer in time counts as closed: it is left alone.
bool IsImeOpen() {
  os::DesktopPort& desktop = *os::Current().desktop;
  const os::WindowId ime = desktop.ImeWindowOf(FocusWindow());
  intptr_t open = 0;
  return ime != 0 && desktop.ImeControl(ime, kImeGetOpenStatus, 0, &open) && open != 0;
}

void SetImeOpen(bool open) {
  os::DesktopPort& desktop = *os::Current().desktop;
  const os::WindowId ime = desktop.ImeWindowOf(FocusWindow());
  intptr_t answer = 0;
  if (ime != 0) desktop.ImeControl(ime, kImeSetOpenStatus, open ? 1 : 0, &answer);
}

void PhotoshopZoom(bool zoom_in) {
  if (IsImeOpen()) SetImeOpen(false);
  SetModifierState(kScanLeftCtrl);
  TapKey(zoom_in ? kVkPlus : kVkMinus);
  SetModifierState(0);
}

void CtrlWheel(int notches) {
  InjectCtrl(true);
  InjectWheel(notches);
  InjectCtrl(false);
}

}  // namespace px::actions
