// Devices arriving and leaving while enumerations and refreshes run.
#include <gmock/gmock.h>

#include <map>
#include <set>
#include <thread>

#include "device_fixture.h"
#include "devices/enumeration.h"
#include "devices/record_text.h"
#include "devices/workers.h"

namespace px::test {
namespace {

// ThreadSanitizer slows every lock and thread start by an order of magnitude; fewer
// rounds still interleave plugging with enumerations, and keep the run within the
// fixture's bound for the device workers.
#if defined(__SANITIZE_THREAD__)
constexpr int kRounds = 100;
#else
constexpr int kRounds = 300;
#endif
constexpr int kPresentAtMost = 16;

class HotPlugTest : public DeviceTest {
 protected:
  void Plug(int n) {
    const std::u16string path = HidPath(n);
    if (n % 3 == 0) {
      Attach<sim::VirtualAit>(path, u"");
    } else if (n % 3 == 1) {
      Attach<sim::VirtualMouse>(path, u"");
    } else {
      sim::Par2403Identity receiver;
      receiver.slots[1].paired = true;
      Attach<sim::VirtualPar2403>(path, u"", receiver);
    }
    devices::OnInterfaceArrived(path.c_str(), path.size());
  }

  void Unplug(int n) {
    const std::u16string path = HidPath(n);
    sim::HidBus().Detach(path);
    devices::OnInterfaceRemoved(path.c_str(), path.size());
  }
};

TEST_F(HotPlugTest, ListsStayConsistentUnderLoad) {
  std::set<int> present;
  std::thread load([] {
    for (int i = 0; i < kRounds / 10; ++i) {
      PX_FindAllDevice();
      PX_RefreshInfo();
      PX_GetDeviceCount();
      std::this_thread::yield();
    }
  });
  for (int n = 1; n <= kRounds; ++n) {
    Plug(n);
    present.insert(n);
    if (n > kPresentAtMost) {
      Unplug(n - kPresentAtMost);
      present.erase(n - kPresentAtMost);
    }
  }
  load.join();
  WaitForWorkers();

  // Every removal event once per record, and a logical removal only after its physical one.
  std::map<uint32_t, int> removed;
  std::set<uint32_t> added;
  for (const RecordedEvent& event : Events()) {
    if (event.kind == PX_EVENT_DEVICE_ADDED) {
      EXPECT_TRUE(added.insert(event.record.unique_id).second);
    }
    if (event.kind == PX_EVENT_DEVICE_REMOVED) {
      EXPECT_EQ(++removed[event.record.unique_id], 1) << event.record.unique_id;
      EXPECT_EQ(added.count(event.record.unique_id), 1u);
    }
  }

  // No record listed twice; after a last enumeration exactly the present devices.
  std::set<std::u16string> paths;
  for (const PX_ITEM_DEF& record : Physical()) EXPECT_TRUE(paths.insert(devices::TextOf(record.path)).second);
  ASSERT_EQ(PX_FindAllDevice(), 0);
  WaitForWorkers();
  std::set<std::u16string> expected;
  for (int n : present) expected.insert(devices::LowerCase(HidPath(n)));
  paths.clear();
  for (const PX_ITEM_DEF& record : Physical()) paths.insert(devices::TextOf(record.path));
  EXPECT_EQ(paths, expected);
  EXPECT_EQ(PX_GetDeviceCount(), static_cast<int>(expected.size()));
  for (const PX_ITEM_DEF& record : Logical()) EXPECT_EQ(paths.count(devices::TextOf(record.path)), 1u);
  EXPECT_EQ(sim::HidBus().OpenHandles(), 0);
  EXPECT_EQ(devices::RunningWorkers(), 0);
}

}  // namespace
}  // namespace px::test
