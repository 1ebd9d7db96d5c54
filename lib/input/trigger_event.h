// A button event as the raw-input paths hand it to the dispatcher, and the device
// identity that triggers and device records share.
#pragma once

#include <cstdint>

#include "pxlib.h"

namespace px::input {

struct TriggerEvent {
  uint32_t hid_down = 0;       // device button bits down after this report
  uint32_t hid_changed = 0;    // device button bits that changed with it
  uint32_t mouse_down = 0;     // standard buttons pressed, masked with the combined mouse mask
  uint32_t mouse_changed = 0;  // standard buttons that changed (not masked)
  uint16_t model_id = 0;       // 0 when the device is not in the device list
  uint16_t pid = 0;
  uint16_t vid = 0;
  uint32_t usb_vid = 0;
  uint32_t usb_pid = 0;
  uint8_t down_code = 0;  // a device code reported as a press
  uint8_t up_code = 0;    // a device code reported as a release
};

// The five values that tie a trigger to a mouse model.
struct DeviceIdentity {
  uint16_t model_id = 0;
  uint16_t pid = 0;
  uint16_t vid = 0;
  uint32_t usb_vid = 0;
  uint32_t usb_pid = 0;

  bool operator==(const DeviceIdentity& other) const {
    return model_id == other.model_id && pid == other.pid && vid == other.vid && usb_vid == other.usb_vid &&
           usb_pid == other.usb_pid;
  }
  bool operator!=(const DeviceIdentity& other) const { return !(*this == other); }
};

inline DeviceIdentity IdentityOf(const PX_TRIGGER_DEF& trigger) {
  return {trigger.model_id, trigger.pid, trigger.vid, trigger.usb_vid, trigger.usb_pid};
}

// A device record's identity, with the model number given (a receiver slot's own).
inline DeviceIdentity IdentityOf(const PX_ITEM_DEF& record, uint16_t model_id) {
  return {model_id, record.pid, record.vid, record.usb_vid, record.usb_pid};
}

inline TriggerEvent EventFor(const PX_ITEM_DEF& record) {
  TriggerEvent event;
  event.model_id = record.model_id;
  event.pid = record.pid;
  event.vid = record.vid;
  event.usb_vid = record.usb_vid;
  event.usb_pid = record.usb_pid;
  return event;
}

}  // namespace px::input
