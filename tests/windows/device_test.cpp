// The device list through PXLIB.dll under Wine: Wine's own HID devices, and the virtual
// devices that PXLIB_VIRTUAL_DEVICES attaches beside them (ctest runs this program once
// without and once with the setting).
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "pxlib.h"

namespace {

struct Recorded {
  int kind;
  PX_ITEM_DEF record;
};

std::mutex g_lock;
std::condition_variable g_done;
std::vector<Recorded> g_events;
int g_enumerations = 0;

void Record(HostEvent event) {
  PX_GetDeviceLogicCount();  // no event comes with the list lock held
  std::lock_guard<std::mutex> hold(g_lock);
  if (event.kind == PX_EVENT_ENUMERATION_DONE) {
    ++g_enumerations;
    g_done.notify_all();
    return;
  }
  Recorded recorded{event.kind, {}};
  if (event.kind <= PX_EVENT_LOGICAL_REMOVED) recorded.record = *reinterpret_cast<const PX_ITEM_DEF*>(event.data);
  g_events.push_back(recorded);
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

class DeviceListUnderWine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    PX_InitLib(Record, nullptr, 0);
    // The library's raw-input thread runs the first enumeration; the tests' own start after it.
    std::unique_lock<std::mutex> hold(g_lock);
    g_done.wait_for(hold, std::chrono::seconds(60), [] { return g_enumerations > 0; });
  }

  void Enumerate() {
    int before = 0;
    {
      std::lock_guard<std::mutex> hold(g_lock);
      before = g_enumerations;
      g_events.clear();
    }
    EXPECT_EQ(PX_FindAllDevice(), 0);  // runs on a thread of the library
    std::unique_lock<std::mutex> hold(g_lock);
    ASSERT_TRUE(g_done.wait_for(hold, std::chrono::seconds(60), [&] { return g_enumerations > before; }));
  }

  std::vector<PX_ITEM_DEF> Physical() {
    std::vector<PX_ITEM_DEF> records;
    for (int i = 0; i < PX_GetDeviceCount(); ++i) records.push_back(PX_GetDeviceInfoByIndex(i));
    return records;
  }
};

TEST_F(DeviceListUnderWine, RealHidClassListsWinesMouse) {
  Enumerate();
  bool mouse = false;
  for (const PX_ITEM_DEF& record : Physical()) {
    const std::wstring path = Lower(record.path);
    EXPECT_EQ(path.rfind(L"\\\\?\\hid#", 0), 0u) << "paths are lower-case interface paths";
    if (path.find(L"vid_845e&pid_0001") != std::wstring::npos) {
      mouse = true;
      EXPECT_EQ(record.type, PX_FAMILY_GENERIC_MOUSE);
      EXPECT_EQ(record.usb_vid, 0x845Eu);
      EXPECT_EQ(std::wstring(record.name), L"Mouse");
    }
  }
  EXPECT_TRUE(mouse) << "Wine's HID mouse was not listed";
  // Exchanges on a device that does not speak them fail without hanging.
  uint8_t command[32] = {1};
  uint8_t reply[32] = {};
  for (int i = 0; i < PX_GetDeviceCount(); ++i) EXPECT_EQ(px_fami_sendCommand(i, command, reply, 1, 0), 0);
  PX_HANDLE handle = px_openDevice(Physical().at(0).path, 0);
  ASSERT_NE(handle, nullptr);
  uint8_t feature[9] = {};
  EXPECT_EQ(px_ait_sendCommand(handle, feature, reply, 1, 0), 0);
  px_closeDevice(handle);
}

TEST_F(DeviceListUnderWine, VirtualDevicesBesideTheRealOnes) {
  const char* spec = std::getenv("PXLIB_VIRTUAL_DEVICES");
  if (spec == nullptr) GTEST_SKIP() << "runs with PXLIB_VIRTUAL_DEVICES=ait,par2403,mouse";
  Enumerate();
  Enumerate();  // identifiers are new each time, and no removal is announced
  int ait = 0, receiver = 0, generic = 0;
  uint32_t receiver_id = 0;
  for (const PX_ITEM_DEF& record : Physical()) {
    if (record.type == PX_FAMILY_AIT) ++ait;
    if (record.type == PX_FAMILY_GENERIC_MOUSE) ++generic;
    if (record.type == PX_FAMILY_PAR2403_RX) {
      ++receiver;
      receiver_id = record.unique_id;
    }
  }
  EXPECT_EQ(ait, 1);
  EXPECT_EQ(receiver, 1);
  EXPECT_GE(generic, 1);
  // The receiver's two paired mice, named by slot in their events.
  EXPECT_EQ(PX_GetDeviceLogicInfoByUinqueID(receiver_id + 1).tx_index, 1);
  EXPECT_EQ(PX_GetDeviceLogicInfoByUinqueID(receiver_id + 2).tx_index, 2);
  std::vector<std::wstring> slot_names;
  std::lock_guard<std::mutex> hold(g_lock);
  for (const Recorded& event : g_events) {
    EXPECT_LT(event.kind, PX_EVENT_DEVICE_REMOVED);
    if (event.kind == PX_EVENT_LOGICAL_ADDED && event.record.unique_id > receiver_id &&
        event.record.unique_id <= receiver_id + 5) {
      slot_names.push_back(event.record.name);
    }
  }
  EXPECT_EQ(slot_names, (std::vector<std::wstring>{L"TX1", L"TX2"}));
}

}  // namespace
