// The bytes on the wire, written out by hand from the devices' documented frames and
// reports: what each settings operation sends, and which vendor report each byte
// pattern is taken for. Nothing here comes from the headers the code under test uses,
// so a wrong constant there fails here.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "devices/enumeration.h"
#include "input/reports/vendor_report.h"

namespace px::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A report of `length` bytes: `head` from byte 0, the rest zero.
Bytes Report(Bytes head, size_t length) {
  // Pads `head` with zero bytes up to `length`, or cuts it if longer, so Report({0x05}, 21) is
  // 0x05 followed by twenty zeros.
  head.resize(length, 0);
  return head;
}

// The last byte is the XOR of bytes 1 to length - 2 (AIT, PAR2403, the x = 0 reports).
Bytes XorLast(Bytes head, size_t length) {
  Bytes report = Report(std::move(head), length);
  uint8_t x = 0;
  // Byte 0 is the report ID and is left out of the checksum, as is the last byte, which receives
  // it. For XorLast({0x00, 0x01, 0x0A}, 65), bytes 1 to 63 XOR to 0x01 ^ 0x0A = 0x0B, which
  // becomes byte 64.
  for (size_t i = 1; i + 1 < length; ++i) x ^= report[i];
  report[length - 1] = x;
  return report;
}

// `loyal`: the last byte is 0x12 XOR bytes 1 to length - 2.
Bytes LoyalLast(Bytes head, size_t length) {
  Bytes report = XorLast(std::move(head), length);
  // This differs from a plain XOR checksum, so the "loyal, plain XOR" case below must not be taken
  // for a loyal report. For LoyalLast({0xBB, 0x02, 0x00, 0x00, 0x02, 0x01}, 9), bytes 1 to 7 XOR
  // to 0x01, and 0x01 ^ 0x12 gives a last byte of 0x13.
  report[length - 1] ^= 0x12;
  return report;
}

// Turns each byte into two upper-case hex digits and a space, so {0x0A, 0xFF} becomes "0A FF ".
// Reports are compared as this text, so a failed match prints readable bytes.
std::string Hex(const Bytes& bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    static const char digits[] = "0123456789ABCDEF";
    text += digits[b >> 4];
    text += digits[b & 15];
    text += ' ';
  }
  return text;
}

// Converts every captured report so that one expected report's text can be looked for among them
// with Contains.
std::vector<std::string> HexAll(const std::vector<Bytes>& reports) {
  std::vector<std::string> lines;
  for (const Bytes& report : reports) lines.push_back(Hex(report));
  return lines;
}

// Cases built on this receiver reach the paired mouse as the receiver's id + 2.
sim::Par2403Identity ReceiverWithSlot2() {
  sim::Par2403Identity receiver;
  receiver.slots[2].paired = true;
  receiver.slots[2].linked = true;
  return receiver;
}

using Maker = std::function<std::shared_ptr<sim::VirtualDevice>()>;

// Attaches a virtual device of this kind, made with `args`, as the only device.
template <class Device, class... Args>
Maker On(Args... args) {
  // The arguments are captured by copy, so the device is only made when the case runs, after the
  // bus has been reset. Every call makes a fresh device at HidPath(1) with the same "{c1}".
  return [=] {
    auto device = std::make_shared<Device>(HidPath(1), u"{c1}", args...);
    sim::HidBus().Attach(device);
    // The cast to the base type gives every case's Maker the same signature.
    return std::static_pointer_cast<sim::VirtualDevice>(device);
  };
}

class WireBytesTest : public DeviceTest {};

