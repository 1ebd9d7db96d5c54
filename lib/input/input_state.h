// State the input paths share with each other and with the tools: whether the raw-input
// path runs, what the tools show, and the clearing of the action modes.
#pragma once

#include <atomic>
#include <cstdint>

#include "actions/panel_control.h"

namespace px::input {

using actions::kNoSegment;

struct InputState {
  // Set while the raw-input window is registered for mouse input and running; the
  // mouse hook takes messages away from programs only then, since the raw-input path
  // is what carries out their meaning.
  std::atomic<bool> raw_input_running{false};
  // Written by the spotlight, read by the hooks.
  std::atomic<bool> spotlight_on{false};
  // Set by the screen tools: where the mouse hook hands the wheel turns it swallows
  // while the spotlight shows (it only stores a word).
  std::atomic<void (*)(int wheel)> spotlight_wheel{nullptr};
  // The eight modifier keys: 1 left Ctrl, 2 left Shift, 4 left Alt, 8 left Windows,
  // and the right keys in the high four bits.
  std::atomic<uint8_t> modifiers{0};
};

InputState& Input();

// The adjustment panel while it shows (also while it fades out); null otherwise.
actions::PanelControl* ShowingPanel();

// The panel's segment under the cursor while it shows; kNoSegment otherwise.
int32_t HoveredPanelSegment();

// A modifier key by its code (a virtual key or a scan code) and its state bit.
struct ModifierKey {
  uint32_t code;
  uint8_t bit;
};
constexpr int kModifierKeys = 8;

// The state after one key: its bit set on a press, cleared on a release (0 for other keys).
uint8_t ChangeModifiers(std::atomic<uint8_t>& state, const ModifierKey (&keys)[kModifierKeys], uint32_t code,
                        bool down);

// Switches slow-down on with the configured divisor when the combination set by the host
// equals `modifiers` (entering it clears the remainders). Returns false, changing
// nothing, when it does not: the caller decides how slow-down ends.
bool HoldSlowDownFor(uint8_t modifiers);

// The modifier state folded to 1 Ctrl, 2 Shift, 4 Alt, 8 Windows key, left and right alike.
inline uint8_t MergedModifiers(uint8_t state) { return static_cast<uint8_t>(((state >> 4) | state) & 0x0F); }

// Ends the wheel, motion, slow-down and auto-scroll modes (stopping the auto-scroll
// timer): a mode left on by a mouse that vanished while its button was held would
// otherwise hold every mouse.
void ClearActionModes();

}  // namespace px::input
