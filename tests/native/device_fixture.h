// A fixture for the device subsystem: an empty virtual HID bus and device lists, a model
// table the test chooses, and every host event recorded with a copy of its record.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/device_list.h"
#include "os/sim/devices/virtual_devices.h"
#include "os/sim/sim_hid.h"
#include "sim_fixture.h"

namespace px::test {

struct RecordedEvent {
  int kind = 0;
  PX_ITEM_DEF record{};  // kinds 0 to 3, 6 and 7
  int count = 0;         // kind 4
};

// "kind:unique_id", or "4:count" for the end of an enumeration.
std::string Describe(const RecordedEvent& event);
std::string Text(const PX_CHAR* field);

class DeviceTest : public SimTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rewrites the library's copy of the model table (copied once per process by PX_InitLib).
  void SetModels(std::vector<PX_MODEL_FILTER> rows);

  template <class Device, class... Args>
  std::shared_ptr<Device> Attach(const std::u16string& path, const std::u16string& container, Args... args) {
    auto device = std::make_shared<Device>(path, container, args...);
    sim::HidBus().Attach(device);
    return device;
  }

  std::vector<RecordedEvent> Events();
  std::vector<std::string> EventLines();
  // Waits for the device workers to finish (a few seconds of real time at most).
  void WaitForWorkers();
  std::vector<PX_ITEM_DEF> Physical();
  std::vector<PX_ITEM_DEF> Logical();
};

// Interface paths of the kind the system gives; `n` tells devices apart, `collection`
// (1 to 9) the collections of one interface.
std::u16string HidPath(int n, int collection = 0);

}  // namespace px::test
