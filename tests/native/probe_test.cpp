// Each probe claims its family's virtual device and fills the record from the device's
// answers; the model table decides what is accepted.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>

#include "device_fixture.h"
#include "devices/probes/probe_chain.h"
#include "devices/record_text.h"

namespace px::test {
namespace {

using Check = std::function<void(const PX_ITEM_DEF&)>;

// One row per device family: a factory that puts a virtual device on the bus at a given path, the
// family the probe chain must record, and further checks on the record it fills.
struct ProbeCase {
  const char* name;
  std::function<std::shared_ptr<sim::VirtualDevice>(const std::u16string&)> make;
  int family;
  Check check;
};

// Arguments are captured by value, so every call builds a fresh device. The device is attached to
// the simulated HID bus before it is returned, so the probe chain can find it by its path.
template <class Device, class... Args>
std::function<std::shared_ptr<sim::VirtualDevice>(const std::u16string&)> Make(Args... args) {
  return [=](const std::u16string& path) {
    auto device = std::make_shared<Device>(path, u"", args...);
    sim::HidBus().Attach(device);
    return device;
  };
}

// The altered identities steer one device class into another outcome: a mouse type of 1 gives the
// PAR2403 mouse family, chip type 5 gives the 8-bit gaming family, and the wireless and re-pairing
// flags change the recorded name.
std::vector<ProbeCase> Cases() {
  sim::Par2403Identity mouse;
  mouse.type = 1;
  sim::GamingIdentity eight_bit;
  eight_bit.chip_type = 5;
  sim::GamingIdentity wireless;
  wireless.wireless = true;
  sim::AitIdentity replug;
  replug.string_199_first = 1;
  return {
      {"loyal", Make<sim::VirtualLoyal>(), PX_FAMILY_LOYAL,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(r.vid, 4);
         EXPECT_EQ(r.model_id, 21);
         EXPECT_EQ(r.report_length, 9u);
       }},
      {"signature-33", Make<sim::VirtualSignature33>(), PX_FAMILY_SIGNATURE33,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(r.fw_version, 3);
         EXPECT_EQ(r.model_id, 9);
         EXPECT_EQ(r.vid, 5);
         EXPECT_EQ(Text(r.name), "Presenter");
       }},
      {"AIT", Make<sim::VirtualAit>(), PX_FAMILY_AIT,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(r.fw_version, 41);
         EXPECT_EQ(r.fw_sub, 2);
         EXPECT_EQ(r.status, 0x13u);
         EXPECT_EQ(r.version, 0x010203u);
         EXPECT_EQ(r.model_id, 7);
         EXPECT_EQ(r.slots[0].bytes[2], 7);
         EXPECT_FLOAT_EQ(r.rate, 3.0f);
         EXPECT_EQ(r.mode_value, 2);
         EXPECT_EQ(r.flags & 0x08, 0x08u);
         EXPECT_EQ(Text(r.name), "AIT RX");
         EXPECT_NE(r.operations.refresh, nullptr);
       }},
      {"AIT re-pairing", Make<sim::VirtualAit>(replug), PX_FAMILY_AIT,
       [](const PX_ITEM_DEF& r) {
         // The re-pairing identity adds a suffix in parentheses to the AIT name; this name is
         // compared as UTF-16 through TextOf, not through Text.
         EXPECT_EQ(devices::TextOf(r.name), u"AIT RX(插拔對碼)");
       }},
      {"Mosart", Make<sim::VirtualMosart>(false, uint8_t{23}), PX_FAMILY_MOSART,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(Text(r.name), "Mosart");
         EXPECT_EQ(r.fw_version, 23);
         EXPECT_EQ(r.usb_vid, 0x062Au);
       }},
      {"Mosart Win8", Make<sim::VirtualMosart>(true, uint8_t{31}), PX_FAMILY_MOSART,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(Text(r.name), "Mosart Win8");
         EXPECT_EQ(r.fw_version, 31);
       }},
      {"gaming ARM", Make<sim::VirtualGaming>(), PX_FAMILY_GAMING_ARM,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(r.chip_type, 12);
         EXPECT_EQ(r.vid, 8);
         EXPECT_EQ(r.pid, 9);
         EXPECT_EQ(r.model_id, 2);
         EXPECT_EQ(Text(r.sensor_name), "PMW3360");
         EXPECT_EQ(Text(r.name), "Pointcraft Arena G02");
         EXPECT_FLOAT_EQ(r.rate, 0.032f);
         EXPECT_EQ(r.dpi_level, 2);
         EXPECT_EQ(r.state_index, 1);
         EXPECT_EQ(r.dpi_x[4], 2000u);
         EXPECT_EQ(r.memory_top, 0xFFFFu);
         ASSERT_NE(r.gaming_data, nullptr);
         EXPECT_EQ(r.gaming_data[0], 1);
         EXPECT_NE(r.buffer_a, nullptr);
       }},
      {"gaming 8-bit", Make<sim::VirtualGaming>(eight_bit), PX_FAMILY_GAMING_8BIT,
       [](const PX_ITEM_DEF& r) { EXPECT_EQ(r.dpi_y[0], 400u); }},
      {"gaming wireless", Make<sim::VirtualGaming>(wireless), PX_FAMILY_GAMING_ARM,
       [](const PX_ITEM_DEF& r) {
         // A wireless receiver wraps the name of the device behind it in brackets after "Gaming
         // RX", and records its own status and version.
         EXPECT_EQ(Text(r.name), "Gaming RX[Pointcraft Arena G02]");
         EXPECT_EQ(r.status, 0x21u);
         EXPECT_EQ(r.version, 0x010203u);
       }},
      {"G4", Make<sim::VirtualG4>(), PX_FAMILY_GAMING_G4,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(r.fw_version, 30);
         EXPECT_EQ(Text(r.sensor_name), "A3050");
         EXPECT_EQ(r.model_id, 3);
         EXPECT_EQ(r.vid, 6);
         EXPECT_EQ(r.pid, 7);
         EXPECT_EQ(r.memory_top, 0x3FFFu);
         EXPECT_EQ(r.dpi_x[0], 800u);
         EXPECT_EQ(r.dpi_level, 1);
         EXPECT_EQ(Text(r.name), "Pointcraft Arena Four 03");
       }},
      {"PAR2801", Make<sim::VirtualPar2801>(), PX_FAMILY_PAR2801_C,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(r.vid, 3);
         EXPECT_EQ(r.fw_version, 70);
         EXPECT_EQ(r.model_id, 4);
         EXPECT_EQ(Text(r.name), "LPointcraft Slim S04");
         EXPECT_EQ(Text(r.sensor_name), "PMW3610");
         EXPECT_FLOAT_EQ(r.rate, 1.0f);
         EXPECT_EQ(r.mode_value, 2);
         EXPECT_EQ(r.pc_index, 1);
         EXPECT_EQ(r.id_byte, 9);
         EXPECT_EQ(r.reply_bytes[0], 0xA1);
         EXPECT_EQ(r.reply_bytes[1], 0xA2);
         EXPECT_EQ(r.slot_extra, 0xA3);
         const uint8_t address[6] = {1, 0x55, 0x44, 0x33, 0x22, 0x11};
         EXPECT_EQ(std::memcmp(r.bt_address, address, 6), 0);
         EXPECT_EQ(Text(r.manufacturer), "Office PC");
         EXPECT_NE(r.buffer_a, nullptr);
       }},
      {"PAR2403 mouse", Make<sim::VirtualPar2403>(mouse), PX_FAMILY_PAR2403_MOUSE,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(r.model_id, 5);
         EXPECT_EQ(r.version, 0x020304u);
         EXPECT_EQ(r.bt_address[0], 6);
         EXPECT_EQ(r.bt_address[5], 1);
         EXPECT_EQ(r.reply_bytes[0], 0x31);
         EXPECT_EQ(Text(r.name), "Travel Mouse");
       }},
      {"report-7", Make<sim::VirtualReport7>(), PX_FAMILY_REPORT7,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(r.bt_address[0], 0xA0);
         EXPECT_EQ(r.bt_address[5], 0xA5);
         EXPECT_EQ(Text(r.sensor_name), "Paw3212");
         EXPECT_EQ(Text(r.name), "Pointcraft Travel T03");
         EXPECT_FLOAT_EQ(r.rate, 1.25f);
         EXPECT_EQ(r.flags & 0x10, 0x10u);
       }},
      {"Muchip", Make<sim::VirtualMuchip>(false, uint16_t{0x0102}, uint8_t{17}), PX_FAMILY_MUCHIP,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(Text(r.name), "Muchip RX");
         EXPECT_EQ(r.version, 0x0102u);
         EXPECT_EQ(r.status, 5u);
         EXPECT_EQ(r.fw_version, 17);
       }},
      {"Nordic", Make<sim::VirtualMuchip>(true, uint16_t{0x0102}, uint8_t{17}), PX_FAMILY_NORDIC,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(Text(r.name), "Nordic RX");
         // The same constructor values give Nordic a three-byte version, whereas the Muchip record
         // keeps the plain 0x0102.
         EXPECT_EQ(r.version, 0x010207u);
       }},
      {"keyboard", Make<sim::VirtualKeyboard>(std::u16string(u"PXK-7710")), PX_FAMILY_KEYBOARD,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(Text(r.name), "PXK-7710");
         EXPECT_EQ(Text(r.product), "Pointcraft Keyboard");
       }},
      {"generic mouse", Make<sim::VirtualMouse>(), PX_FAMILY_GENERIC_MOUSE,
       [](const PX_ITEM_DEF& r) {
         EXPECT_EQ(Text(r.name), "Mouse");
         EXPECT_EQ(Text(r.product), "USB Optical Mouse");
         EXPECT_EQ(Text(r.manufacturer), "Generic");
         EXPECT_EQ(r.usb_vid, 0x046Du);
       }},
  };
}

