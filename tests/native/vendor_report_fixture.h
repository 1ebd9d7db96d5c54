// A fixture for vendor reports: the device fixture's virtual bus and lists, the input
// threads when a test wants the raw-input window, and every host event recorded with a
// copy of what it points to.
#pragma once

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "pxlib.h"

namespace px::test {

struct ReportEvent {
  int kind = 0;
  PX_VENDOR_REPORT packet{};  // kind 8
  PX_ITEM_DEF device{};       // kinds 6 and 7
  std::u16string name;        // word 3
  uintptr_t word4 = 0;
};

class VendorReportTest : public DeviceTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the input threads; returns once the raw-input window runs (after the first
  // enumeration).
  void StartWindow();
  // Lists the attached devices without the input threads.
  void Enumerate();

  // Hands one report to the parser on the test's thread, as the window would.
  void Feed(const std::u16string& name, std::vector<uint8_t> report);

  // The listed physical record of the family; zero when none.
  PX_ITEM_DEF RecordOf(int family);
  // A trigger on `record`'s identity (with `model_id`, 0: the record's) for `hid_button`
  // that taps key `key`: down on the press, up on the release.
  static PX_TRIGGER_DEF KeyTrigger(const PX_ITEM_DEF& record, uint32_t hid_button, uint8_t key, uint16_t model_id = 0);

  // Events recorded since the last call.
  std::vector<ReportEvent> TakeEvents();
  std::vector<int> TakeEventKinds();
};

}  // namespace px::test
