// The device list: enumeration, arrival and removal, replacement of generic records,
// lookups and the events the host sees.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <future>
#include <cstring>
#include <set>

#include "core/host_events.h"

#include "device_fixture.h"
#include "devices/container_map.h"
#include "devices/enumeration.h"
#include "devices/probes/probe_chain.h"
#include "devices/record_text.h"
#include "devices/records.h"
#include "devices/workers.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Builds the "kind:unique_id" form that Describe gives, so expected lines compare directly with
// EventLines.
std::string Id(const char* kind, uint32_t unique_id) { return std::string(kind) + ":" + std::to_string(unique_id); }

class DeviceListTest : public DeviceTest {
 protected:
  // PX_FindAllDevice with a host callback runs on a worker; wait for it.
  void Enumerate() {
    // With a host callback installed the call returns 0; the device count comes later, in the
    // kind-4 event.
    EXPECT_EQ(PX_FindAllDevice(), 0);
    WaitForWorkers();
  }

  // Runs the arrival path for one interface, then waits for its probe worker.
  void Arrive(const std::u16string& path) {
    devices::OnInterfaceArrived(path.c_str(), path.size());
    WaitForWorkers();
  }

  // Gives a zero-terminated copy, because the path lookups take no length.
  std::vector<PX_CHAR> Chars(const std::u16string& text) {
    std::vector<PX_CHAR> chars(text.begin(), text.end());
    chars.push_back(0);
    return chars;
  }
};

// Each listed slot is paired and linked, with bytes 0x50+slot, 0x60+slot and 10+slot. Slot 3 gets
// 0x53, 0x63 and 13, which the test below finds again as fw_sub, slot_extra and model_id.
sim::Par2403Identity ReceiverWithSlots(std::initializer_list<int> paired) {
  sim::Par2403Identity receiver;
  for (int slot : paired) {
    receiver.slots[slot].paired = true;
    receiver.slots[slot].linked = true;
    receiver.slots[slot].bytes = {static_cast<uint8_t>(0x50 + slot), static_cast<uint8_t>(0x60 + slot),
                                  static_cast<uint8_t>(10 + slot)};
  }
  return receiver;
}

