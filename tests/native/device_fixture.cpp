/*
 * Implements the device fixture. SetUp empties the simulated HID bus, both device lists and the
 * container map, installs an empty model table and clears the event log, and only then installs
 * Record as the host callback. Record copies each event's payload and appends it under its own
 * mutex, and Events hands out a copy. TearDown waits for the device workers before removing the
 * callback and clearing the lists. Physical and Logical copy exported records under the library's
 * list lock.
 */
#include "device_fixture.h"

#include <cstring>

#include "core/host_events.h"
#include "core/library.h"
#include "devices/container_map.h"
#include "devices/workers.h"

namespace px::test {
namespace {

std::mutex g_events_lock;
std::vector<RecordedEvent> g_events;

void Record(HostEvent event) {
  // A host may read the device list from any event (the settings program does): no
  // event may come with the list lock held.
  PX_GetDeviceLogicCount();
  RecordedEvent recorded;
  recorded.kind = event.kind;
  if (event.kind == PX_EVENT_ENUMERATION_DONE) {
    // For the end of an enumeration the payload is an int count; every other kind carries a whole
    // PX_ITEM_DEF, copied byte for byte.
    recorded.count = *reinterpret_cast<const int*>(event.data);
  } else {
    std::memcpy(&recorded.record, reinterpret_cast<const void*>(event.data), sizeof(PX_ITEM_DEF));
  }
  std::lock_guard<std::mutex> hold(g_events_lock);
  g_events.push_back(recorded);
}

// The exported records of one of the lists.
std::vector<PX_ITEM_DEF> Exported(std::vector<devices::Device> devices::DeviceLists::*list) {
  std::lock_guard<std::mutex> hold(devices::ListLock());
  std::vector<PX_ITEM_DEF> records;
  for (const devices::Device& device : devices::ListsLocked().*list) records.push_back(device.Export());
  return records;
}

}  // namespace

std::string Describe(const RecordedEvent& event) {
  if (event.kind == PX_EVENT_ENUMERATION_DONE) return "4:" + std::to_string(event.count);
  return std::to_string(event.kind) + ":" + std::to_string(event.record.unique_id);
}

std::string Text(const PX_CHAR* field) {
  std::u16string text;
  for (size_t i = 0; field[i] != 0; ++i) text.push_back(static_cast<char16_t>(field[i]));
  return Narrow(text);
}

std::u16string HidPath(int n, int collection) {
  std::u16string number;
  // Digits are inserted at the front, so 12 gives "2" and then "12". The empty test lets 0 still
  // give "0".
  for (int value = n; number.empty() || value > 0; value /= 10) number.insert(number.begin(), u'0' + value % 10);
  const std::u16string index(1, static_cast<char16_t>(u'0' + collection));
  // Collection 0 adds no "&col0" part and ends the instance with 0000; collection 2 gives "&col02"
  // and ends it with 0002.
  const std::u16string col = collection > 0 ? u"&col0" + index : u"";
  return u"\\\\?\\HID#VID_093A&PID_25" + number + col + u"#7&" + number + u"b3c&0&000" + index +
         u"#{4d1e55b2-f16f-11cf-88cb-001111000030}";
}

void DeviceTest::SetUp() {
  SimTest::SetUp();
  sim::HidBus().Reset();
  devices::ClearDevices();
  devices::ClearContainers();
  SetModels({});
  {
    std::lock_guard<std::mutex> hold(g_events_lock);
    g_events.clear();
  }
  core::SetHostCallback(Record);
}

void DeviceTest::TearDown() {
  // Workers finish before the callback is removed, so none of them raises an event while the
  // callback goes away or the lists are being cleared.
  WaitForWorkers();
  core::SetHostCallback(nullptr);
  devices::ClearDevices();
  sim::HidBus().Reset();
  SimTest::TearDown();
}

void DeviceTest::SetModels(std::vector<PX_MODEL_FILTER> rows) {
  core::SetModelTable(rows.data(), static_cast<int>(rows.size()));
}

std::vector<RecordedEvent> DeviceTest::Events() {
  std::lock_guard<std::mutex> hold(g_events_lock);
  return g_events;
}

std::vector<std::string> DeviceTest::EventLines() {
  std::vector<std::string> lines;
  for (const RecordedEvent& event : Events()) lines.push_back(Describe(event));
  return lines;
}

// An ASSERT failure here returns only from this helper; the calling test goes on.
void DeviceTest::WaitForWorkers() { ASSERT_TRUE(devices::WaitForWorkers(20000)) << "device workers still running"; }

std::vector<PX_ITEM_DEF> DeviceTest::Physical() {
  return Exported(&devices::DeviceLists::physical);
}

std::vector<PX_ITEM_DEF> DeviceTest::Logical() {
  return Exported(&devices::DeviceLists::logical);
}

}  // namespace px::test
