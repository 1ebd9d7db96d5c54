/*
 * Collects every host event the library raises so tests can check them. SetUp empties the shared
 * trigger table and action modes, installs Record as the host callback and clears the list. Record
 * copies what each event points to and appends it under g_lock, and TakeEvents swaps the list out.
 * StartWindow and Enumerate drop the events their own listing raised, so tests see only the events
 * of their later steps.
 */
#include "vendor_report_fixture.h"

#include <algorithm>
#include <memory>

#include "actions/action_state.h"
#include "core/host_events.h"
#include "core/settings.h"
#include "input/input_state.h"
#include "input/reports/vendor_report.h"
#include "input/trigger_table.h"

namespace px::test {
namespace {

constexpr uint32_t kRealTimeLimitMs = 10000;  // a bound for a thread to start, never reached

// Guards g_events, because Record may run on library threads while the test thread drains the
// list.
std::mutex g_lock;
std::vector<ReportEvent> g_events;

// Reads the word as a pointer to a null-terminated UTF-16 name and copies it, so the name outlives
// the event; a zero word yields an empty string.
std::u16string NameOf(uintptr_t word) {
  const auto* name = reinterpret_cast<const char16_t*>(word);
  return name == nullptr ? std::u16string() : std::u16string(name);
}

// Copies the pointed-to data into the ReportEvent, so the record does not depend on that memory
// after the callback returns; kinds it does not copy keep packet and device zeroed.
void Record(HostEvent event) {
  ReportEvent recorded;
  recorded.kind = event.kind;
  if (event.kind == PX_EVENT_VENDOR_REPORT) {
    std::memcpy(&recorded.packet, reinterpret_cast<const void*>(event.data), sizeof(PX_VENDOR_REPORT));
  } else if (event.kind == PX_EVENT_DEVICE_CHANGED || event.kind == PX_EVENT_LOGICAL_CHANGED ||
             event.kind <= PX_EVENT_LOGICAL_REMOVED) {
    std::memcpy(&recorded.device, reinterpret_cast<const void*>(event.data), sizeof(PX_ITEM_DEF));
  }
  // Only these three kinds have their second word read as a name and their third kept as word4;
  // other kinds leave name empty and word4 zero.
  if (event.kind == PX_EVENT_VENDOR_REPORT || event.kind == PX_EVENT_DEVICE_CHANGED ||
      event.kind == PX_EVENT_LOGICAL_CHANGED) {
    recorded.name = NameOf(event.data2);
    recorded.word4 = event.data3;
  }
  std::lock_guard<std::mutex> hold(g_lock);
  g_events.push_back(recorded);
}

}  // namespace

void VendorReportTest::SetUp() {
  DeviceTest::SetUp();
  input::Triggers().Clear();
  input::ClearActionModes();
  actions::Modes().pending_scroll.store(0);
  core::SetHostCallback(Record);
  // The list is cleared after the callback is in place, so nothing raised before this test
  // remains.
  std::lock_guard<std::mutex> hold(g_lock);
  g_events.clear();
}

void VendorReportTest::TearDown() {
  library.StopInput();
  input::Triggers().Clear();
  core::Settings().raw_input_pass_through = 0;
  DeviceTest::TearDown();
}

void VendorReportTest::StartWindow() {
  ASSERT_TRUE(library.StartInput());
  ASSERT_TRUE(sim.raw_input.WaitForWindow(kRealTimeLimitMs));
  WaitForWorkers();
  TakeEvents();
}

void VendorReportTest::Enumerate() {
  EXPECT_EQ(PX_FindAllDevice(), 0);
  WaitForWorkers();
  TakeEvents();
}

void VendorReportTest::Feed(const std::u16string& name, std::vector<uint8_t> report) {
  // An exact-size copy on the heap, so that a read past the report is caught.
  std::unique_ptr<uint8_t[]> exact(new uint8_t[report.size()]);
  std::copy(report.begin(), report.end(), exact.get());
  input::reports::HandleVendorReport(name.c_str(), exact.get(), static_cast<uint32_t>(report.size()));
}

// Returns the first physical record of that type in list order; with none, a zeroed record whose
// unique_id of 0 the tests assert against.
PX_ITEM_DEF VendorReportTest::RecordOf(int family) {
  for (const PX_ITEM_DEF& record : Physical()) {
    if (record.type == family) return record;
  }
  return PX_ITEM_DEF{};
}

PX_TRIGGER_DEF VendorReportTest::KeyTrigger(const PX_ITEM_DEF& record, uint32_t hid_button, uint8_t key,
                                            uint16_t model_id) {
  PX_TRIGGER_DEF trigger;
  std::memset(&trigger, 0, sizeof(trigger));
  trigger.hid_button = hid_button;
  trigger.model_id = model_id != 0 ? model_id : record.model_id;
  trigger.pid = record.pid;
  trigger.vid = record.vid;
  trigger.usb_vid = record.usb_vid;
  trigger.usb_pid = record.usb_pid;
  trigger.function.type = 2;
  trigger.function.press[0] = 1;
  trigger.function.press[1] = key;
  trigger.function.release[1] = key;
  return trigger;
}

// Swaps rather than copies under the lock, leaving the list empty, so each event is returned by
// exactly one call.
std::vector<ReportEvent> VendorReportTest::TakeEvents() {
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<ReportEvent> taken;
  taken.swap(g_events);
  return taken;
}

std::vector<int> VendorReportTest::TakeEventKinds() {
  std::vector<int> kinds;
  for (const ReportEvent& event : TakeEvents()) kinds.push_back(event.kind);
  return kinds;
}

}  // namespace px::test
