// The virtual `loyal` device (PXLIB_VIRTUAL_DEVICES=loyal) as end-to-end tests find it
// through PXLIB.dll, and a trigger of one of its buttons.
#pragma once

#include <cstring>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "pxlib.h"

namespace px::test {

constexpr int kLoyalFamily = 17;
constexpr int kLoyalWaits = 200;
constexpr DWORD kLoyalWaitMs = 50;

// The listed record of the virtual device, once the library's first enumeration is done.
inline bool WaitForLoyal(PX_ITEM_DEF* record) {
  for (int i = 0; i < kLoyalWaits; ++i) {
    for (int index = 0; index < PX_GetDeviceCount(); ++index) {
      *record = PX_GetDeviceInfoByIndex(index);
      if (record->type == kLoyalFamily) return true;
    }
    Sleep(kLoyalWaitMs);
  }
  return false;
}

// A trigger of `button` of the device, with no action yet (code 0).
inline PX_TRIGGER_DEF ButtonTrigger(const PX_ITEM_DEF& record, uint32_t button) {
  PX_TRIGGER_DEF trigger;
  std::memset(&trigger, 0, sizeof(trigger));
  trigger.model_id = record.model_id;
  trigger.usb_vid = record.usb_vid;
  trigger.usb_pid = record.usb_pid;
  trigger.hid_button = button;
  return trigger;
}

}  // namespace px::test
