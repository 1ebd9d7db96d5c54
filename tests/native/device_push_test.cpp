/*
 * Checks that trigger definitions reach devices as button-mask and device-state calls, both when a
 * trigger is set or removed and when a matching device is added later. SetUp empties the trigger
 * table and the call log and installs ApplyTriggersToDevice as the arrival listener; TearDown
 * removes the listener before the base teardown. Each recorded call is a string "what id value
 * model", flagged when the device-list lock could not be taken, so every expected list also
 * asserts that operations run outside that lock. LibraryDevices is then checked to find the added
 * device by its HID path.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "core/host_events.h"
#include "device_fixture.h"
#include "devices/device_list.h"
#include "input/device_push.h"
#include "input/library_devices.h"
#include "input/trigger_table.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;

// The receiver record and the triggers share this model and USB vendor/product pair, so model-7
// triggers match the receiver itself.
constexpr uint16_t kModel = 7;
constexpr uint32_t kUsbVid = 0x093A;
constexpr uint32_t kUsbPid = 0x2510;

// Global because device operations are plain function pointers with no context argument; SetUp
// clears it before each test.
std::vector<std::string> g_calls;

std::string Call(const char* what, uint32_t unique_id, uint32_t value, int model) {
  // The device-list lock must be free while a device operation runs.
  const bool free = devices::ListLock().try_lock();
  if (free) devices::ListLock().unlock();
  return std::string(what) + " " + std::to_string(unique_id) + " " + std::to_string(value) + " " +
         std::to_string(model) + (free ? "" : " LOCKED");
}

int RecordMask(uint32_t unique_id, uint32_t mask, int, uint32_t, int model) {
  g_calls.push_back(Call("mask", unique_id, mask, model));
  return 1;
}

int RecordState(uint32_t unique_id, uint32_t state) {
  g_calls.push_back(Call("state", unique_id, state, 0));
  return 1;
}

PX_ITEM_DEF Receiver(const std::u16string& path) {
  PX_ITEM_DEF record;
  std::memset(&record, 0, sizeof(record));
  record.type = PX_FAMILY_PAR2403_RX;
  record.model_id = kModel;
  record.usb_vid = kUsbVid;
  record.usb_pid = kUsbPid;
  // Copies the terminator too, (size + 1) UTF-16 units, so the path must fit in record.path.
  std::memcpy(record.path, path.c_str(), (path.size() + 1) * sizeof(char16_t));
  record.slots[2].bytes[0] = 1;  // a paired mouse of model 33
  record.slots[2].bytes[2] = 33;
  record.operations.set_button_mask = RecordMask;
  record.operations.set_device_state = RecordState;
  return record;
}

PX_TRIGGER_DEF Trigger(uint16_t model, uint32_t hid_button, uint8_t code = 0, uint8_t type = 2) {
  PX_TRIGGER_DEF trigger;
  std::memset(&trigger, 0, sizeof(trigger));
  trigger.model_id = model;
  trigger.usb_vid = kUsbVid;
  trigger.usb_pid = kUsbPid;
  trigger.hid_button = hid_button;
  // The code argument goes into hid_num_down. In the first test, a trigger with button 0 and code
  // 250 adds no mask bit (the mask stays 4) and is followed by a device-state call.
  trigger.hid_num_down = code;
  trigger.function.type = type;
  return trigger;
}

class DevicePushTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    input::Triggers().Clear();
    g_calls.clear();
    devices::SetArrivalListener(input::ApplyTriggersToDevice);
  }
  void TearDown() override {
    devices::SetArrivalListener(nullptr);
    DeviceTest::TearDown();
  }
};

TEST_F(DevicePushTest, SetAndRemoveTellTheDevicesOfTheirIdentityOutsideTheListLock) {
  PX_ITEM_DEF record = Receiver(HidPath(1));
  // Clears whatever the arrival listener recorded while the device was added, before any trigger
  // is set.
  const uint32_t id = devices::AddDevice(devices::Device(record));
  ASSERT_NE(id, 0u);
  g_calls.clear();
  const std::string uid = std::to_string(id);

  PX_SetTriggerEvent(Trigger(kModel, 0x04));
  PX_SetTriggerEvent(Trigger(kModel, 0, 250));
  PX_SetTriggerEvent(Trigger(33, 0x10));
  PX_SetTriggerEvent(Trigger(99, 0x01));  // no device of that model
  // Expected order: model 7's mask 4; then mask 4 again plus state 4 for the button-0 trigger;
  // then mask 0x10 for paired model 33. Model 99 matches no device and adds nothing.
  EXPECT_THAT(g_calls, ElementsAre("mask " + uid + " 4 7", "mask " + uid + " 4 7", "state " + uid + " 4 0",
                                   "mask " + uid + " 16 33"));
  g_calls.clear();
  PX_RemoveModelTriggerEvent(Trigger(kModel, 0x04));
  // Removing the 0x04 trigger sets model 7's mask to 0, followed by two device-state calls with 0
  // and then 4.
  EXPECT_THAT(g_calls, ElementsAre("mask " + uid + " 0 7", "state " + uid + " 0 0", "state " + uid + " 4 0"));
}

TEST_F(DevicePushTest, ArrivingDeviceGetsItsMasksAndTheListFindsIt) {
  PX_SetTriggerEvent(Trigger(kModel, 0x06));
  PX_SetTriggerEvent(Trigger(33, 0x20));
  PX_ITEM_DEF record = Receiver(HidPath(2));
  const uint32_t id = devices::AddDevice(devices::Device(record));
  const std::string uid = std::to_string(id);
  // Triggers set before the device existed are applied through the arrival listener: 0x06 for the
  // receiver's model 7 and 0x20 for its paired model 33.
  EXPECT_THAT(g_calls, ElementsAre("mask " + uid + " 6 7", "mask " + uid + " 32 33"));

  input::LibraryDevices list;
  PX_ITEM_DEF found;
  const std::u16string path = HidPath(2);
  EXPECT_TRUE(list.FindByPath(reinterpret_cast<const PX_CHAR*>(path.c_str()), &found));
  EXPECT_EQ(found.unique_id, id);
  EXPECT_TRUE(list.AnyDevice());
  const std::u16string other = HidPath(3);
  EXPECT_FALSE(list.FindByPath(reinterpret_cast<const PX_CHAR*>(other.c_str()), &found));
}

}  // namespace
}  // namespace px::test
