// The trigger table: the host's triggers in the order they were first added, the masks
// derived from them, and the dispatch of button and tilt events to the first match.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "input/trigger_event.h"
#include "pxlib.h"

namespace px::input {

// What a set or remove asks of the connected devices of one identity: an optional
// reset (mask 0, state 0), then the combined HID mask and the state bits where the
// table has them.
struct DevicePush {
  DeviceIdentity identity;
  bool reset = false;
  std::optional<uint32_t> hid_mask;
  std::optional<uint8_t> state_bits;
};

// The calls one device record gets when it joins the device list: (mask, model) pairs
// for its set_button_mask operation.
struct MaskCall {
  uint32_t mask;
  uint16_t model_id;
};

// Device state bits carried by the special device codes.
constexpr uint8_t kCode250 = 250;
constexpr uint8_t kCode252 = 252;
constexpr uint8_t kStateBit250 = 4;
constexpr uint8_t kStateBit252 = 2;

constexpr uint8_t kActionSwallow = 0;
constexpr uint8_t kActionToggle = 21;
constexpr uint8_t kActionHost = 255;

class TriggerTable {
 public:
  // Adds or updates one trigger; returns what the devices of its identity need.
  DevicePush Set(const PX_TRIGGER_DEF& trigger);
  // Removes every trigger with the key of `trigger`.
  DevicePush Remove(const PX_TRIGGER_DEF& trigger);
  // Clears the combined mouse-button mask only; the next set or remove rebuilds it.
  void ClearMouseMask();
  // The mask calls for a device that joins the device list (its own identity and
  // each paired receiver slot); ORs every trigger's mouse button back into the mask.
  std::vector<MaskCall> MaskCallsFor(const PX_ITEM_DEF& record);

  // Read without the lock by the hooks and the raw-mouse path.
  uint32_t MouseMask() const { return mouse_mask_.load(std::memory_order_relaxed); }

  // 1 when a trigger took the event. `host` is the host callback read once by the
  // caller; null means no host, and nothing is dispatched.
  int DispatchButton(const TriggerEvent& event, PX_HOST_CALLBACK host);
  int DispatchTilt(const TriggerEvent& event, int direction, PX_HOST_CALLBACK host);

  size_t Size();
  // Empties the table and the mask (tests and benchmarks start from an empty table).
  void Clear();

 private:
  // The fields compared when matching; kept apart from the actions so that a walk
  // over the table touches little memory.
  struct MatchKey {
    uint32_t hid_button;
    uint32_t mouse_button;
    uint32_t usb_vid;
    uint32_t usb_pid;
    uint16_t model_id;
    uint8_t hid_num_down;
    uint8_t hid_num_up;
    uint8_t tilt_mask;
  };

  static MatchKey KeyOf(const PX_TRIGGER_DEF& trigger);
  int FindLocked(const PX_TRIGGER_DEF& normalised) const;
  void RebuildMouseMaskLocked();
  DevicePush PushForLocked(const DeviceIdentity& identity) const;
  int RunLocked(size_t index, bool pressed, PX_HOST_CALLBACK host);

  std::mutex lock_;
  std::vector<MatchKey> keys_;
  std::vector<PX_TRIGGER_DEF> triggers_;
  std::atomic<uint32_t> mouse_mask_{0};
  bool toggle_bit_ = false;
};

// The one table of the library.
TriggerTable& Triggers();

// swap45: buttons 4 and 5 exchanged for models that report them the other way round.
uint32_t NormalisedHidButton(const PX_TRIGGER_DEF& trigger);

}  // namespace px::input
