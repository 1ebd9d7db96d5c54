// Telling connected devices which of their buttons triggers claim.
#pragma once

#include "input/trigger_table.h"
#include "pxlib.h"

namespace px::input {

// Sends a set or remove's masks and state bits to the connected devices of its identity.
void PushTriggersToDevices(const DevicePush& push);

// Called when `record` joins the device list: pushes the combined HID mask of its
// identity and of each paired receiver slot.
void ApplyTriggersToDevice(const PX_ITEM_DEF& record);

}  // namespace px::input
