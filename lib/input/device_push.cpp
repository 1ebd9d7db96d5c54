#include "input/device_push.h"

#include "core/library.h"
#include "core/settings.h"

namespace px::input {
namespace {
constexpr int32_t kSimpleModeNoMaskOnArrival = 4;
}

void PushTriggersToDevices(const DevicePush&) {
  // The connected devices come with the device list; until then there is nothing to tell.
}

void ApplyTriggersToDevice(const PX_ITEM_DEF& record) {
  const std::vector<MaskCall> calls = Triggers().MaskCallsFor(record);
  if ((core::Settings().simple_mode.load() & kSimpleModeNoMaskOnArrival) != 0) return;
  auto set_button_mask = record.operations.set_button_mask;
  if (set_button_mask == nullptr) return;
  for (const MaskCall& call : calls) set_button_mask(record.unique_id, call.mask, 0, 0, call.model_id);
  if (calls.empty() && core::Models().count > 0) set_button_mask(record.unique_id, 0, 0, 0, record.model_id);
}

}  // namespace px::input