TEST_F(DeviceListTest, ReceiverWithSlotsOneAndThreePaired) {
  Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", ReceiverWithSlots({1, 3}));
  Enumerate();
  ASSERT_EQ(PX_GetDeviceCount(), 1);
  const PX_ITEM_DEF receiver = PX_GetDeviceInfoByIndex(0);
  const uint32_t n = receiver.unique_id;
  EXPECT_EQ(receiver.type, PX_FAMILY_PAR2403_RX);
  // In the receiver's slot 3 entry, byte 1 holds the slot number, byte 2 the model byte 13 and
  // byte 5 the first identity byte 0x53.
  EXPECT_EQ(receiver.slots[3].bytes[0], 1);
  EXPECT_EQ(receiver.slots[3].bytes[1], 3);
  EXPECT_EQ(receiver.slots[3].bytes[2], 13);  // the slot's model byte
  EXPECT_EQ(receiver.slots[3].bytes[5], 0x53);
  ASSERT_EQ(PX_GetDeviceLogicCount(), 3);
  // Logical identifiers follow the receiver's: the receiver keeps n and slot k takes n + k. So
  // slots 1 and 3 give n + 1 and n + 3, and n + 2 stays unused.
  EXPECT_EQ(PX_GetDeviceLogicInfoByIndex(0).unique_id, n);
  EXPECT_EQ(PX_GetDeviceLogicInfoByIndex(1).unique_id, n + 1);
  EXPECT_EQ(PX_GetDeviceLogicInfoByIndex(2).unique_id, n + 3);
  const PX_ITEM_DEF third = PX_GetDeviceLogicInfoByUinqueID(n + 3);
  EXPECT_EQ(third.tx_index, 3);
  EXPECT_EQ(third.model_id, 13);
  EXPECT_EQ(third.fw_sub, 0x53);
  EXPECT_EQ(third.slot_extra, 0x63);
  EXPECT_EQ(Text(third.name), "PAR_RX");  // the list keeps the family name
  // Every logical record carries the receiver's identification bytes.
  for (int index = 0; index < 3; ++index) {
    const PX_ITEM_DEF logical = PX_GetDeviceLogicInfoByIndex(index);
    EXPECT_EQ(logical.receiver_version, receiver.receiver_version) << index;
    EXPECT_EQ(logical.reply_bytes[0], 0x31) << index;
    EXPECT_EQ(logical.reply_bytes[1], 0x32) << index;
  }
  EXPECT_EQ(receiver.receiver_version, 0x050607u);
  // Kind 0 comes for the physical record, then kind 1 for each logical record in identifier order,
  // then the end of the enumeration with a count of one physical device.
  EXPECT_THAT(EventLines(), ElementsAre(Id("0", n), Id("1", n), Id("1", n + 1), Id("1", n + 3), "4:1"));
  const std::vector<RecordedEvent> events = Events();
  EXPECT_EQ(Text(events[1].record.name), "PAR_RX");
  EXPECT_EQ(Text(events[2].record.name), "TX1");  // the announced copies name their slot
  EXPECT_EQ(Text(events[3].record.name), "TX3");
  // Lookups by identifier: physical first, then logical.
  EXPECT_EQ(PX_GetDeviceInfoByUinqueID(n).tx_index, 0);
  EXPECT_EQ(PX_GetDeviceInfoByUinqueID(n + 1).tx_index, 1);
  // n + 2 matches neither list, so the lookup gives a zero record.
  EXPECT_EQ(PX_GetDeviceInfoByUinqueID(n + 2).unique_id, 0u);
}

TEST_F(DeviceListTest, FamilyRecordReplacesTheGenericRecordOfItsContainer) {
  Attach<sim::VirtualMouse>(HidPath(1), u"{CONTAINER-A}");
  Arrive(HidPath(1));
  ASSERT_EQ(PX_GetDeviceCount(), 1);
  const PX_ITEM_DEF generic = PX_GetDeviceInfoByIndex(0);
  ASSERT_EQ(generic.type, PX_FAMILY_GENERIC_MOUSE);
  // This container identifier differs from the first only in case, yet it counts as the same
  // container.
  Attach<sim::VirtualAit>(HidPath(2), u"{container-a}");
  Arrive(HidPath(2));
  ASSERT_EQ(PX_GetDeviceCount(), 1);
  const PX_ITEM_DEF ait = PX_GetDeviceInfoByIndex(0);
  EXPECT_EQ(ait.type, PX_FAMILY_AIT);
  EXPECT_EQ(PX_GetDeviceLogicCount(), 1);
  // The generic record is announced (0, 1) and then withdrawn (2, 3) before the AIT's records are
  // announced.
  EXPECT_THAT(EventLines(), ElementsAre(Id("0", generic.unique_id), Id("1", generic.unique_id),
                                        Id("2", generic.unique_id), Id("3", generic.unique_id),
                                        Id("0", ait.unique_id), Id("1", ait.unique_id)));
  // A generic mouse of the same container arriving later is a duplicate.
  Attach<sim::VirtualMouse>(HidPath(3), u"{container-a}");
  // No event follows: the generic arrival is dropped rather than listed beside the AIT.
  Arrive(HidPath(3));
  EXPECT_EQ(PX_GetDeviceCount(), 1);
  EXPECT_EQ(Events().size(), 6u);
}

// Devices that share the no-container identifier are not merged by container, unlike the
// case-insensitive match above.
TEST_F(DeviceListTest, TheNoContainerIdentifierKeepsInternalDevicesApart) {
  const std::u16string none = u"{00000000-0000-0000-FFFF-FFFFFFFFFFFF}";
  Attach<sim::VirtualMouse>(HidPath(1), none);
  Attach<sim::VirtualAit>(HidPath(2), none);
  Arrive(HidPath(1));
  Arrive(HidPath(2));
  EXPECT_EQ(PX_GetDeviceCount(), 2);
}

