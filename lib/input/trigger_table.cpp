/*
 * Keeps the host's triggers and their match keys in two vectors of equal length and order, both
 * guarded by one mutex. Set and Remove normalise the trigger, change both vectors in step, rebuild
 * the atomic mouse mask and return a DevicePush for the trigger's identity, for the caller to send
 * once the lock is released. The dispatch methods walk the keys in table order and run the action
 * of the first match. MaskCallsFor gives the masks a device needs when it joins the device list.
 */
#include "input/trigger_table.h"

#include <cstring>

#include "os/platform.h"

namespace px::input {
namespace {

constexpr uint32_t kButton4 = 8;
constexpr uint32_t kButton5 = 16;
constexpr int kListLength = 256;
constexpr uint8_t kTiltNegative = 1;
constexpr uint8_t kTiltPositive = 2;

// Triggers that differ only in trigger_id, function or swap45 share a key, so Set updates such a
// trigger in place instead of adding a second one.
bool SameKey(const PX_TRIGGER_DEF& a, const PX_TRIGGER_DEF& b) {
  return a.hid_button == b.hid_button && a.mouse_button == b.mouse_button && IdentityOf(a) == IdentityOf(b) &&
         a.hid_num_down == b.hid_num_down && a.hid_num_up == b.hid_num_up && a.tilt_mask == b.tilt_mask;
}

// Lookups use the normalised button: with swap45 set, a trigger given button 16 is stored and
// found as button 8.
PX_TRIGGER_DEF Normalised(const PX_TRIGGER_DEF& trigger) {
  PX_TRIGGER_DEF copy = trigger;
  copy.hid_button = NormalisedHidButton(trigger);
  return copy;
}

// Code 250 maps to state bit 4, code 252 to bit 2, and any other code to 0, which means "no state
// bit".
uint8_t StateBitOf(uint8_t code) { return code == kCode250 ? kStateBit250 : code == kCode252 ? kStateBit252 : 0; }

}  // namespace

// For example, with swap45 nonzero, 8 becomes 16 and 16 becomes 8; any other button, or swap45 of
// 0, leaves hid_button unchanged.
uint32_t NormalisedHidButton(const PX_TRIGGER_DEF& trigger) {
  if (trigger.swap45 == 0) return trigger.hid_button;
  if (trigger.hid_button == kButton5) return kButton4;
  if (trigger.hid_button == kButton4) return kButton5;
  return trigger.hid_button;
}

TriggerTable::MatchKey TriggerTable::KeyOf(const PX_TRIGGER_DEF& trigger) {
  return {trigger.hid_button, trigger.mouse_button, trigger.usb_vid,    trigger.usb_pid,
          trigger.model_id,   trigger.hid_num_down, trigger.hid_num_up, trigger.tilt_mask};
}

int TriggerTable::FindLocked(const PX_TRIGGER_DEF& normalised) const {
  for (size_t i = 0; i < triggers_.size(); ++i) {
    if (SameKey(triggers_[i], normalised)) return static_cast<int>(i);
  }
  return -1;
}

// Rebuilt from keys_, so a mask zeroed by ClearMouseMask comes back on the next Set or Remove.
void TriggerTable::RebuildMouseMaskLocked() {
  uint32_t mask = 0;
  for (const MatchKey& key : keys_) mask |= key.mouse_button;
  mouse_mask_.store(mask, std::memory_order_relaxed);
}

// The combined HID mask and the state bits of one identity, as the table has them.
DevicePush TriggerTable::PushForLocked(const DeviceIdentity& identity) const {
  // The optionals stay empty when no trigger of the identity has a HID button or a state code, so
  // a receiver can tell "nothing to send" apart from a real 0.
  DevicePush push;
  push.identity = identity;
  for (const PX_TRIGGER_DEF& trigger : triggers_) {
    if (IdentityOf(trigger) != identity) continue;
    if (trigger.hid_button != 0) push.hid_mask = push.hid_mask.value_or(0) | trigger.hid_button;
    const uint8_t bit = StateBitOf(trigger.hid_num_down);
    if (bit == 0) continue;
    uint8_t bits = push.state_bits.value_or(0);
    // Host triggers clear the bit and all other actions set it, and a later trigger overrides an
    // earlier one: code 250 with action 3 gives 4, then a host trigger with code 250 brings it
    // back to 0.
    bits = trigger.function.type != kActionHost ? (bits | bit) : (bits & ~bit);
    push.state_bits = bits;
  }
  return push;
}

DevicePush TriggerTable::Set(const PX_TRIGGER_DEF& trigger) {
  const PX_TRIGGER_DEF normalised = Normalised(trigger);
  std::lock_guard<std::mutex> hold(lock_);
  const int found = FindLocked(normalised);
  // The stored entry keeps its place and its key; only its id and function change, so keys_ needs
  // no update.
  if (found >= 0) {
    PX_TRIGGER_DEF& stored = triggers_[found];
    stored.trigger_id = normalised.trigger_id;
    stored.function = normalised.function;
  } else {
    triggers_.push_back(normalised);
    keys_.push_back(KeyOf(normalised));
  }
  RebuildMouseMaskLocked();
  return PushForLocked(IdentityOf(normalised));
}

DevicePush TriggerTable::Remove(const PX_TRIGGER_DEF& trigger) {
  const PX_TRIGGER_DEF normalised = Normalised(trigger);
  std::lock_guard<std::mutex> hold(lock_);
  // Compacts both vectors in step and keeps their order. When nothing matches, the mask is still
  // rebuilt and a push is still returned.
  size_t kept = 0;
  for (size_t i = 0; i < triggers_.size(); ++i) {
    if (SameKey(triggers_[i], normalised)) continue;
    triggers_[kept] = triggers_[i];
    keys_[kept] = keys_[i];
    ++kept;
  }
  triggers_.resize(kept);
  keys_.resize(kept);
  RebuildMouseMaskLocked();
  DevicePush push = PushForLocked(IdentityOf(normalised));
  // Asks the devices to clear their mask and state before they take what remains.
  push.reset = true;
  return push;
}

void TriggerTable::ClearMouseMask() {
  std::lock_guard<std::mutex> hold(lock_);
  mouse_mask_.store(0, std::memory_order_relaxed);
}

std::vector<MaskCall> TriggerTable::MaskCallsFor(const PX_ITEM_DEF& record) {
  std::lock_guard<std::mutex> hold(lock_);
  // ORs into the current mask rather than replacing it, which also undoes an earlier
  // ClearMouseMask.
  uint32_t mouse_mask = mouse_mask_.load(std::memory_order_relaxed);
  for (const MatchKey& key : keys_) mouse_mask |= key.mouse_button;
  mouse_mask_.store(mouse_mask, std::memory_order_relaxed);

  std::vector<MaskCall> calls;
  auto add_first_mask = [&](uint16_t model_id) {
    const DevicePush push = PushForLocked(IdentityOf(record, model_id));
    if (push.hid_mask) calls.push_back({*push.hid_mask, model_id});
  };
  add_first_mask(record.model_id);
  // Slots 1 to 5 are read. A slot counts when its first byte is nonzero, and its third byte is the
  // model number used. A call is added only when that identity has a HID mask.
  for (int slot = 1; slot <= 5; ++slot) {
    const PX_RECEIVER_SLOT& bytes = record.slots[slot];
    if (bytes.bytes[0] != 0) add_first_mask(bytes.bytes[2]);
  }
  return calls;
}

int TriggerTable::RunLocked(size_t index, bool pressed, PX_HOST_CALLBACK host) {
  const PX_TRIGGER_DEF& trigger = triggers_[index];
  const PX_FUNCTION_DEF& action = trigger.function;
  switch (action.type) {
    case kActionSwallow:
      return 1;
    case kActionHost: {
      // The block lives on this stack frame, and handled is read after the callback returns, so
      // the host answers during the call.
      PX_TRIGGER_EVENT_BLOCK block{trigger.trigger_id, pressed ? 1u : 0u, 0};
      host(HostEvent{PX_EVENT_TRIGGER, reinterpret_cast<uintptr_t>(&block), 0, 0});
      return block.handled != 0 ? 1 : 0;
    }
    case kActionToggle: {
      // All toggle triggers share one bit, flipped on press only. After a press sets it, the
      // release list runs.
      if (pressed) toggle_bit_ = !toggle_bit_;
      const PX_CHAR empty[1] = {0};
      PX_ExecuteAction(action.type, toggle_bit_ ? action.release : action.press, kListLength, pressed ? 1 : 0, empty);
      return 1;
    }
    default:
      PX_ExecuteAction(action.type, pressed ? action.press : action.release, kListLength, pressed ? 1 : 0,
                       action.url);
      return 1;
  }
}

int TriggerTable::DispatchButton(const TriggerEvent& event, PX_HOST_CALLBACK host) {
  if (host == nullptr) return 0;
  std::lock_guard<std::mutex> hold(lock_);
  // The first match decides, even when the host leaves the event unhandled (0); later triggers are
  // not tried.
  for (size_t i = 0; i < keys_.size(); ++i) {
    const MatchKey& key = keys_[i];
    if (key.model_id != event.model_id || key.usb_pid != event.usb_pid || key.usb_vid != event.usb_vid) continue;
    const bool matches = (key.hid_button & event.hid_changed) != 0 || (key.mouse_button & event.mouse_changed) != 0 ||
                         (key.hid_num_down != 0 && key.hid_num_down == event.down_code) ||
                         (key.hid_num_up != 0 && key.hid_num_up == event.up_code);
    if (!matches) continue;
    // A match on up_code alone counts as a release.
    const bool pressed = (key.hid_button & event.hid_down) != 0 || (key.mouse_button & event.mouse_down) != 0 ||
                         (event.down_code != 0 && event.down_code == key.hid_num_down);
    return RunLocked(i, pressed, host);
  }
  return 0;
}

int TriggerTable::DispatchTilt(const TriggerEvent& event, int direction, PX_HOST_CALLBACK host) {
  if (host == nullptr || direction == 0) return 0;
  const uint8_t wanted = direction < 0 ? kTiltNegative : kTiltPositive;
  std::lock_guard<std::mutex> hold(lock_);
  for (size_t i = 0; i < keys_.size(); ++i) {
    const MatchKey& key = keys_[i];
    if (key.model_id != event.model_id || key.usb_pid != event.usb_pid || key.usb_vid != event.usb_vid ||
        key.tilt_mask != wanted) {
      continue;
    }
    const PX_FUNCTION_DEF& action = triggers_[i].function;
    if (action.type == kActionSwallow) return 1;
    // Host triggers are not sent tilts: the tilt is left to the caller.
    if (action.type == kActionHost) return 0;
    PX_ExecuteAction(action.type, action.press, kListLength, 1, action.url);
    // Keeps the synthesized press and release 2 ms apart.
    os::Current().clock->SleepMs(2);
    PX_ExecuteAction(action.type, action.release, kListLength, 0, action.url);
    return 1;
  }
  return 0;
}

size_t TriggerTable::Size() {
  std::lock_guard<std::mutex> hold(lock_);
  return triggers_.size();
}

void TriggerTable::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  triggers_.clear();
  keys_.clear();
  mouse_mask_.store(0, std::memory_order_relaxed);
}

TriggerTable& Triggers() {
  // Built on first use; C++ makes that first construction thread-safe.
  static TriggerTable table;
  return table;
}

}  // namespace px::input