TEST_F(WireBytesTest, SettingsOperationsSendTheseBytes) {
  // This identity is used only by the "family 13 report interval applied" case; the other PAR2801
  // cases use the default identity.
  sim::Par2801Identity family13;
  family13.family_bits = 0xC0;
  const struct {
    const char* name;
    Maker attach;
    std::function<void(uint32_t)> operate;  // given the device's unique identifier
    Bytes expected;                         // one of the reports the device received
  } cases[] = {
      {"AIT button mask", On<sim::VirtualAit>(),
       [](uint32_t id) { PX_SetButtonMask(id, 0x1F, 1, 0, 7); }, XorLast({0x00, 0x02, 0x1F, 0x07, 0x01}, 9)},
      {"AIT temporary DPI", On<sim::VirtualAit>(),
       [](uint32_t id) { PX_SetTempDPI(id, 3, 5); }, XorLast({0x00, 0x06, 0xD0, 0x03, 0x05, 0xD6}, 9)},
      {"AIT RF test, channel past 128", On<sim::VirtualAit>(),
       [](uint32_t id) { PX_SetRFTestMode(id, 1, 200); }, XorLast({0x00, 0x03, 0x02, 0x20}, 9)},
      {"AIT RF test, type 2", On<sim::VirtualAit>(),
       [](uint32_t id) { PX_SetRFTestMode(id, 2, 12); }, XorLast({0x00, 0x03, 0x04, 0x0C}, 9)},
      {"PAR2801 button mask", On<sim::VirtualPar2801>(),
       [](uint32_t id) { PX_SetButtonMask(id, 0x0201, 0, 0, -1); },
       Report({0x05, 0x00, 0x00, 0x11, 0x11, 0x01, 0x00, 0x02}, 21)},
      {"PAR2801 device state", On<sim::VirtualPar2801>(),
       [](uint32_t id) { PX_SetDeviceState(id, 9); }, Report({0x05, 0x00, 0x00, 0x11, 0x0F, 0x09}, 21)},
      {"PAR2801 host slot", On<sim::VirtualPar2801>(),
       [](uint32_t id) { PX_SetPCIndex(id, 2); }, Report({0x05, 0x00, 0x00, 0x11, 0x12, 0x02}, 21)},
      {"PAR2801 temporary DPI", On<sim::VirtualPar2801>(),
       [](uint32_t id) { PX_SetTempDPI(id, 3, 4); },
       Report({0x05, 0x00, 0x00, 0x11, 0x15, 0x01, 0x00, 0x03, 0x04}, 21)},
      {"PAR2801 LED", On<sim::VirtualPar2801>(),
       [](uint32_t id) { PX_LedFlashOn(id, 6, 7); }, Report({0x05, 0x00, 0x00, 0x10, 0x0E, 0x06, 0x07}, 21)},
      {"PAR2801 family 13 report interval applied",
       On<sim::VirtualPar2801>(family13),
       [](uint32_t id) { PX_SetReportInterval(id, 1.0f); }, Report({0x05, 0x00, 0x00, 0x11, 0x0F, 0x02}, 21)},
      {"PAR2403 pairing", On<sim::VirtualPar2403>(),
       [](uint32_t id) { PX_StartPairing(id, 10, 0); }, XorLast({0x00, 0x01, 0x0A}, 65)},
      {"PAR2403 button mask with a model", On<sim::VirtualPar2403>(),
       [](uint32_t id) { PX_SetButtonMask(id, 0x0304, 1, 0, 9); },
       XorLast({0x00, 0x02, 0x01, 0x09, 0x04, 0x03, 0x01}, 65)},
      {"PAR2403 button mask without a model", On<sim::VirtualPar2403>(),
       [](uint32_t id) { PX_SetButtonMask(id, 0x0304, 0, 0, -1); },
       XorLast({0x00, 0x02, 0x00, 0x00, 0x04, 0x03, 0x00}, 65)},
      {"PAR2403 RF test", On<sim::VirtualPar2403>(),
       [](uint32_t id) { PX_SetRFTestMode(id, 2, 5); }, XorLast({0x00, 0x07, 0x02, 0x05}, 65)},
      {"PAR2403 unpairing slot 2", On<sim::VirtualPar2403>(ReceiverWithSlot2()),
       [](uint32_t id) { PX_RemoveTx(id + 2); }, XorLast({0x00, 0x06, 0x01, 0x02}, 65)},
      {"PAR2403 paired mouse's host slot",
       On<sim::VirtualPar2403>(ReceiverWithSlot2()),
       [](uint32_t id) { PX_SetPCIndex(id + 2, 3); },
       XorLast({0x00, 0x04, 0x00, 0x06, 0x90, 0x08, 0x01, 0x03, 0x00}, 65)},
      {"PAR2403 paired mouse fetched from slot 2",
       On<sim::VirtualPar2403>(ReceiverWithSlot2()),
       [](uint32_t id) { PX_SetPCIndex(id + 2, 3); }, XorLast({0x00, 0x05, 0x02}, 65)},
      {"PAR2403 paired mouse's button mask",
       On<sim::VirtualPar2403>(ReceiverWithSlot2()),
       [](uint32_t id) { PX_SetButtonMask(id + 2, 0x0506, 1, 1, -1); },
       XorLast({0x00, 0x04, 0x00, 0x06, 0x90, 0x05, 0x06, 0x05, 0x03}, 65)},
      {"PAR2403 paired mouse's LED, both values",
       On<sim::VirtualPar2403>(ReceiverWithSlot2()),
       [](uint32_t id) { PX_LedFlashOn(id + 2, 0x0102, 0x0304); },
       XorLast({0x00, 0x04, 0x00, 0x08, 0x90, 0x06, 0x01, 0x02, 0x01, 0x04, 0x03}, 65)},
      {"PAR2403 paired mouse's LED, second value only",
       On<sim::VirtualPar2403>(ReceiverWithSlot2()),
       [](uint32_t id) { PX_LedFlashOn(id + 2, 0, 0x0304); },
       XorLast({0x00, 0x04, 0x00, 0x06, 0x90, 0x06, 0x02, 0x04, 0x03}, 65)},
      {"signature-33 button mask", On<sim::VirtualSignature33>(),
       [](uint32_t id) { PX_SetButtonMask(id, 0x21, 0, 0, -1); },
       Report({0x00, 0x0C, 0x12, 0x03, 0x05, 0x01, 0x21, 0x00, 0x20}, 33)},
      {"report-7 button mask", On<sim::VirtualReport7>(),
       [](uint32_t id) { PX_SetButtonMask(id, 0x1F, 0, 0, -1); },
       Report({0x07, 0x01, 0x0C, 0x12, 0x03, 0x05, 0x1F}, 35)},
      {"loyal button mask", On<sim::VirtualLoyal>(),
       [](uint32_t id) { PX_SetButtonMask(id, 0x0102, 0, 0, -1); },
       LoyalLast({0xBB, 0x02, 0x00, 0x00, 0x02, 0x01}, 9)},
      {"Mosart pairing", On<sim::VirtualMosart>(false, uint8_t{23}),
       [](uint32_t id) { PX_StartPairing(id, 10, 0); }, Report({0x00, 0x00, 0x04, 0x3C}, 9)},
      {"Muchip pairing", On<sim::VirtualMuchip>(false),
       [](uint32_t id) { PX_StartPairing(id, 10, 0); }, Report({0x01, 0x07, 0xFA, 0xFA}, 8)},
  };
  // Each case resets the bus and the device registry, so enumeration finds only this case's device
  // and index 0 is that device.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::HidBus().Reset();
    devices::ClearDevices();
    auto device = c.attach();
    devices::RunFullEnumeration();
    const uint32_t id = PX_GetDeviceInfoByIndex(0).unique_id;
    // An ASSERT leaves the whole test body, so a device that fails to enumerate also skips every
    // later case.
    ASSERT_NE(id, 0u);
    // Reports sent during enumeration are counted here and cut off below, so only the operation's
    // own reports are searched.
    const size_t before = device->Commands().size();
    c.operate(id);
    const std::vector<Bytes> all = device->Commands();
    const std::vector<Bytes> sent(all.begin() + static_cast<long>(before), all.end());
    // The expected report needs to be only one of those sent. The two "paired mouse's host slot"
    // and "fetched from slot 2" cases make the same call and each check a different report from
    // it.
    EXPECT_THAT(HexAll(sent), ::testing::Contains(Hex(c.expected)));
  }
}

