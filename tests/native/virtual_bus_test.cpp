// The virtual HID bus behaves as the system does where the library relies on it: a
// handle opened without data access moves no input or output report, and a report of
// another length than the interface's fails before it reaches the device.
#include <gtest/gtest.h>

#include <vector>

#include "device_fixture.h"
#include "devices/transport.h"
#include "os/hid_with_virtual_devices.h"

namespace px::test {
namespace {

class VirtualBusTest : public DeviceTest {};

TEST_F(VirtualBusTest, DataAccessAndReportLengths) {
  // Output and input reports of 8 bytes; a feature device with 9-byte feature reports.
  auto muchip = Attach<sim::VirtualMuchip>(HidPath(1), u"", false);
  auto ait = Attach<sim::VirtualAit>(HidPath(2), u"");
  enum Kind { kOutput, kInput, kFeatureSet, kFeatureGet };
  const struct {
    const char* name;
    int mode;
    Kind kind;
    uint32_t length;
    bool works;
  } cases[] = {
      {"output, read-write, 8", os::kHidOpenReadWrite, kOutput, 8, true},
      {"output, read-write, 7", os::kHidOpenReadWrite, kOutput, 7, false},
      {"output, read-write, 9", os::kHidOpenReadWrite, kOutput, 9, false},
      {"output, no data access", os::kHidOpenQuery, kOutput, 8, false},
      {"input, read-write, 8", os::kHidOpenReadWrite, kInput, 8, true},
      {"input, read-write, 32", os::kHidOpenReadWrite, kInput, 32, false},
      {"input, no data access", os::kHidOpenQuery, kInput, 8, false},
      {"feature set, 9", os::kHidOpenQuery, kFeatureSet, 9, true},
      {"feature set, 8", os::kHidOpenQuery, kFeatureSet, 8, false},
      {"feature set, 10", os::kHidOpenQuery, kFeatureSet, 10, false},
      {"feature get, 9", os::kHidOpenQuery, kFeatureGet, 9, true},
      {"feature get, 65", os::kHidOpenQuery, kFeatureGet, 65, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool feature = c.kind == kFeatureSet || c.kind == kFeatureGet;
    auto handle = devices::OpenInterface(feature ? HidPath(2) : HidPath(1), c.mode);
    ASSERT_NE(handle, nullptr);
    const size_t commands_before = (feature ? ait->Commands() : muchip->Commands()).size();
    std::vector<uint8_t> report(c.length, 0);
    report[0] = feature ? 0 : 1;  // the greeting of the Muchip receiver when written
    bool worked = false;
    switch (c.kind) {
      case kOutput: {
        worked = handle->Write(report.data(), c.length, 8).bytes == c.length;
        break;
      }
      case kInput: {
        // Something to read: the greeting's answer, written through a handle that may.
        std::vector<uint8_t> greeting(8, 0);
        greeting[0] = 1;
        auto writer = devices::OpenInterface(HidPath(1), os::kHidOpenReadWrite);
        ASSERT_EQ(writer->Write(greeting.data(), 8, 8).bytes, 8u);
        worked = handle->Read(report.data(), c.length, 20).bytes == c.length;
        break;
      }
      case kFeatureSet:
        worked = handle->SetFeature(report.data(), c.length);
        break;
      case kFeatureGet:
        worked = handle->GetFeature(report.data(), c.length);
        break;
    }
    EXPECT_EQ(worked, c.works);
    if (c.kind == kOutput || c.kind == kFeatureSet) {
      // A refused report never reaches the device.
      const size_t commands_after = (feature ? ait->Commands() : muchip->Commands()).size();
      EXPECT_EQ(commands_after - commands_before, c.works ? 1u : 0u);
    }
  }
}

TEST_F(VirtualBusTest, TheVirtualBusJoinsARealPortWithoutHidingIt) {
  sim::VirtualHidBus real;  // stands for the system's devices
  real.Attach(std::make_shared<sim::VirtualMouse>(HidPath(1), u"{r1}", u"Real Mouse"));
  real.AddBluetoothDevice({u"Real Keyboard", u"bthenum\\real"});
  Attach<sim::VirtualAit>(HidPath(2), u"{v2}");
  sim::HidBus().AddBluetoothDevice({u"Virtual Mouse", u"bthenum\\virtual"});
  os::HidWithVirtualDevices both(real, sim::HidBus());

  const std::vector<os::HidInterface> interfaces = both.Interfaces();
  ASSERT_EQ(interfaces.size(), 2u);
  EXPECT_EQ(interfaces[0].path, HidPath(1));  // the real devices first
  EXPECT_EQ(interfaces[1].path, HidPath(2));
  const std::vector<os::BluetoothDevice> bluetooth = both.BluetoothDevices();
  ASSERT_EQ(bluetooth.size(), 2u);
  EXPECT_EQ(bluetooth[0].friendly_name, u"Real Keyboard");
  EXPECT_EQ(bluetooth[1].friendly_name, u"Virtual Mouse");

  const struct {
    const char* name;
    std::u16string path;
    os::HidOpenResult result;
  } opens[] = {
      {"a real device", HidPath(1), os::HidOpenResult::kOpened},
      {"a virtual device", HidPath(2), os::HidOpenResult::kOpened},
      {"neither", HidPath(3), os::HidOpenResult::kFailed},
  };
  for (const auto& open : opens) {
    SCOPED_TRACE(open.name);
    os::HidOpenResult result = os::HidOpenResult::kOpened;
    std::unique_ptr<os::HidDevice> device = both.Open(open.path, os::kHidOpenQuery, &result);
    EXPECT_EQ(result, open.result);
    EXPECT_EQ(device != nullptr, open.result == os::HidOpenResult::kOpened);
  }
  std::unique_ptr<os::HidDevice> real_mouse;
  os::HidOpenResult result;
  real_mouse = both.Open(HidPath(1), os::kHidOpenQuery, &result);
  ASSERT_NE(real_mouse, nullptr);
  EXPECT_EQ(real.OpenHandles(), 1);
  EXPECT_EQ(sim::HidBus().OpenHandles(), 0);
}

}  // namespace
}  // namespace px::test
