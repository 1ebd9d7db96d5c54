// PX_SetTriggerEvent, PX_RemoveModelTriggerEvent and PX_ClearAllTriggerEvent.
#include "input/device_push.h"
#include "input/trigger_table.h"

extern "C" PXLIB_API int PX_SetTriggerEvent(PX_TRIGGER_DEF trigger) {
  // The trigger lock is released before the devices are told (never both locks at once).
  px::input::PushTriggersToDevices(px::input::Triggers().Set(trigger));
  return 1;
}

extern "C" PXLIB_API void PX_RemoveModelTriggerEvent(PX_TRIGGER_DEF trigger) {
  px::input::PushTriggersToDevices(px::input::Triggers().Remove(trigger));
}

extern "C" PXLIB_API void PX_ClearAllTriggerEvent(void) { px::input::Triggers().ClearMouseMask(); }