TEST_F(DeviceListTest, TwoCollectionsOfOneInterfaceAreOneDevice) {
  Attach<sim::VirtualAit>(HidPath(5, 1), u"");
  Attach<sim::VirtualMouse>(HidPath(5, 2), u"");
  // The two paths differ only in their collection part. The first probe lists the AIT; the second
  // returns false and adds no record.
  ASSERT_TRUE(devices::RunProbeChain(devices::LowerCase(HidPath(5, 1))));
  EXPECT_FALSE(devices::RunProbeChain(devices::LowerCase(HidPath(5, 2))));
  ASSERT_EQ(PX_GetDeviceCount(), 1);
  const uint32_t ait = PX_GetDeviceInfoByIndex(0).unique_id;
  // Either collection's path resolves to the same record, while interface 6 was never attached and
  // finds nothing.
  EXPECT_EQ(PX_GetDeviceInfoByPath(Chars(HidPath(5, 2)).data()).unique_id, ait);
  EXPECT_EQ(PX_GetDeviceInfoByPath(Chars(HidPath(5, 1)).data()).unique_id, ait);
  EXPECT_EQ(PX_GetDeviceInfoByPath(Chars(HidPath(6, 1)).data()).unique_id, 0u);
}

TEST_F(DeviceListTest, PathLookupByContainerAndItsNotFoundCases) {
  Attach<sim::VirtualAit>(HidPath(1), u"{c1}");
  Enumerate();
  const uint32_t ait = PX_GetDeviceInfoByIndex(0).unique_id;
  ASSERT_NE(ait, 0u);
  // Another interface of the same device, known to the container map only.
  devices::StoreContainerFromArrival(devices::LowerCase(HidPath(9)), u"{c1}");
  EXPECT_EQ(PX_GetDeviceInfoByPath(Chars(HidPath(9)).data()).unique_id, ait);
  const char16_t* const not_found[] = {
      u"",
      u"\\\\?\\hid#short",                              // 19 characters or fewer
      u"\\\\?\\hid#vid_0001&pid_0002_no_hash_after",    // no '#' at or after 21
      u"\\\\?\\hid#vid_0001&pid_0002#only_one_more",     // no second '#'
      u"\\\\?\\hid#vid_0001&pid_0002#7&ffff&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}",
  };
  for (const char16_t* path : not_found) {
    EXPECT_EQ(PX_GetDeviceInfoByPath(Chars(path).data()).unique_id, 0u) << Narrow(path);
  }
  // A null path gives a zero record, and so does a 5000-character path made only of '#'.
  EXPECT_EQ(PX_GetDeviceInfoByPath(nullptr).unique_id, 0u);
  EXPECT_EQ(PX_GetDeviceInfoByPath(Chars(std::u16string(5000, u'#')).data()).unique_id, 0u);
}

// A Bluetooth HID path: its hardware identifier starts with the HID service's brace.
std::u16string BluetoothPath(int n) {
  // The number is a single digit, so n runs from 1 to 9.
  const std::u16string digit(1, static_cast<char16_t>(u'0' + n));
  return u"\\\\?\\HID#{00001124-0000-1000-8000-00805f9b34fb}_VID&0002046d_PID&b01" + digit + u"&Col01#8&" + digit +
         u"e4f4b1b&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
}