// Inherits the device fixture's simulated bus, the model table set through SetModels, and the
// record accessors used below.
class ProbeTest : public DeviceTest {};

TEST_F(ProbeTest, EachFamilyClaimsItsDevice) {
  int n = 0;
  for (const ProbeCase& c : Cases()) {
    // Each device gets its own lowercased path; the record's path is compared with this lowercased
    // form.
    const std::u16string path = devices::LowerCase(HidPath(++n));
    c.make(path);
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(devices::RunProbeChain(path));
    // Devices are probed one after another, so the record just added is the one at the last index.
    const PX_ITEM_DEF record = PX_GetDeviceInfoByIndex(PX_GetDeviceCount() - 1);
    EXPECT_EQ(record.type, c.family);
    EXPECT_EQ(devices::TextOf(record.path), path);
    EXPECT_NE(record.unique_id, 0u);
    c.check(record);
  }
  // Every handle a probe opened is closed again, whether it claimed the device or not.
  EXPECT_EQ(sim::HidBus().OpenHandles(), 0);
}

TEST_F(ProbeTest, AllZeroRowAcceptsNothing) {
  SetModels({{0, 0, 0, 0, 0, 0}});
  int n = 0;
  for (const ProbeCase& c : Cases()) {
    const std::u16string path = devices::LowerCase(HidPath(++n));
    c.make(path);
    // The result of each run is ignored; only the final count matters.
    devices::RunProbeChain(path);
  }
  EXPECT_EQ(PX_GetDeviceCount(), 0);
}

