/*
 * Tells connected devices which of their buttons triggers claim, either for a whole set or remove
 * push, or for one device as it arrives. A push is first turned into a list of calls while the
 * device-list lock is held. The calls then run after the lock is released, in collected order. For
 * each device that order is the reset, then the masks, then the state bits.
 */
#include "input/device_push.h"

#include <mutex>

#include "core/library.h"
#include "core/settings.h"
#include "devices/device_list.h"

namespace px::input {
namespace {

// Bit of simple_mode that, when set, stops ApplyTriggersToDevice from sending any mask.
constexpr int32_t kSimpleModeNoMaskOnArrival = 4;
constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 5;

// One device operation, collected under the device-list lock and made after it: an
// operation may exchange reports with a busy device for seconds, and looks its record
// up again itself.
struct DeviceCall {
  int (*set_button_mask)(uint32_t, uint32_t, int, uint32_t, int) = nullptr;
  int (*set_device_state)(uint32_t, uint32_t) = nullptr;
  uint32_t unique_id = 0;
  uint32_t value = 0;
  int model = 0;
};

void CollectMaskCall(std::vector<DeviceCall>& calls, const PX_ITEM_DEF& record, uint32_t mask, int model) {
  if (record.operations.set_button_mask == nullptr) return;
  DeviceCall call;
  call.set_button_mask = record.operations.set_button_mask;
  call.unique_id = record.unique_id;
  call.value = mask;
  call.model = model;
  calls.push_back(call);
}

void CollectStateCall(std::vector<DeviceCall>& calls, const PX_ITEM_DEF& record, uint32_t bits) {
  if (record.operations.set_device_state == nullptr) return;
  DeviceCall call;
  call.set_device_state = record.operations.set_device_state;
  call.unique_id = record.unique_id;
  call.value = bits;
  calls.push_back(call);
}

// The calls one push makes to the physical records and paired receiver slots of its
// identity: first the reset, then the mask, then the state bits.
std::vector<DeviceCall> CollectCalls(const DevicePush& push) {
  std::vector<DeviceCall> calls;
  std::lock_guard<std::mutex> hold(devices::ListLock());
  for (const devices::Device& device : devices::ListsLocked().physical) {
    const PX_ITEM_DEF& record = device.record();
    const bool own = IdentityOf(record, record.model_id) == push.identity;
    std::vector<int> slots;
    // A slot counts when its first byte is nonzero and the model in its third byte maps to the
    // push's identity. That model is then used for the slot's mask call.
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
      const PX_RECEIVER_SLOT& bytes = record.slots[slot];
      if (bytes.bytes[0] != 0 && IdentityOf(record, bytes.bytes[2]) == push.identity) slots.push_back(bytes.bytes[2]);
    }
    // A reset sends a zero mask and zero state to the record's own model, and a zero mask to each
    // matching slot model.
    if (push.reset) {
      if (own) CollectMaskCall(calls, record, 0, record.model_id);
      if (own) CollectStateCall(calls, record, 0);
      for (int model : slots) CollectMaskCall(calls, record, 0, model);
    }
    // A device of the push's identity with two matching slots gets three mask calls carrying the
    // same mask. A device matching only through slots gets just the slot calls.
    if (push.hid_mask) {
      if (own) CollectMaskCall(calls, record, *push.hid_mask, record.model_id);
      for (int model : slots) CollectMaskCall(calls, record, *push.hid_mask, model);
    }
    if (push.state_bits && own) CollectStateCall(calls, record, *push.state_bits);
  }
  return calls;
}

}  // namespace

void PushTriggersToDevices(const DevicePush& push) {
  for (const DeviceCall& call : CollectCalls(push)) {
    // Masks always go out with zero for the third and fourth arguments.
    if (call.set_button_mask != nullptr) call.set_button_mask(call.unique_id, call.value, 0, 0, call.model);
    if (call.set_device_state != nullptr) call.set_device_state(call.unique_id, call.value);
  }
}

void ApplyTriggersToDevice(const PX_ITEM_DEF& record) {
  const std::vector<MaskCall> calls = Triggers().MaskCallsFor(record);
  if ((core::Settings().simple_mode.load() & kSimpleModeNoMaskOnArrival) != 0) return;
  auto set_button_mask = record.operations.set_button_mask;
  if (set_button_mask == nullptr) return;
  for (const MaskCall& call : calls) set_button_mask(record.unique_id, call.mask, 0, 0, call.model_id);
  // When the table yields no calls but at least one model is known, a zero mask is sent for the
  // record's own model.
  if (calls.empty() && core::Models().count > 0) set_button_mask(record.unique_id, 0, 0, 0, record.model_id);
}

}  // namespace px::input
