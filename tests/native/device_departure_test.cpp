// A device that leaves while its probe still runs: the removal notification comes after
// the probe opened the interface and before it lists the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "devices/departures.h"
#include "devices/enumeration.h"
#include "devices/record_text.h"
#include "os/sim/sim_hid.h"

namespace px::test {
namespace {

// The AIT probe's page-1 query, its last command to the device.
const std::vector<uint8_t> kPage1Query = {0x00, 0x00, 0x00, 0x01};

class DeviceDepartureTest : public DeviceTest {
 protected:
  void Notify(const std::u16string& path, bool arrived) {
    if (arrived) {
      devices::OnInterfaceArrived(path.c_str(), path.size());
    } else {
      devices::OnInterfaceRemoved(path.c_str(), path.size());
    }
  }

  // Device-added events raised after the first `from` events.
  int AddedEventsSince(size_t from) {
    const std::vector<RecordedEvent> events = Events();
    return static_cast<int>(std::count_if(events.begin() + static_cast<std::ptrdiff_t>(from), events.end(),
                                          [](const RecordedEvent& e) { return e.kind == PX_EVENT_DEVICE_ADDED; }));
  }
};

TEST_F(DeviceDepartureTest, ANotificationWhileTheProbeRunsDecidesWhetherTheDeviceIsListed) {
  struct Notification {
    int device;  // the HidPath number it names
    bool arrived;
  };
  const struct {
    const char* name;
    std::vector<Notification> notifications;
    int listed;
  } cases[] = {
      {"the probed device left", {{1, false}}, 0},
      {"another device left", {{2, false}}, 1},
      {"the probed device left and came back", {{1, false}, {1, true}}, 1},
  };
  for (const auto& c : cases) {
    sim::HidBus().Reset();
    devices::ClearDevices();
    const size_t events_before = Events().size();
    auto receiver = Attach<sim::VirtualAit>(HidPath(1), u"");
    receiver->PauseAfter(kPage1Query);
    Notify(HidPath(1), true);
    const bool paused = receiver->WaitUntilPaused(10000);
    for (const Notification& n : c.notifications) Notify(HidPath(n.device), n.arrived);
    receiver->Resume();
    WaitForWorkers();
    ASSERT_TRUE(paused) << c.name;

    EXPECT_EQ(PX_GetDeviceCount(), c.listed) << c.name;
    EXPECT_EQ(PX_GetDeviceLogicCount(), c.listed) << c.name;
    EXPECT_EQ(AddedEventsSince(events_before), c.listed) << c.name;
  }
}

TEST(DeparturesTest, AProbeIsRefusedOnlyForItsPathLeavingAfterItBegan) {
  const std::u16string path = u"\\\\?\\hid#departing";
  auto first = std::make_unique<devices::ProbeInFlight>();
  auto second = std::make_unique<devices::ProbeInFlight>();
  const uint32_t listed_before = devices::NoteDeparture(path);
  devices::ProbeInFlight after;

  EXPECT_EQ(devices::ListingId(path, first->started()), 0u);
  EXPECT_NE(devices::ListingId(u"\\\\?\\hid#staying", first->started()), 0u);
  EXPECT_GE(devices::ListingId(path, after.started()), listed_before);
  // One probe begun before the departure ending does not forget it for the other.
  first.reset();
  EXPECT_EQ(devices::ListingId(path, second->started()), 0u);
  second.reset();
  EXPECT_NE(devices::ListingId(path, after.started()), 0u);
  EXPECT_NE(devices::ListingId(path, devices::kNoProbe), 0u);
}

}  // namespace
}  // namespace px::test