TEST_F(ProbeTest, RowsSelectModels) {
  // AIT model 7 and signature-33 model 9 attached; the table knows AIT 7 and the
  // signature-33 model 8 only, and no generic mouse.
  SetModels({{PX_FAMILY_AIT, 7, 255, 255, 0, 0}, {PX_FAMILY_SIGNATURE33, 8, 255, 255, 0, 0}});
  Attach<sim::VirtualAit>(HidPath(1), u"");
  Attach<sim::VirtualSignature33>(HidPath(2), u"");
  // AIT model 7 has a row in the table, so it is recorded.
  EXPECT_TRUE(devices::RunProbeChain(devices::LowerCase(HidPath(1))));
  // Signature-33 model 9 has no row in the table, so it is refused.
  EXPECT_FALSE(devices::RunProbeChain(devices::LowerCase(HidPath(2))));
  ASSERT_EQ(PX_GetDeviceCount(), 1);
  EXPECT_EQ(PX_GetDeviceInfoByIndex(0).type, PX_FAMILY_AIT);
}

TEST_F(ProbeTest, LoyalWithoutTheRightAnswerIsNotClaimedAndReleasesItsMutex) {
  sim::LoyalIdentity wrong;
  wrong.wrong_answer = true;
  const std::u16string path = devices::LowerCase(HidPath(1));
  Attach<sim::VirtualLoyal>(path, u"", wrong);
  // A wrong answer leaves the device unclaimed, and no record is added.
  EXPECT_FALSE(devices::RunProbeChain(path));
  // The probe created a named mutex for this device, as the last name shows, and released it on
  // the failing path.
  EXPECT_EQ(sim.sync.HeldNamedMutexes(), 0);
  EXPECT_EQ(Narrow(sim.sync.NamedMutexes().back()),
            "Local\\PX_DEV___?_HID#VID_093A&PID_251#7&1B3C&0&0000#{4D1E55B2-F16F-11CF-88CB-001111000030}");
  EXPECT_EQ(PX_GetDeviceCount(), 0);
}

