/*
 * Checks how vendor HID reports are parsed, classified and turned into trigger actions, records
 * and host events. VendorReportWindowTest attaches six virtual devices and starts the raw-input
 * window, so reports pass through the library's threads and actions are observed tagged with the
 * library thread. VendorReportParserTest builds reports byte by byte and hands them to Feed,
 * OpenReport and Classify on the test thread. These tests cover checksums, classification order,
 * length bounds, shared button state, record updates and refresh jobs. The helpers seal each
 * family's reports, so their checksums hold unless a case spoils them.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "actions/action_state.h"
#include "devices/families/ait/ait_report_frames.h"
#include "devices/families/loyal/loyal_report_frames.h"
#include "devices/families/par2403/par2403_report_frames.h"
#include "devices/families/report7/report7_report_frames.h"
#include "devices/families/signature33/signature33_report_frames.h"
#include "devices/operations/device_lock.h"
#include "input/reports/device_jobs.h"
#include "input/reports/report_dispatch.h"
#include "input/reports/report_frames.h"
#include "input/reports/vendor_report.h"
#include "input/trigger_table.h"
#include "os/sim/devices/demo_devices.h"
#include "pxlib_virtual.h"
#include "vendor_report_fixture.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace input::reports;

// Expected observations of one key tap run by the window threads; for 'K' (code 75) they are "key
// 75 down [library thread]" then "key 75 up [library thread]".
std::vector<std::string> KeyTap(char key) {
  const std::string code = std::to_string(static_cast<int>(key));
  return {"key " + code + " down [library thread]", "key " + code + " up [library thread]"};
}

// Drops the thread tag for actions run by Feed on the test thread; when the tag is missing, find
// gives npos and substr keeps the whole line.
std::vector<std::string> OnTestThread(std::vector<std::string> lines) {
  for (std::string& line : lines) line = line.substr(0, line.find(" [library thread]"));
  return lines;
}

// Resizes first, padding with zeros or cutting, so SealXor runs over exactly size bytes, padding
// included.
std::vector<uint8_t> Sealed(std::vector<uint8_t> report, size_t size) {
  report.resize(size);
  SealXor(report.data(), static_cast<uint32_t>(size));
  return report;
}

// Nine bytes with the wheel at byte 5; a negative step is stored as its two's-complement byte, so
// -1 becomes 0xFF.
std::vector<uint8_t> LoyalReport(uint8_t command, uint8_t byte2, uint8_t byte3 = 0, int8_t wheel = 0) {
  std::vector<uint8_t> report = {kLoyalReportId, command, byte2, byte3, 0, static_cast<uint8_t>(wheel), 0, 0, 0};
  SealLoyal(report.data(), static_cast<uint32_t>(report.size()));
  return report;
}

// Byte 2 packs the slot above kPar2403SlotShift together with kPar2403Receiver; byte 3 is 0x21,
// the model id the PAR2403 triggers below ask for.
std::vector<uint8_t> Par2403Report(int slot, uint8_t what, uint8_t byte7, uint8_t byte8 = 0) {
  return Sealed({kPar2403Id, kPar2403Mark, static_cast<uint8_t>((slot << kPar2403SlotShift) | kPar2403Receiver), 0x21,
                 0, 0, what, byte7, byte8},
                kPar2403Size);
}

// Builds an unsealed AIT button report: the word goes little-endian into bytes 3 and 4, and the
// model byte is written only when the report reaches it. The last byte is flipped when
// XorOfPayload is zero, since a long AIT-marked report with zero XOR from a listed device
// classifies as long status, as ClassifiesInTableOrder shows.
std::vector<uint8_t> AitButtons(uint16_t buttons, uint8_t model, size_t size = 18) {
  std::vector<uint8_t> report(size);
  report[1] = kAitMark;
  report[2] = kAitButtons;
  report[3] = static_cast<uint8_t>(buttons);
  report[4] = static_cast<uint8_t>(buttons >> 8);
  if (size > kAitModelByte) report[kAitModelByte] = model;
  if (XorOfPayload(report.data(), static_cast<uint32_t>(size)) == 0) report[size - 1] ^= 1;
  return report;
}

std::vector<uint8_t> Signature33(uint8_t buttons) { return {0, 0x0C, 0x12, 0x03, 0x05, buttons, 0, 0}; }

// Lower-cases ASCII capitals only, giving the form the listed record keeps as its path.
std::u16string Path(int n) {
  std::u16string path = HidPath(n);
  for (char16_t& c : path) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
  return path;
}

// Slot 1 is both paired and linked, so reports for slot 1 have a device to act on, as the PAR2403
// cases below need.
sim::Par2403Identity ReceiverWithMouseInSlot1() {
  sim::Par2403Identity receiver;
  receiver.slots[1].paired = true;
  receiver.slots[1].linked = true;
  receiver.slots[1].bytes = {1, 0, 0x21};
  return receiver;
}

// ---- End to end: a virtual device's report through the raw-input window

class VendorReportWindowTest : public VendorReportTest {
 protected:
  // All six devices are attached before StartWindow, so its first enumeration lists them;
  // TakeObservations then discards whatever that start-up produced.
  void SetUp() override {
    VendorReportTest::SetUp();
    loyal = Attach<sim::VirtualLoyal>(HidPath(1), u"{c1}");
    report7 = Attach<sim::VirtualReport7>(HidPath(2), u"{c2}");
    receiver = Attach<sim::VirtualPar2403>(HidPath(3), u"{c3}", ReceiverWithMouseInSlot1());
    signature33 = Attach<sim::VirtualSignature33>(HidPath(4), u"{c4}");
    ait = Attach<sim::VirtualAit>(HidPath(5), u"{c5}");
    par2801 = Attach<sim::VirtualPar2801>(HidPath(6), u"{c6}");
    StartWindow();
    TakeObservations();
  }

  std::shared_ptr<sim::VirtualLoyal> loyal;
  std::shared_ptr<sim::VirtualReport7> report7;
  std::shared_ptr<sim::VirtualPar2403> receiver;
  std::shared_ptr<sim::VirtualSignature33> signature33;
  std::shared_ptr<sim::VirtualAit> ait;
  std::shared_ptr<sim::VirtualPar2801> par2801;
};

TEST_F(VendorReportWindowTest, EachButtonReportRunsTheFirstMatchingTrigger) {
  struct Case {
    const char* kind;
    int family;
    uint32_t button;
    uint16_t model_id;  // 0: the record's
    std::function<bool(bool down)> send;
  };
  const Case cases[] = {
      {"loyal", PX_FAMILY_LOYAL, 0x0002, 0, [&](bool down) { return loyal->SetButton(2, down); }},
      {"report-7", PX_FAMILY_REPORT7, 0x0200, 0, [&](bool down) { return report7->SetButton(10, down); }},
      {"report-7 long", PX_FAMILY_REPORT7, 0x0004, 0,
       [&](bool down) { return report7->SendLongButtons(down ? 0x04 : 0); }},
      {"PAR2403 paired mouse", PX_FAMILY_PAR2403_RX, 0x0008, 0x21,
       [&](bool down) { return receiver->SetButton(4, down); }},
      {"signature-33", PX_FAMILY_SIGNATURE33, 0x0010, 0, [&](bool down) { return signature33->SetButton(5, down); }},
      {"AIT word", PX_FAMILY_AIT, 0x8000, 0, [&](bool down) { return ait->SetButton(16, down); }},
      {"AIT byte", PX_FAMILY_AIT, 0x0040, 0, [&](bool down) { return ait->SendByteButtons(down ? 0x40 : 0, false); }},
  };
  for (const Case& c : cases) {
    const PX_ITEM_DEF record = RecordOf(c.family);
    ASSERT_NE(record.unique_id, 0u) << c.kind;
    // Cleared per case, or triggers left from earlier cases could match this button.
    input::Triggers().Clear();
    // The decoy for model 0x7F is set first and the 'L' trigger last; only 'K' must fire, so a
    // trigger of another model is passed over and the lookup stops at the first match.
    PX_TRIGGER_DEF other = KeyTrigger(record, c.button, 'X', 0x7F);  // another model first
    PX_SetTriggerEvent(other);
    PX_SetTriggerEvent(KeyTrigger(record, c.button, 'K', c.model_id));
    PX_SetTriggerEvent(KeyTrigger(record, c.button | 0x10000, 'L', c.model_id));  // matches too, later
    ASSERT_TRUE(c.send(true)) << c.kind;
    ASSERT_TRUE(c.send(false)) << c.kind;
    EXPECT_EQ(TakeObservations(), KeyTap('K')) << c.kind;
  }
}

TEST_F(VendorReportWindowTest, CodesArePressedAndReleasedOnEveryReport) {
  struct Case {
    const char* kind;
    int family;
    std::function<bool()> send;
  };
  const Case cases[] = {
      {"report-7", PX_FAMILY_REPORT7, [&] { return report7->SendCode(0x31); }},
      {"AIT", PX_FAMILY_AIT, [&] { return ait->SendCode(0x31); }},
  };
  for (const Case& c : cases) {
    PX_TRIGGER_DEF trigger = KeyTrigger(RecordOf(c.family), 0, 'C');
    // With hid_button 0 the trigger is keyed on code 0x31; each code report presses and releases
    // at once, so two reports give two full taps.
    trigger.hid_num_down = 0x31;
    trigger.hid_num_up = 0x31;
    input::Triggers().Clear();
    PX_SetTriggerEvent(trigger);
    ASSERT_TRUE(c.send()) << c.kind;
    ASSERT_TRUE(c.send()) << c.kind;
    const std::vector<std::string> tap = KeyTap('C');
    std::vector<std::string> twice = tap;
    twice.insert(twice.end(), tap.begin(), tap.end());
    EXPECT_EQ(TakeObservations(), twice) << c.kind;
  }
  // Nothing was drained inside the loop, so events[0] is the first report-7 code report; the
  // payload length of kReport7Size - 1 shows the report id is held apart, with the code at
  // payload[2].
  const std::vector<ReportEvent> events = TakeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].kind, PX_EVENT_VENDOR_REPORT);
  EXPECT_EQ(events[0].packet.code[0], 0x31);  // report 7 carries its code in the packet
  EXPECT_EQ(events[0].packet.report_id, kReport7Id);
  EXPECT_EQ(events[0].packet.payload_length, kReport7Size - 1);
  EXPECT_EQ(events[0].packet.payload[2], 0x31);
  EXPECT_EQ(events[0].name, HidPath(2));
  EXPECT_EQ(events[0].packet.device.type, PX_FAMILY_REPORT7);
}

TEST_F(VendorReportWindowTest, LoyalWheelStepIsPressedAndReleasedAtOnce) {
  PX_SetTriggerEvent(KeyTrigger(RecordOf(PX_FAMILY_LOYAL), kLoyalWheelUp, 'W'));
  WaitForWorkers();
  // Once the workers finish, the new trigger's wheel-up button shows in the record's button mask.
  ASSERT_EQ(RecordOf(PX_FAMILY_LOYAL).button_mask & kLoyalWheelUp, kLoyalWheelUp);
  TakeEvents();
  ASSERT_TRUE(loyal->SendWheel(1));
  EXPECT_EQ(TakeObservations(), KeyTap('W'));
  // One step up brings two vendor-report events and one full tap.
  EXPECT_THAT(TakeEventKinds(), ElementsAre(PX_EVENT_VENDOR_REPORT, PX_EVENT_VENDOR_REPORT));
  // The mask lacks the wheel-down button: a step down is no button.
  ASSERT_TRUE(loyal->SendWheel(-1));
  EXPECT_THAT(TakeObservations(), IsEmpty());
  EXPECT_THAT(TakeEventKinds(), ElementsAre(PX_EVENT_VENDOR_REPORT));
}

TEST_F(VendorReportWindowTest, StatusAndLinkReportsOfVirtualDevicesReachTheLibrary) {
  // Taken before the cases so that the single acknowledgement case can be counted.
  const uint32_t acknowledgements = AcknowledgementCount();
  PX_EnableRawInput(1);  // virtual reports have no raw input structure to forward
  struct Case {
    const char* what;
    std::function<bool()> send;
    std::vector<int> kinds;
  };
  const int k6 = PX_EVENT_DEVICE_CHANGED;
  const int k7 = PX_EVENT_LOGICAL_CHANGED;
  const int k8 = PX_EVENT_VENDOR_REPORT;
  const Case cases[] = {
      {"report-7 keep-alive", [&] { return report7->SendKeepAlive(); }, {k8}},
      {"report-7 status", [&] { return report7->SendStatus(1, 2); }, {k7}},
      {"PAR2403 status", [&] { return receiver->SendStatus(1, 1, 2); }, {k7}},
      {"PAR2801 DPI", [&] { return par2801->SendDpiStatus(3, 1, 0x20, 0x21); }, {k6, k7, k8}},
      {"PAR2801 button word", [&] { return par2801->SendButtonWord(0x0102); }, {k8}},
      {"PAR2801 acknowledgement", [&] { return par2801->SendAcknowledgement(7, 0x010203); }, {}},
      {"AIT status", [&] { return ait->SendStatus(9, 2, 3, false); }, {k8, k6, k7}},
      {"loyal unlink", [&] { return loyal->SendLink(false); }, {PX_EVENT_DEVICE_REMOVED, PX_EVENT_LOGICAL_REMOVED}},
      {"loyal link", [&] { return loyal->SendLink(true); }, {PX_EVENT_DEVICE_ADDED, PX_EVENT_LOGICAL_ADDED}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.send()) << c.what;
    // The workers are drained before each comparison, so every event of the case is counted.
    WaitForWorkers();
    EXPECT_EQ(TakeEventKinds(), c.kinds) << c.what;
  }
  // Afterwards the records hold what the cases sent: DPI 0x20 at PAR2801 index 3, AIT model 9,
  // report-7 level 2, and a loyal device listed again after unlink and link.
  EXPECT_EQ(AcknowledgementCount(), acknowledgements + 1);
  EXPECT_EQ(RecordOf(PX_FAMILY_PAR2801_C).dpi_x[3], 0x20u);
  EXPECT_EQ(RecordOf(PX_FAMILY_AIT).model_id, 9);
  EXPECT_EQ(RecordOf(PX_FAMILY_REPORT7).dpi_level, 2);
  EXPECT_NE(RecordOf(PX_FAMILY_LOYAL).unique_id, 0u);
}

// px_pressVirtualButton returns 0 when no demo device of that name is attached or the name is
// null, 256 for a device without vendor buttons or a button out of range, and 1 after a press.
TEST_F(VendorReportWindowTest, PressExportPressesAnAttachedDemoDevice) {
  EXPECT_EQ(px_pressVirtualButton("loyal", 1), 0);  // no demo device of that name attached
  EXPECT_EQ(px_pressVirtualButton(nullptr, 1), 0);
  // The demo devices are attached from a comma-separated list; the listing below makes them known
  // before any button is pressed.
  ASSERT_EQ(sim::AttachDemoDevices("report7,mouse", sim::HidBus()), 2);
  WaitForWorkers();
  PX_FindAllDevice();
  WaitForWorkers();
  EXPECT_EQ(px_pressVirtualButton("mouse", 1), 256);    // no vendor buttons
  EXPECT_EQ(px_pressVirtualButton("report7", 17), 256);  // out of range
  TakeEvents();
  EXPECT_EQ(px_pressVirtualButton("report7", 3), 1);
  EXPECT_THAT(TakeEventKinds(), ElementsAre(PX_EVENT_VENDOR_REPORT, PX_EVENT_VENDOR_REPORT));
}

// ---- The parser on the test's thread

class VendorReportParserTest : public VendorReportTest {};

// Each case names a sender and a report and expects Classify's label, with "" where no kind
// applies. Several depend on the sender: a keep-alive or long status from the unlisted unknown
// path gets "", while the same bytes from a listed device are classified.
TEST_F(VendorReportParserTest, ClassifiesInTableOrder) {
  Attach<sim::VirtualReport7>(HidPath(1), u"{c1}");
  Attach<sim::VirtualPar2801>(HidPath(2), u"{c2}");
  Enumerate();
  const std::u16string report7 = HidPath(1);
  const std::u16string par2801 = HidPath(2);
  const std::u16string unknown = u"\\\\?\\HID#VID_1111&PID_2222#9&99&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
  std::vector<uint8_t> bad_report7 = Sealed({kReport7Id, 1, 0, 0}, kReport7Size);
  // Flipping one bit of the last byte after sealing breaks the checksum, for the bad-checksum
  // cases.
  bad_report7.back() ^= 0x01;
  std::vector<uint8_t> bad_loyal = LoyalReport(kLoyalButtons, 1);
  bad_loyal.back() ^= 0x01;
  struct Case {
    const char* what;
    std::u16string name;
    std::vector<uint8_t> report;
    std::string_view kind;
  } cases[] = {
      {"loyal link", unknown, LoyalReport(kLoyalLink, 1), "loyal link"},
      {"loyal unlink", unknown, LoyalReport(kLoyalLink, 0), "loyal unlink"},
      {"loyal buttons", report7, LoyalReport(kLoyalButtons, 1), "loyal buttons"},
      {"loyal, bad checksum", report7, bad_loyal, ""},
      {"keep-alive", report7, Sealed({kReport7Id, 0xFF, 0xFF, 0x0C, 0x12}, kReport7Size),
       "report7 keep-alive"},
      {"keep-alive, unknown sender", unknown, Sealed({kReport7Id, 0xFF, 0xFF, 0x0C, 0x12}, kReport7Size),
       ""},
      {"report-7 status", report7, Sealed({kReport7Id, 0xFE, 0xFD, 1, 2}, kReport7Size), "report7 status"},
      {"report-7 buttons", report7, Sealed({kReport7Id, 1, 0, 0}, kReport7Size), "report7 buttons"},
      {"report-7, bad checksum", report7, bad_report7, ""},
      {"report-7, 9 bytes", report7, Sealed({kReport7Id, 1}, 9), ""},
      {"PAR2403 receiver", unknown, Par2403Report(1, kPar2403Buttons, 1), "par2403 receiver"},
      {"PAR2403 mouse", unknown, Sealed({0, kPar2403Mark, 16}, kPar2403Size), "par2403 mouse"},
      {"PAR2403 other", unknown, Sealed({0, kPar2403Mark, 3}, kPar2403Size), "par2403 other"},
      {"long status", par2801, Sealed({6, kLongDpi, 1}, 16), "long status"},
      {"long, unknown sender", unknown, Sealed({6, kLongDpi, 1}, 16), ""},
      {"AIT-marked, zero XOR, long, listed", par2801, Sealed({0, kAitMark, kAitButtons, 1}, 18),
       "long status"},
      {"AIT-marked, zero XOR, long, unknown", unknown, Sealed({0, kAitMark, kAitButtons, 1}, 18), ""},
      {"AIT buttons, zero XOR, short", par2801, Sealed({0, kAitMark, kAitButtons, 1}, 8), "ait buttons"},
      {"AIT buttons", unknown, AitButtons(1, 5), "ait buttons"},
      {"AIT buttons, 5 bytes", unknown, {0, kAitMark, kAitButtons, 1, 0}, ""},
      {"AIT status, not AIT", par2801, {0, kAitMark, kAitStatus, 0, 0, 0, 0, 0, 0, 0, 1}, ""},
      {"AIT byte buttons", unknown, {0, kAitMark, kAitByteButtons, 1, 0, 0, 0, 0}, "ait byte buttons"},
      {"AIT byte buttons, 7 bytes", unknown, {0, kAitMark, kAitByteButtons, 1, 0, 0, 0}, ""},
      {"signature-33", unknown, Signature33(1), "signature33 buttons"},
      {"report-7 long", report7, std::vector<uint8_t>{kReport7Id, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                                      17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                                                      33, 34},
       "report7 long"},
  };
  for (const Case& c : cases) {
    VendorReport report;
    // OpenReport accepts every case, even those Classify rejects; only the one-byte report below
    // fails to open.
    ASSERT_TRUE(OpenReport(c.name.c_str(), c.report.data(), static_cast<uint32_t>(c.report.size()), &report)) << c.what;
    EXPECT_EQ(Classify(report), c.kind) << c.what;
  }
  VendorReport one_byte;
  const uint8_t single = kReport7Id;
  EXPECT_FALSE(OpenReport(report7.c_str(), &single, 1, &one_byte));
}

TEST_F(VendorReportParserTest, BadChecksumsAreIgnored) {
  Attach<sim::VirtualReport7>(HidPath(1), u"{c1}");
  Attach<sim::VirtualLoyal>(HidPath(2), u"{c2}");
  Attach<sim::VirtualPar2403>(HidPath(3), u"{c3}", ReceiverWithMouseInSlot1());
  Enumerate();
  PX_SetTriggerEvent(KeyTrigger(RecordOf(PX_FAMILY_REPORT7), 0x01, 'R'));
  PX_SetTriggerEvent(KeyTrigger(RecordOf(PX_FAMILY_LOYAL), 0x01, 'L'));
  // Each family gets a trigger on button 0x01; the PAR2403 one names model 0x21, which
  // Par2403Report puts in byte 3.
  PX_SetTriggerEvent(KeyTrigger(RecordOf(PX_FAMILY_PAR2403_RX), 0x01, 'P', 0x21));
  WaitForWorkers();
  struct Case {
    std::u16string name;
    std::vector<uint8_t> press;
    std::vector<uint8_t> release;
    char key;
  } cases[] = {
      {HidPath(1), Sealed({kReport7Id, 1}, kReport7Size), Sealed({kReport7Id, 0}, kReport7Size), 'R'},
      {HidPath(2), LoyalReport(kLoyalButtons, 1), LoyalReport(kLoyalButtons, 0), 'L'},
      {HidPath(3), Par2403Report(1, kPar2403Buttons, 1), Par2403Report(1, kPar2403Buttons, 0), 'P'},
  };
  for (const Case& c : cases) {
    // Drops the events from the previous case's reports.
    TakeEvents();
    std::vector<uint8_t> spoilt = c.press;
    // Spoiling one bit of the last byte must yield neither an action nor an event; the intact
    // press and release afterwards still tap the key, on the test thread because Feed runs there.
    spoilt.back() ^= 0x40;
    Feed(c.name, spoilt);
    EXPECT_THAT(TakeObservations(), IsEmpty()) << c.key;
    EXPECT_THAT(TakeEventKinds(), IsEmpty()) << c.key;
    Feed(c.name, c.press);
    Feed(c.name, c.release);
    EXPECT_EQ(TakeObservations(), OnTestThread(KeyTap(c.key))) << c.key;
  }
}

TEST_F(VendorReportParserTest, Par2403WheelStepsGoToThePendingScrollTotal) {
  Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", ReceiverWithMouseInSlot1());
  Enumerate();
  // Byte 7 is a signed step: 0xFF adds -1 to the total, and a later 3 brings it to -1 + 3 = 2.
  Feed(HidPath(1), Par2403Report(1, kPar2403Wheel, 0xFF));
  EXPECT_EQ(actions::Modes().pending_scroll.load(), -1);
  Feed(HidPath(1), Par2403Report(1, kPar2403Wheel, 3));
  EXPECT_EQ(actions::Modes().pending_scroll.load(), 2);
}

TEST_F(VendorReportParserTest, AitButtonsFromAnUnprobedInterfaceStandForAFamilyOneDevice) {
  // No device is attached: the vendor and product ids come from the name itself, and the trigger
  // matches through usb_vid, usb_pid and the model byte 0x2E of the report.
  const std::u16string name = u"\\\\?\\HID#VID_1A2B&PID_3C4D&MI_01#8&abc&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
  PX_ITEM_DEF identity{};
  identity.usb_vid = 0x1A2B;
  identity.usb_pid = 0x3C4D;
  PX_SetTriggerEvent(KeyTrigger(identity, 0x0001, 'A', 0x2E));
  Feed(name, AitButtons(1, 0x2E));
  Feed(name, AitButtons(0, 0x2E));
  EXPECT_EQ(TakeObservations(), OnTestThread(KeyTap('A')));
  EXPECT_THAT(TakeEventKinds(), ElementsAre(PX_EVENT_VENDOR_REPORT, PX_EVENT_VENDOR_REPORT));

  // No product number, or no model byte in the report: nothing stands for the sender.
  const std::u16string no_product = u"\\\\?\\HID#VID_1A2B&PID_0000#8&abc&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
  // With PID_0000 no sender is formed; the 12-byte report lacks the model byte, since AitButtons
  // writes it only when size exceeds kAitModelByte.
  Feed(no_product, AitButtons(1, 0x2E));
  Feed(name, AitButtons(1, 0x2E, 12));
  EXPECT_THAT(TakeObservations(), IsEmpty());
  EXPECT_THAT(TakeEventKinds(), IsEmpty());
}

TEST_F(VendorReportParserTest, DevicesOfOneReportKindShareThePreviousState) {
  Attach<sim::VirtualSignature33>(HidPath(1), u"{c1}");
  Attach<sim::VirtualSignature33>(HidPath(2), u"{c2}");
  Enumerate();
  PX_SetTriggerEvent(KeyTrigger(RecordOf(PX_FAMILY_SIGNATURE33), 0x01, 'S'));
  WaitForWorkers();
  Feed(HidPath(1), Signature33(1));  // pressed
  Feed(HidPath(2), Signature33(1));  // no change
  Feed(HidPath(2), Signature33(0));  // released, though the first device holds it
  Feed(HidPath(1), Signature33(1));  // pressed again
  Feed(HidPath(1), Signature33(0));
  const std::vector<std::string> tap = OnTestThread(KeyTap('S'));
  // Four observations: the first press, the release sent by the other device, then the first
  // device's second press and release.
  EXPECT_THAT(TakeObservations(), ElementsAre(tap[0], tap[1], tap[0], tap[1]));
}

TEST_F(VendorReportParserTest, ReportsOfAnyLengthAreReadWithinTheirBytes) {
  Attach<sim::VirtualReport7>(HidPath(1), u"{c1}");
  Attach<sim::VirtualAit>(HidPath(2), u"{c2}");
  Attach<sim::VirtualPar2403>(HidPath(3), u"{c3}", ReceiverWithMouseInSlot1());
  Attach<sim::VirtualLoyal>(HidPath(4), u"{c4}");
  Enumerate();
  // Each start is the head of one report kind, so each size exercises a different parser path; the
  // rest of every report is 0xA5 filler.
  const std::vector<uint8_t> starts[] = {
      {kReport7Id, 0xFE, 0xFD, 1, 2},  {kReport7Id, 1, 2, 3},         {0, kPar2403Mark, 0x2E, 0x21, 0, 0, 1},
      {0, kAitMark, kAitButtons, 1},   {0, kAitMark, kAitStatus, 1},  {0, kAitMark, kAitByteButtons, 1},
      {6, kLongDpi, 7, 1, 2, 3},       {kLoyalReportId, 4, 1, 0, 0, 1}, {0, 0x0C, 0x12, 0x03, 0x05, 1},
  };
  int packets = 0;
  for (int sender = 1; sender <= 4; ++sender) {
    for (const std::vector<uint8_t>& start : starts) {
      // Sizes run from 0 through 40 one by one, then 77, 114 and on in steps of 37 up to 965.
      for (size_t size = 0; size <= 1000; size += (size < 40 ? 1 : 37)) {
        std::vector<uint8_t> report(size, 0xA5);
        std::copy_n(start.begin(), std::min(size, start.size()), report.begin());
        // Even senders get sealed reports and odd senders unsealed ones, so both checksum outcomes
        // are tried at every size.
        if (size >= 2 && sender % 2 == 0) SealXor(report.data(), static_cast<uint32_t>(size));
        Feed(HidPath(sender), report);
        for (const ReportEvent& event : TakeEvents()) {
          if (event.kind != PX_EVENT_VENDOR_REPORT) continue;
          ++packets;
          const PX_VENDOR_REPORT& packet = event.packet;
          // The packet holds the bytes after the first, at most 64 of them: a 100-byte report
          // gives payload_length 64, a 10-byte one 9.
          ASSERT_EQ(packet.payload_length, std::min<size_t>(size - 1, 64)) << size;
          EXPECT_TRUE(std::equal(packet.payload, packet.payload + packet.payload_length, report.begin() + 1));
          // The rest of the packet is clear: nothing of an earlier, longer report.
          EXPECT_TRUE(std::all_of(packet.payload + packet.payload_length, std::end(packet.payload),
                                  [](uint8_t byte) { return byte == 0; }))
              << size;
        }
      }
    }
  }
  // Enough packets were emitted for the length checks to have run.
  EXPECT_GT(packets, 10);
  // Waits for any job the fed reports started before the fixture tears down.
  WaitForWorkers();
}

TEST_F(VendorReportParserTest, StatusReportsUpdateRecordsAndRaiseTheirEvents) {
  Attach<sim::VirtualReport7>(HidPath(1), u"{c1}");
  Attach<sim::VirtualPar2801>(HidPath(2), u"{c2}");
  Attach<sim::VirtualPar2403>(HidPath(3), u"{c3}", ReceiverWithMouseInSlot1());
  Attach<sim::VirtualAit>(HidPath(4), u"{c4}");
  Enumerate();
  const uint32_t par2801 = RecordOf(PX_FAMILY_PAR2801_C).unique_id;
  const uint32_t receiver = RecordOf(PX_FAMILY_PAR2403_RX).unique_id;
  ASSERT_NE(par2801, 0u);

  // Long DPI status: level 2 with its DPI values and state 3; a change raises 6 and 7.
  Feed(HidPath(2), Sealed({6, kLongDpi, 2, 0x40, 0x41, 3}, 16));
  std::vector<ReportEvent> events = TakeEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, PX_EVENT_DEVICE_CHANGED);
  EXPECT_EQ(events[1].kind, PX_EVENT_LOGICAL_CHANGED);
  EXPECT_EQ(events[2].kind, PX_EVENT_VENDOR_REPORT);
  EXPECT_EQ(events[0].name, HidPath(2));
  EXPECT_EQ(events[2].word4, 0u);
  EXPECT_EQ(events[0].device.dpi_level, 2);
  EXPECT_EQ(events[0].device.state_index, 3);
  EXPECT_EQ(events[0].device.dpi_x[2], 0x40u);
  EXPECT_EQ(events[0].device.dpi_y[2], 0x41u);
  // The level reaches the logical record as well as the event's physical copy.
  EXPECT_EQ(PX_GetDeviceLogicInfoByUinqueID(par2801).dpi_level, 2);
  // The same status again changes nothing; level 6 names no DPI entry and is not kept.
  Feed(HidPath(2), Sealed({6, kLongDpi, 2, 0x40, 0x41, 3}, 16));
  Feed(HidPath(2), Sealed({6, kLongDpi, 6, 0x50, 0x51, 3}, 16));
  // Each of the two reports still raises its vendor-report event, but neither raises a change
  // event.
  EXPECT_THAT(TakeEventKinds(), ElementsAre(PX_EVENT_VENDOR_REPORT, PX_EVENT_VENDOR_REPORT));
  EXPECT_EQ(PX_GetDeviceInfoByUinqueID(par2801).dpi_level, 2);

  // Firmware acknowledgement: counted and stored, no event.
  const uint32_t acknowledgements = AcknowledgementCount();
  // Bytes 4 to 6 form ack_data little-endian, 1 | 2 << 8 | 3 << 16 = 0x030201, and byte 7 is
  // ack_code 0x44; flag bit 0x02 is set on the record.
  Feed(HidPath(2), Sealed({6, kLongAcknowledge, kLongAcknowledge, 0, 1, 2, 3, 0x44}, 16));
  EXPECT_THAT(TakeEventKinds(), IsEmpty());
  EXPECT_EQ(AcknowledgementCount(), acknowledgements + 1);
  const PX_ITEM_DEF acknowledged = PX_GetDeviceInfoByUinqueID(par2801);
  EXPECT_EQ(acknowledged.flags & 0x02, 0x02u);
  EXPECT_EQ(acknowledged.ack_data, 0x030201);
  EXPECT_EQ(acknowledged.ack_code, 0x44);

  // Report-7 status: state and level into the record, kind 7.
  Feed(HidPath(1), Sealed({kReport7Id, 0xFE, 0xFD, 5, 4}, kReport7Size));
  events = TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, PX_EVENT_LOGICAL_CHANGED);
  EXPECT_EQ(events[0].device.state_index, 5);
  EXPECT_EQ(events[0].device.dpi_level, 4);
  Feed(HidPath(1), Sealed({kReport7Id, 0xFF, 0xFF, 0x0C, 0x12}, kReport7Size));
  EXPECT_THAT(TakeEventKinds(), ElementsAre(PX_EVENT_VENDOR_REPORT));

  // PAR2403 status of the mouse in slot 1: its logical record, and the slot bytes.
  Feed(HidPath(3), Par2403Report(1, kPar2403Status, 2, 3));
  events = TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, PX_EVENT_LOGICAL_CHANGED);
  EXPECT_EQ(events[0].device.unique_id, receiver + 1);
  EXPECT_EQ(events[0].device.state_index, 2);
  EXPECT_EQ(events[0].device.dpi_level, 3);
  EXPECT_EQ(PX_GetDeviceInfoByUinqueID(receiver).slots[1].bytes[17], 2);
  EXPECT_EQ(PX_GetDeviceInfoByUinqueID(receiver).slots[1].bytes[16], 3);
  EXPECT_EQ(PX_GetDeviceLogicInfoByUinqueID(receiver).slots[1].bytes[16], 3);

  // AIT status: mode, firmware and model into the record; 8, 6, 7.
  Feed(HidPath(4), {0, kAitMark, kAitStatus, 0, 0x09, 0x33, 0, 0, 0, 0x02, 1});
  events = TakeEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, PX_EVENT_VENDOR_REPORT);
  EXPECT_EQ(events[0].word4, 0u);
  EXPECT_EQ(events[1].kind, PX_EVENT_DEVICE_CHANGED);
  EXPECT_EQ(events[2].kind, PX_EVENT_LOGICAL_CHANGED);
  EXPECT_EQ(events[1].device.model_id, 0x33);
  EXPECT_EQ(events[1].device.mode_value, 0x02);
  EXPECT_EQ(events[1].device.fw_sub, 0x09);
  EXPECT_EQ(events[1].device.slots[0].bytes[2], 0x33);
}

TEST_F(VendorReportParserTest, Par2403ReportsAskingForARefreshBringSixAndSeven) {
  const struct {
    const char* name;
    uint8_t identity_type;
    uint8_t report_kind;
  } cases[] = {
      {"receiver 14", 0, kPar2403Receiver},
      {"receiver 15", 2, kPar2403ReceiverB},
      {"single mouse 16", 1, kPar2403Mouse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The bus and device list are reset per case, so each run lists one receiver or mouse of the
    // given identity type.
    sim::HidBus().Reset();
    devices::ClearDevices();
    sim::Par2403Identity identity;
    identity.type = c.identity_type;
    Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", identity);
    Enumerate();
    ASSERT_EQ(Physical().size(), 1u);
    TakeEvents();
    // Byte 2 is the report kind under test and byte 6 asks for a refresh; each kind must lead to
    // one change event of each sort.
    Feed(HidPath(1), Sealed({kPar2403Id, kPar2403Mark, c.report_kind, 0x21, 0, 0, kPar2403Refresh}, kPar2403Size));
    WaitForWorkers();
    const std::vector<int> kinds = TakeEventKinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), PX_EVENT_DEVICE_CHANGED), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), PX_EVENT_LOGICAL_CHANGED), 1);
  }
}

TEST_F(VendorReportParserTest, OneRefreshRunsPerDeviceHoweverManyReportsAskForIt) {
  Attach<sim::VirtualAit>(HidPath(1), u"{c1}");
  Enumerate();
  const uint32_t ait = RecordOf(PX_FAMILY_AIT).unique_id;
  const std::vector<uint8_t> asks_refresh = {0, kAitMark, kAitByteButtons, 0, 0, 0, 0, kAitAsksRefresh};
  {
    // The refresh waits for the device while the test holds it.
    std::unique_lock<std::mutex> device = devices::LockDevice(ait);
    for (int i = 0; i < 5; ++i) Feed(HidPath(1), asks_refresh);
    // Five reports asking for a refresh while the job waits on the lock start only one job for the
    // device.
    EXPECT_EQ(RunningDeviceJobs(), 1);
  }
  WaitForWorkers();
  EXPECT_EQ(RunningDeviceJobs(), 0);
  std::vector<ReportEvent> events = TakeEvents();
  const auto count = [&](int kind) {
    return std::count_if(events.begin(), events.end(), [&](const ReportEvent& event) { return event.kind == kind; });
  };
  // All five reports still arrive as events; only the refresh is collapsed, so a single device
  // change follows.
  EXPECT_EQ(count(PX_EVENT_VENDOR_REPORT), 5);
  EXPECT_EQ(events[0].word4, kAsksRefresh);
  EXPECT_EQ(count(PX_EVENT_DEVICE_CHANGED), 1);  // from the one refresh
}

TEST_F(VendorReportParserTest, LoyalLinkReportsFindTheDeviceWhateverTheNameLooksLike) {
  Attach<sim::VirtualLoyal>(HidPath(1), u"{c1}");
  Enumerate();
  ASSERT_EQ(Physical().size(), 1u);
  // The raw-input name: upper case, with the "\??\" prefix.
  std::u16string name = HidPath(1);
  for (char16_t& c : name) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
  name.replace(0, 4, u"\\??\\");

  // A link report for a device already listed removes and re-adds it; the new record keeps the
  // lower-case path.
  Feed(name, LoyalReport(kLoyalLink, 1));
  WaitForWorkers();
  EXPECT_THAT(TakeEventKinds(), ElementsAre(PX_EVENT_DEVICE_REMOVED, PX_EVENT_LOGICAL_REMOVED, PX_EVENT_DEVICE_ADDED,
                                            PX_EVENT_LOGICAL_ADDED));
  ASSERT_EQ(Physical().size(), 1u);
  EXPECT_EQ(Text(Physical()[0].path), Narrow(Path(1)));

  actions::Modes().motion_mode.store(1);
  // motion_mode is cleared inside Feed itself, before the workers finish the removal.
  Feed(name, LoyalReport(kLoyalLink, 0));
  EXPECT_EQ(actions::Modes().motion_mode.load(), 0);  // a mode held by the lost mouse ends
  WaitForWorkers();
  EXPECT_THAT(TakeEventKinds(), ElementsAre(PX_EVENT_DEVICE_REMOVED, PX_EVENT_LOGICAL_REMOVED));
  EXPECT_TRUE(Physical().empty());
}

TEST(InterfaceNameTest, NormalisesCaseAndPrefix) {
  struct Case {
    std::u16string name;
    std::u16string normal;
  } cases[] = {
      {u"\\??\\HID#VID_1&PID_2#A", u"\\\\?\\hid#vid_1&pid_2#a"},
      {u"\\\\?\\HID#Vid_1", u"\\\\?\\hid#vid_1"},
      {u"\\??", u"\\??"},
  };
  for (const Case& c : cases) {
    char16_t out[32];
    ASSERT_TRUE(NormaliseInterfaceName(c.name.c_str(), out, 32));
    EXPECT_EQ(std::u16string(out), c.normal);
  }
  // Four characters cannot hold "\\?\hid" plus its terminator, so normalising fails, as it does
  // for an empty name.
  char16_t small[4];
  EXPECT_FALSE(NormaliseInterfaceName(u"\\??\\HID", small, 4));
  EXPECT_FALSE(NormaliseInterfaceName(u"", small, 4));
}

}  // namespace
}  // namespace px::test
