// A device list for the raw-mouse path, and triggers for the test mouse.
#pragma once

#include <cstring>
#include <map>
#include <string>

#include "input/raw_mouse.h"
#include "input/trigger_table.h"
#include "sim_fixture.h"

namespace px::test {

constexpr uint16_t kTestModel = 7;
constexpr uint32_t kTestUsbVid = 0x093A;
constexpr uint32_t kTestUsbPid = 0x2510;

// FakeDevices stands in for the device directory with two maps keyed by device path. `records`
// answers FindByPath and AnyDevice, and `usb_ids` answers ReadUsbIds. A path can therefore be
// listed, known only by its USB ids, or unknown. On a miss, the out-parameters are left untouched.
class FakeDevices : public input::DeviceDirectory {
 public:
  bool FindByPath(const PX_CHAR* path, PX_ITEM_DEF* record) override {
    auto found = records.find(path);
    if (found == records.end()) return false;
    *record = found->second;
    return true;
  }
  bool AnyDevice() override { return !records.empty(); }
  bool ReadUsbIds(const PX_CHAR* path, uint32_t* usb_vid, uint32_t* usb_pid) override {
    auto found = usb_ids.find(path);
    if (found == usb_ids.end()) return false;
    *usb_vid = found->second.first;
    *usb_pid = found->second.second;
    return true;
  }

  // A device in the list, of the test model.
  void Add(const std::u16string& path, uint32_t unique_id = 10) {
    PX_ITEM_DEF record;
    // Zeroing first means every field not set below starts at zero, including the operations
    // callbacks, which a test fills in later.
    std::memset(&record, 0, sizeof(record));
    record.model_id = kTestModel;
    record.usb_vid = kTestUsbVid;
    record.usb_pid = kTestUsbPid;
    record.unique_id = unique_id;
    // Adding the same path again replaces its record.
    records[path] = record;
  }

  std::map<std::u16string, PX_ITEM_DEF> records;
  std::map<std::u16string, std::pair<uint32_t, uint32_t>> usb_ids;
};

// Builds a trigger for the test model's ids with press0, press1 and release1 in the function.
// mouse_button and tilt_mask stay zero unless the caller sets them, so such a trigger matches no
// button.
inline PX_TRIGGER_DEF TestTrigger(uint8_t type, uint8_t press0, uint8_t press1, uint8_t release1) {
  PX_TRIGGER_DEF trigger;
  std::memset(&trigger, 0, sizeof(trigger));
  trigger.model_id = kTestModel;
  trigger.usb_vid = kTestUsbVid;
  trigger.usb_pid = kTestUsbPid;
  trigger.function.type = type;
  trigger.function.press[0] = press0;
  trigger.function.press[1] = press1;
  trigger.function.release[1] = release1;
  return trigger;
}

}  // namespace px::test
