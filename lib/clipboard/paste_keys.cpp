/*
 * Builds the Ctrl+V records and injects them, checking held modifiers at the moment of the paste.
 */
#include "clipboard/paste_keys.h"

#include "actions/input_synthesis.h"
#include "os/key_state.h"

namespace px::clipboard {
namespace {

constexpr uint16_t kVkV = 'V';
constexpr uintptr_t kUnmarked = 0;

}  // namespace

PasteKeys PasteKeysFor(bool shift_held, bool alt_held) {
  PasteKeys keys;
  // Each call fills the next record; the worst case of Ctrl, Shift, Alt, V down, V up and Ctrl up
  // uses exactly kMaxPasteKeys records.
  auto add = [&](uint16_t vk, bool down) { keys.records[keys.count++] = actions::ForegroundKey(vk, down, kUnmarked); };
  add(actions::kVkControl, true);
  if (shift_held) add(actions::kVkShift, false);
  if (alt_held) add(actions::kVkMenu, false);
  add(kVkV, true);
  add(kVkV, false);
  add(actions::kVkControl, false);
  return keys;
}

void InjectPasteKeys() {
  const PasteKeys keys = PasteKeysFor(os::KeyHeld(actions::kVkShift), os::KeyHeld(actions::kVkMenu));
  os::Current().input->Inject(keys.records, static_cast<int>(keys.count));
}

}  // namespace px::clipboard