// No operation runs here: the expected bytes must appear among the requests the device received
// during enumeration alone.
TEST_F(WireBytesTest, ProbesAskWithTheseBytes) {
  const struct {
    const char* name;
    Maker attach;
    Bytes expected;
  } cases[] = {
      {"AIT page 0", On<sim::VirtualAit>(), Report({0x00}, 9)},
      {"AIT page 1", On<sim::VirtualAit>(),
       XorLast({0x00, 0x00, 0x00, 0x00, 0x01}, 9)},
      {"PAR2801 identification", On<sim::VirtualPar2801>(), Report({0x05}, 21)},
      {"PAR2801 query 15", On<sim::VirtualPar2801>(),
       Report({0x05, 0x00, 0x00, 0x10, 0x0F, 0x00}, 21)},
      {"PAR2801 query 16", On<sim::VirtualPar2801>(),
       Report({0x05, 0x00, 0x00, 0x10, 0x10, 0x00}, 21)},
      {"Muchip greeting", On<sim::VirtualMuchip>(false), Report({0x01, 0x00}, 8)},
      {"Muchip status", On<sim::VirtualMuchip>(false), Report({0x01, 0x03}, 8)},
      {"Muchip revision", On<sim::VirtualMuchip>(false),
       Report({0x01, 0x01}, 8)},
      {"report-7 identification", On<sim::VirtualReport7>(),
       Report({0x07}, 35)},
      {"Mosart", On<sim::VirtualMosart>(true, uint8_t{31}),
       Report({0x01, 0x00}, 9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::HidBus().Reset();
    devices::ClearDevices();
    auto device = c.attach();
    devices::RunFullEnumeration();
    // A count of 1 shows that the probes led to the device being listed, not only that they were
    // sent.
    ASSERT_EQ(PX_GetDeviceCount(), 1);
    EXPECT_THAT(HexAll(device->Commands()), ::testing::Contains(Hex(c.expected)));
  }
}

TEST_F(WireBytesTest, VendorReportsAreTakenForTheseKinds) {
  // The three devices are enumerated so that reports from paths 1 to 3 come from known senders.
  // The `unknown` path below was never attached.
  Attach<sim::VirtualReport7>(HidPath(1), u"{c1}");
  Attach<sim::VirtualPar2801>(HidPath(2), u"{c2}");
  Attach<sim::VirtualAit>(HidPath(3), u"{c3}");
  devices::RunFullEnumeration();
  const std::u16string report7 = HidPath(1);
  const std::u16string listed = HidPath(2);
  const std::u16string ait = HidPath(3);
  const std::u16string unknown = u"\\\\?\\HID#VID_1111&PID_2222#9&99&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
  // This starts as a valid report-7 button report and then has one bit of its checksum byte (byte
  // 7 of 8) flipped, so it differs from "report-7 buttons" only in its checksum.
  Bytes bad_report7 = XorLast({0x07, 0x01}, 8);
  bad_report7[7] ^= 0x40;
  const struct {
    const char* name;
    std::u16string sender;
    Bytes report;
    std::string_view kind;
  } cases[] = {
      {"loyal link", unknown, LoyalLast({0xBB, 0x03, 0x01}, 9), "loyal link"},
      {"loyal unlink", unknown, LoyalLast({0xBB, 0x03, 0x00}, 9), "loyal unlink"},
      {"loyal buttons", unknown, LoyalLast({0xBB, 0x04, 0x01}, 8), "loyal buttons"},
      {"loyal, 7 bytes", unknown, LoyalLast({0xBB, 0x04, 0x01}, 7), ""},
      {"loyal, plain XOR", unknown, XorLast({0xBB, 0x04, 0x01}, 9), ""},
      {"report-7 keep-alive", report7, XorLast({0x07, 0xFF, 0xFF, 0x0C, 0x12}, 8), "report7 keep-alive"},
      {"report-7 status", report7, XorLast({0x07, 0xFE, 0xFD, 0x01, 0x02}, 8), "report7 status"},
      {"report-7 buttons", report7, XorLast({0x07, 0x01, 0x00, 0x05}, 8), "report7 buttons"},
      {"report-7 buttons, bad checksum", report7, bad_report7, ""},
      {"report-7 long", report7, Report({0x07, 0x01, 0x55}, 35), "report7 long"},
      {"PAR2403 receiver 14", unknown, XorLast({0x00, 0xFD, 0x2E, 0x21, 0, 0, 0x01, 0x01}, 33),
       "par2403 receiver"},
      {"PAR2403 receiver 15", unknown, XorLast({0x00, 0xFD, 0x2F, 0x21, 0, 0, 0x01, 0x01}, 33),
       "par2403 receiver"},
      {"PAR2403 mouse 16", unknown, XorLast({0x00, 0xFD, 0x10, 0x21, 0, 0, 0x04, 0x01}, 33),
       "par2403 mouse"},
      {"PAR2403 other kind", unknown, XorLast({0x00, 0xFD, 0x03}, 33), "par2403 other"},
      {"PAR2403 mark, 32 bytes", listed, XorLast({0x00, 0xFD, 0x2E}, 32), "long status"},
      {"long DPI status", listed, XorLast({0x06, 0x0C, 0x01, 0x10, 0x10, 0x01}, 13), "long status"},
      {"long, 12 bytes", listed, XorLast({0x06, 0x0C, 0x01}, 12), ""},
      {"signature-33 buttons", unknown, Report({0x00, 0x0C, 0x12, 0x03, 0x05, 0x01, 0x77}, 33),
       "signature33 buttons"},
      {"AIT buttons", unknown, Report({0x00, 0x12, 0x14, 0x01, 0x00, 0x08}, 18), "ait buttons"},
      {"AIT status", ait, Report({0x00, 0x12, 0x13, 0x01, 0x05, 0x07, 0x00, 0x00, 0x20, 0x1E}, 10), "ait status"},
      {"AIT byte buttons", unknown, Report({0x00, 0x12, 0x12, 0x01, 0x00, 0x00, 0x00, 0x07}, 8),
       "ait byte buttons"},
  };
  // OpenReport must accept every case, including those whose expected kind is empty; only
  // Classify's answer is checked per case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    input::reports::VendorReport report;
    // An ASSERT failure here ends the test, so the cases after it are not checked.
    ASSERT_TRUE(input::reports::OpenReport(c.sender.c_str(), c.report.data(), static_cast<uint32_t>(c.report.size()),
                                           &report));
    EXPECT_EQ(input::reports::Classify(report), c.kind);
  }
}

}  // namespace
}  // namespace px::test