TEST_F(DeviceListTest, OneBluetoothDeviceNeverAnswersForAnother) {
  // Both paths begin with the same Bluetooth service prefix, and a lookup must not match on that
  // shared part.
  Attach<sim::VirtualAit>(BluetoothPath(1), u"{c1}");
  Attach<sim::VirtualMouse>(BluetoothPath(3), u"{c3}");
  const struct {
    const char* name;
    std::function<void()> list;
  } ways[] = {
      {"arrival", [&] { Arrive(BluetoothPath(1)); }},
      {"enumeration", [&] { Enumerate(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    // Each way starts with empty lists and an empty container map, so neither way relies on what
    // the other one listed.
    devices::ClearDevices();
    devices::ClearContainers();
    way.list();
    const uint32_t ait = devices::PhysicalByPath(devices::LowerCase(BluetoothPath(1))).unique_id;
    ASSERT_NE(ait, 0u);
    EXPECT_EQ(PX_GetDeviceInfoByPath(Chars(BluetoothPath(1)).data()).unique_id, ait);
    // Another Bluetooth mouse's raw-input name, never listed.
    EXPECT_EQ(PX_GetDeviceInfoByPath(Chars(BluetoothPath(2)).data()).unique_id, 0u);
  }
  // Another Bluetooth mouse arriving after it is listed as a mouse of its own.
  devices::ClearDevices();
  devices::ClearContainers();
  // Listed by arrival one after the other, the AIT and the mouse stay two devices.
  Arrive(BluetoothPath(1));
  Arrive(BluetoothPath(3));
  EXPECT_EQ(PX_GetDeviceCount(), 2);
}

TEST_F(DeviceListTest, ReEnumerationGivesNewIdentifiersWithoutRemovalEvents) {
  Attach<sim::VirtualAit>(HidPath(1), u"");
  Attach<sim::VirtualMouse>(HidPath(2), u"");
  Enumerate();
  std::set<uint32_t> first;
  // These are the identifiers from the first enumeration; none of them may come back in the
  // second.
  for (const PX_ITEM_DEF& record : Physical()) first.insert(record.unique_id);
  ASSERT_EQ(first.size(), 2u);
  Enumerate();
  ASSERT_EQ(PX_GetDeviceCount(), 2);
  for (const PX_ITEM_DEF& record : Physical()) EXPECT_EQ(first.count(record.unique_id), 0u);
  for (const RecordedEvent& event : Events()) {
    EXPECT_NE(event.kind, PX_EVENT_DEVICE_REMOVED);
    EXPECT_NE(event.kind, PX_EVENT_LOGICAL_REMOVED);
  }
  const std::vector<std::string> lines = EventLines();
  // There is one end-of-enumeration event per run, each with the count 2.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "4:2"), 2);
}

TEST_F(DeviceListTest, WithoutAHostTheEnumerationRunsOnTheCallerAndReturnsTheCount) {
  // Without a callback the call does the work itself and returns the number of devices found.
  core::SetHostCallback(nullptr);
  Attach<sim::VirtualAit>(HidPath(1), u"");
  EXPECT_EQ(PX_FindAllDevice(), 1);
  EXPECT_EQ(PX_GetDeviceCount(), 1);
}

TEST_F(DeviceListTest, OutOfRangeAndUnknownGiveZeroFilledRecords) {
  Attach<sim::VirtualAit>(HidPath(1), u"");
  Enumerate();
  const int count = PX_GetDeviceCount();
  PX_ITEM_DEF zero{};
  // memset also zeroes the padding bytes, which memcmp compares along with the fields.
  std::memset(&zero, 0, sizeof(zero));
  // These are past-the-end and negative indices, identifier 0 and an identifier that no device
  // holds.
  for (const PX_ITEM_DEF& record :
       {PX_GetDeviceInfoByIndex(count), PX_GetDeviceInfoByIndex(-1), PX_GetDeviceLogicInfoByIndex(count),
        PX_GetDeviceInfoByUinqueID(0), PX_GetDeviceInfoByUinqueID(7), PX_GetDeviceLogicInfoByUinqueID(0)}) {
    EXPECT_EQ(std::memcmp(&record, &zero, sizeof(zero)), 0);
  }
}

TEST_F(DeviceListTest, RemovalRaisesTwoThenThreeForEachLogicalRecord) {
  Attach<sim::VirtualPar2403>(HidPath(1), u"", ReceiverWithSlots({2}));
  Enumerate();
  const uint32_t n = PX_GetDeviceInfoByIndex(0).unique_id;
  sim::HidBus().Detach(HidPath(1));
  const std::u16string path = HidPath(1);
  devices::OnInterfaceRemoved(path.c_str(), path.size());
  WaitForWorkers();  // a device worker removes it
  EXPECT_EQ(PX_GetDeviceCount(), 0);
  EXPECT_EQ(PX_GetDeviceLogicCount(), 0);
  const std::vector<std::string> lines = EventLines();
  ASSERT_GE(lines.size(), 3u);
  // The last three events are kind 2 for the receiver, then kind 3 for its logical records n and n
  // + 2 (slot 2).
  EXPECT_THAT(std::vector<std::string>(lines.end() - 3, lines.end()),
              ElementsAre(Id("2", n), Id("3", n), Id("3", n + 2)));
  devices::OnInterfaceRemoved(path.c_str(), path.size());  // already gone: nothing more
  WaitForWorkers();
  EXPECT_EQ(EventLines().size(), lines.size());
}

// The identifiers of the listed devices that own distinct work buffers (a device that
// shares those of a device listed before it is left out), in no particular order.
std::multiset<uint32_t> BufferOwners() {
  std::lock_guard<std::mutex> hold(devices::ListLock());
  // The first record met with a given work_a pointer counts as its owner, and the multiset keeps
  // any identifier that appears twice visible.
  std::set<const uint8_t*> seen;
  std::multiset<uint32_t> owners;
  for (const auto* list : {&devices::ListsLocked().physical, &devices::ListsLocked().logical}) {
    for (const devices::Device& device : *list) {
      if (device.work_a() != nullptr && seen.insert(device.work_a()).second) owners.insert(device.unique_id());
    }
  }
  return owners;
}

TEST_F(DeviceListTest, TheListKeepsTheBuffersOfItsRecordsUntilTheyLeave) {
  Attach<sim::VirtualPar2403>(HidPath(1), u"", ReceiverWithSlots({1, 3}));
  Attach<sim::VirtualPar2403>(HidPath(2), u"", ReceiverWithSlots({2}));
  Enumerate();
  ASSERT_EQ(PX_GetDeviceCount(), 2);
  // Probes run in parallel: the list's order is the order they finished in.
  const PX_ITEM_DEF first = devices::PhysicalByPath(devices::LowerCase(HidPath(1)));
  const PX_ITEM_DEF second = devices::PhysicalByPath(devices::LowerCase(HidPath(2)));
  const uint32_t a = first.unique_id;
  const uint32_t b = second.unique_id;
  // Receiver a with slots 1 and 3 gives a, a + 1 and a + 3, and receiver b with slot 2 gives b and
  // b + 2. The logical records that carry a and b add no owner of their own.
  EXPECT_EQ(BufferOwners(), (std::multiset<uint32_t>{a, a + 1, a + 3, b, b + 2}));
  for (uint32_t paired : {a + 1, a + 3, b + 2}) EXPECT_NE(PX_GetDeviceLogicInfoByUinqueID(paired).buffer_a, nullptr);

  // A duplicate is refused with its own buffers; the list keeps its own.
  devices::Device duplicate(second);
  // The copy gets fresh buffers of its own. AddDevice returns 0 to refuse it, and the listed
  // record's buffer pointer is unchanged.
  duplicate.AllocateWork(devices::kParBufferSize);
  EXPECT_EQ(devices::AddDevice(std::move(duplicate)), 0u);
  EXPECT_EQ(BufferOwners(), (std::multiset<uint32_t>{a, a + 1, a + 3, b, b + 2}));
  EXPECT_EQ(devices::PhysicalByPath(devices::LowerCase(HidPath(2))).buffer_a, second.buffer_a);

  ASSERT_TRUE(devices::RemoveDevice(devices::LowerCase(HidPath(1))));
  // Removing receiver 1 drops a, a + 1 and a + 3 together; clearing drops the rest.
  EXPECT_EQ(BufferOwners(), (std::multiset<uint32_t>{b, b + 2}));
  devices::ClearDevices();
  EXPECT_EQ(BufferOwners(), std::multiset<uint32_t>{});
}

TEST_F(DeviceListTest, ARemovalNotificationNeverWaitsForDeviceWork) {
  Attach<sim::VirtualPar2403>(HidPath(1), u"", ReceiverWithSlots({2}));
  Enumerate();
  sim::HidBus().Detach(HidPath(1));
  const std::u16string path = HidPath(1);
  std::future<void> handled;
  {
    // An EEPROM transfer holds the device-operation lock for its whole length.
    std::lock_guard<std::mutex> transfer(devices::OperationLock());
    // The notification runs on another thread while this one holds the operation lock. It must
    // return within 5 seconds, so it cannot be waiting for that lock.
    handled = std::async(std::launch::async, [&] { devices::OnInterfaceRemoved(path.c_str(), path.size()); });
    EXPECT_EQ(handled.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  }
  // The removal itself completes afterwards, as the counts below show once the workers finish.
  handled.wait();
  WaitForWorkers();
  EXPECT_EQ(PX_GetDeviceCount(), 0);
  EXPECT_EQ(PX_GetDeviceLogicCount(), 0);
}

TEST_F(DeviceListTest, BufferPointersStayPutWhileMoreDevicesArrive) {
  Attach<sim::VirtualPar2403>(HidPath(1), u"", ReceiverWithSlots({1}));
  Arrive(HidPath(1));
  const PX_ITEM_DEF receiver = devices::PhysicalByPath(devices::LowerCase(HidPath(1)));
  const PX_ITEM_DEF paired = PX_GetDeviceLogicInfoByUinqueID(receiver.unique_id + 1);
  ASSERT_NE(receiver.buffer_a, nullptr);
  ASSERT_NE(paired.buffer_a, nullptr);
  constexpr int kDevices = 12;  // enough to make both lists grow several times
  for (int n = 2; n <= kDevices; ++n) {
    Attach<sim::VirtualPar2403>(HidPath(n), u"", ReceiverWithSlots({1}));
    Arrive(HidPath(n));
  }
  ASSERT_EQ(PX_GetDeviceCount(), kDevices);
  const PX_ITEM_DEF receiver_after = devices::PhysicalByPath(devices::LowerCase(HidPath(1)));
  const PX_ITEM_DEF paired_after = PX_GetDeviceLogicInfoByUinqueID(receiver.unique_id + 1);
  // Each buffer pointer read before the eleven further arrivals must still be the one exported
  // after them.
  EXPECT_EQ(receiver_after.buffer_a, receiver.buffer_a);
  EXPECT_EQ(receiver_after.buffer_b, receiver.buffer_b);
  EXPECT_EQ(paired_after.buffer_a, paired.buffer_a);
  EXPECT_EQ(paired_after.buffer_b, paired.buffer_b);
}

TEST_F(DeviceListTest, ARemovalAskedForBeforeTheDeviceCameBackLeavesItListed) {
  Attach<sim::VirtualAit>(HidPath(1), u"");
  Arrive(HidPath(1));
  const std::u16string path = devices::LowerCase(HidPath(1));
  // This is read before the device returns, so its new listing gets this identifier or a later
  // one.
  const uint32_t asked_at = devices::UpcomingUniqueId();
  // The device left and came back; its new listing was probed before the removal ran.
  ASSERT_TRUE(devices::RemoveDevice(path));
  Arrive(HidPath(1));
  ASSERT_EQ(PX_GetDeviceCount(), 1);
  // A removal carrying asked_at is refused for a listing whose identifier is at or past it. The
  // current upcoming identifier is past the listing, so the next removal goes through.
  EXPECT_FALSE(devices::RemoveDevice(path, asked_at));
  EXPECT_EQ(PX_GetDeviceCount(), 1);
  EXPECT_EQ(PX_GetDeviceLogicCount(), 1);
  EXPECT_TRUE(devices::RemoveDevice(path, devices::UpcomingUniqueId()));
  EXPECT_EQ(PX_GetDeviceCount(), 0);
}

TEST_F(DeviceListTest, RefreshRaisesSixAndSevenAndSkipsUpgradingDevices) {
  Attach<sim::VirtualAit>(HidPath(1), u"");
  Attach<sim::VirtualMouse>(HidPath(2), u"");
  Enumerate();
  const size_t before = Events().size();
  // Only the AIT is refreshed: it raises kind 6 with the version 0x010203, then kind 7 for its
  // logical record with the same identifier.
  EXPECT_EQ(PX_RefreshInfo(), 1);  // the generic mouse has no refresh operation
  WaitForWorkers();
  const std::vector<RecordedEvent> events = Events();
  ASSERT_EQ(events.size(), before + 2);
  EXPECT_EQ(events[before].kind, PX_EVENT_DEVICE_CHANGED);
  EXPECT_EQ(events[before].record.version, 0x010203u);
  EXPECT_EQ(events[before + 1].kind, PX_EVENT_LOGICAL_CHANGED);
  EXPECT_EQ(events[before + 1].record.unique_id, events[before].record.unique_id);
  {
    std::lock_guard<std::mutex> hold(devices::ListLock());
    for (devices::Device& device : devices::ListsLocked().physical) device.record().flags |= 1;  // an upgrade runs
  }
  // With every physical record flagged, no device is refreshed and the count is 0.
  EXPECT_EQ(PX_RefreshInfo(), 0);
}

TEST_F(DeviceListTest, MoreInterfacesThanTheOldHandleTableAreAllProbed) {
  constexpr int kInterfaces = 230;
  // These are 230 generic mice, each listed as a device of its own.
  for (int i = 1; i <= kInterfaces; ++i) Attach<sim::VirtualMouse>(HidPath(i), u"");
  Enumerate();  // waits for every probe worker, also one that outlived the 10 s wait
  EXPECT_EQ(PX_GetDeviceCount(), kInterfaces);
  const std::vector<std::string> lines = EventLines();
  // All 230 probes end in one end-of-enumeration event, and no interface handle is left open.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("4:", 0) == 0; }),
            1);
  EXPECT_EQ(sim::HidBus().OpenHandles(), 0);
}

TEST_F(DeviceListTest, PathsLongerThanARecordAreSkippedNotCut) {
  // The 600 extra characters make the path too long for a record, and neither enumeration nor
  // arrival lists a shortened copy.
  const std::u16string path = HidPath(1) + std::u16string(600, u'x');
  Attach<sim::VirtualMouse>(path, u"");
  Enumerate();
  Arrive(path);
  EXPECT_EQ(PX_GetDeviceCount(), 0);
}

TEST_F(DeviceListTest, ProbesRunInParallelOnTheClock) {
  Attach<sim::VirtualLoyal>(HidPath(1), u"");
  sim.clock.Reset();
  Enumerate();
  const uint64_t one = sim.clock.LatestMs();
  for (int i = 2; i <= 16; ++i) Attach<sim::VirtualLoyal>(HidPath(i), u"");
  sim.clock.Reset();
  Enumerate();
  EXPECT_EQ(PX_GetDeviceCount(), 16);
  // Sixteen probes may take at most half again as long as one on the simulated clock. For example,
  // if one probe took 200 ms, sixteen must finish by 300 ms.
  EXPECT_LE(sim.clock.LatestMs(), one + one / 2);
}

}  // namespace
}  // namespace px::test