TEST_F(ProbeTest, G4IdentifierEchoIsOneByteAndBounded) {
  sim::G4Identity deaf;
  deaf.echo_identifier = false;
  auto echoing = Attach<sim::VirtualG4>(HidPath(1), u"");
  // The silent device never echoes its identifier, so the probe must stop asking after a bounded
  // number of tries.
  auto silent = Attach<sim::VirtualG4>(HidPath(2), u"", deaf);
  ASSERT_TRUE(devices::RunProbeChain(devices::LowerCase(HidPath(1))));
  ASSERT_TRUE(devices::RunProbeChain(devices::LowerCase(HidPath(2))));  // gives up instead of looping
  const uint32_t id = PX_GetDeviceInfoByIndex(0).unique_id;
  // The echoed identifier is one byte of the unique id. For example, an id of 12345 gives 1234 %
  // 256 = 210.
  EXPECT_EQ(echoing->Identifier(), static_cast<uint8_t>((id / 10) % 256));
  EXPECT_EQ(silent->Identifier(), 0);
}

TEST_F(ProbeTest, EmptyProductFallsBackToTheBluetoothName) {
  // The path's address segment, a0b1c2d3e4f5, matches only the second listed Bluetooth device; the
  // first one has another address.
  const std::u16string path =
      u"\\\\?\\hid#{00001812-0000-1000-8000-00805f9b34fb}&dev&vid_046d&pid_b01a&rev_0007&a0b1c2d3e4f5&col01#"
      u"9&1a2b3c&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
  auto device = Attach<sim::VirtualLoyal>(path, u"");
  sim::HidBus().AddBluetoothDevice({u"Someone else's mouse", u"BTHENUM\\Dev_112233445566"});
  sim::HidBus().AddBluetoothDevice({u"Travel Mouse of a very long name that does not fit the product field at all",
                                    u"BTHENUM\\{00001124}_Dev_A0B1C2D3E4F5"});
  ASSERT_TRUE(devices::RunProbeChain(path));
  const PX_ITEM_DEF record = PX_GetDeviceInfoByIndex(0);
  // The device reports no product string, so the matching Bluetooth name is used, cut to 60
  // characters.
  EXPECT_EQ(Text(record.product), "Travel Mouse of a very long name that does not fit the produ");  // 60 characters
}

TEST_F(ProbeTest, LongTextsStayInsideTheirFields) {
  const std::u16string path = devices::LowerCase(HidPath(1));
  // The product string is 300 characters and the manufacturer 100; both are cut to fit, to 63 and
  // 31 characters.
  auto device = Attach<sim::VirtualMouse>(path, u"", std::u16string(300, u'p'));
  device->SetString(os::HidString::kManufacturer, std::u16string(100, u'm'));
  ASSERT_TRUE(devices::RunProbeChain(path));
  const PX_ITEM_DEF record = PX_GetDeviceInfoByIndex(0);
  EXPECT_EQ(Text(record.product), std::string(63, 'p'));
  EXPECT_EQ(Text(record.manufacturer), std::string(31, 'm'));
  // The name stays "Mouse" whatever the product string says.
  EXPECT_EQ(Text(record.name), "Mouse");
}

TEST_F(ProbeTest, GarbageAnswersAreNeverClaimedByTheFamilyProbes) {
  int n = 0;
  for (const ProbeCase& c : Cases()) {
    const std::u16string path = devices::LowerCase(HidPath(++n));
    // Each device's garbage comes from its own seed, n × 7919, so no two devices answer alike; the
    // third device, for instance, gets 23757.
    c.make(path)->AnswerGarbage(static_cast<uint32_t>(n * 7919));
    devices::RunProbeChain(path);
  }
  for (const PX_ITEM_DEF& record : Physical()) {
    // Only devices that need no answer of theirs may still be listed.
    EXPECT_THAT(record.type, ::testing::AnyOf(PX_FAMILY_GENERIC_MOUSE, PX_FAMILY_KEYBOARD));
  }
  // No probe leaves a handle open when the answers are garbage either.
  EXPECT_EQ(sim::HidBus().OpenHandles(), 0);
}

}  // namespace
}  // namespace px::test
