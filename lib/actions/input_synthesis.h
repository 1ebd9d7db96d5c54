// Synthesised keyboard and mouse input. Everything injected here carries the library's
// own marker, except the two modifier operations, so that the library's hooks and the
// raw-mouse path let it pass.
#pragma once

#include <cstdint>

#include "os/platform.h"

namespace px::actions {

constexpr uintptr_t kOwnInputMarker = 12180305;  // 0xB9DB51

// Virtual keys the actions use.
constexpr uint16_t kVkShift = 16;
constexpr uint16_t kVkControl = 17;
constexpr uint16_t kVkMenu = 18;
constexpr uint16_t kVkLeftWindows = 91;
constexpr uint16_t kVkVolumeMute = 173;
constexpr uint16_t kVkPlus = 187;
constexpr uint16_t kVkMinus = 189;

// Mouse button bits of actions and triggers.
constexpr uint32_t kButtonLeft = 1;
constexpr uint32_t kButtonRight = 2;
constexpr uint32_t kButtonMiddle = 4;
constexpr uint32_t kButtonSide1 = 8;
constexpr uint32_t kButtonSide2 = 16;

// Virtual-key modifier bits of the wheel actions.
constexpr uint8_t kModShift = 1;
constexpr uint8_t kModCtrl = 2;
constexpr uint8_t kModAlt = 4;
constexpr uint8_t kModWindows = 8;

// Scan-code modifier state bits.
constexpr uint8_t kScanLeftShift = 1;
constexpr uint8_t kScanLeftCtrl = 2;
constexpr uint8_t kScanLeftAlt = 4;
constexpr uint8_t kScanLeftWindows = 8;
constexpr uint8_t kScanRightShift = 16;
constexpr uint8_t kScanRightCtrl = 32;
constexpr uint8_t kScanRightAlt = 64;
constexpr uint8_t kScanRightWindows = 128;

// IME control requests.
constexpr uint32_t kImeGetOpenStatus = 5;
constexpr uint32_t kImeSetOpenStatus = 6;

bool IsExtendedKey(uint16_t vk);

// The foreground keyboard layout as the foreground tracking thread last saw it. Keys
// take their scan codes from it without asking the system; while it is 0 (no tracking
// thread runs) they ask the system for the layout on every operation.
void PublishForegroundLayout(os::KeyboardLayout layout);

void InjectKey(uint16_t vk, bool down);
void TapKey(uint16_t vk);
// Brings the keys held through scan codes to `mask`; unmarked. The stored state follows
// the records the system took, so a refused injection leaves it as it was.
void SetModifierState(uint8_t mask);
uint8_t ModifierState();
// Presses the modifiers in `down_bits` and releases those in `up_bits`; unmarked.
void PressModifiers(uint8_t down_bits, uint8_t up_bits);
void InjectButtons(uint32_t bits, bool down);
void InjectWheel(int notches);
void InjectHWheel(int notches);
void InjectMove(int dx, int dy);
void InjectCtrl(bool down);
void InjectAlt(bool down);

// Key lists: keys from byte 1 up to the first 0 or `length`.
void InjectKeyList(const uint8_t* list, int length, bool down);
// Presses the keys of a list in order, then releases them last first.
void PressShortcut(const uint8_t* list, int length);

// Photoshop's zoom keys: left Ctrl held by scan code around plus (in) or minus (out),
// with its input method closed first.
void PhotoshopZoom(bool zoom_in);
// Ctrl held around a wheel step of `notches`.
void CtrlWheel(int notches);

// A key record of `vk` with its scan code in the foreground layout, carrying `extra`:
// kOwnInputMarker, or 0 for keys that must reach programs and hooks as the user's own.
os::InputRecord ForegroundKey(uint16_t vk, bool down, uintptr_t extra);

os::WindowId FocusWindow();
bool IsImeOpen();
void SetImeOpen(bool open);

}  // namespace px::actions
