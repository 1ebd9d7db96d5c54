// The device settings exports against the virtual devices: the frames each family's
// operations send, the result rules, the EEPROM cache and the paired-mouse paths.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

#include "device_fixture.h"
#include "devices/enumeration.h"
#include "devices/operations/report_interval.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;
using Frame = sim::Frame;

// From the family cases further down: 0x00 gives family 2, 0x80 family 11, 0x40 family 12 and 0xC0
// family 13 (PAR2801_D). Family 13 is the one PAR2801 family that accepts a report interval.
sim::Par2801Identity Par2801Of(uint8_t family_bits) {
  sim::Par2801Identity identity;
  identity.family_bits = family_bits;  // 0 -> 2, 0xC0 -> 13
  return identity;
}

// Marks the slot paired. linked decides whether that mouse answers: unlinked, it gets 256 for a
// report interval and the receiver sends no LED frame for it.
sim::Par2403Identity ReceiverWith(int slot, bool linked) {
  sim::Par2403Identity receiver;
  receiver.slots[slot].paired = true;
  receiver.slots[slot].linked = linked;
  return receiver;
}

class DeviceSettingsTest : public DeviceTest {
 protected:
  // Returns the unique id at index 0. A receiver's paired mice are reached as that id plus their
  // slot number, as the cases show with id + 2 and id + 3.
  uint32_t EnumerateFirst() {
    devices::RunFullEnumeration();
    return PX_GetDeviceInfoByIndex(0).unique_id;
  }

  // Number of frames the simulated device has logged. Comparing counts before and after a call
  // shows whether the call reached the wire.
  template <class Device>
  size_t CommandsSent(const std::shared_ptr<Device>& device) {
    return device->Commands().size();
  }
};

// ReportIntervalValue clamps its input. 0.5 ms, -3, -1e30 and NaN give 0; 9 ms, 8.7 ms, 1e30 and
// infinity give 255. Inside the range, 1 ms gives 2 and 2 ms gives 35.
TEST(ReportIntervalTest, MillisecondsToTheDeviceValue) {
  const struct {
    float ms;
    uint8_t value;
  } cases[] = {{1.0f, 2},     {0.5f, 0},       {9.0f, 255},   {8.7f, 255}, {-3.0f, 0},
               {2.0f, 35},    {1e30f, 255},    {-1e30f, 0},   {std::numeric_limits<float>::quiet_NaN(), 0},
               {std::numeric_limits<float>::infinity(), 255}};
  for (const auto& c : cases) EXPECT_EQ(devices::ReportIntervalValue(c.ms), c.value) << c.ms;
}

TEST_F(DeviceSettingsTest, ReportIntervalGoesToEepromAddress60AndIsApplied) {
  auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}", Par2801Of(0xC0));
  const uint32_t id = EnumerateFirst();
  ASSERT_EQ(PX_GetDeviceInfoByIndex(0).type, PX_FAMILY_PAR2801_D);
  // Each value lands at EEPROM address 60 of the simulated device. After the loop, the last
  // applied frame starts 11 0F 02, the same leading pair the PAR2801 device-state frame uses.
  for (const auto& [ms, value] : std::vector<std::pair<float, uint8_t>>{{1.0f, 2}, {0.5f, 0}, {9.0f, 255}}) {
    EXPECT_EQ(PX_SetReportInterval(id, ms), 1) << ms;
    EXPECT_EQ(device->Settings().Eeprom()[60], value) << ms;
  }
  const std::vector<Frame>& applied = device->Settings().Applied();
  ASSERT_FALSE(applied.empty());
  EXPECT_EQ(Frame(applied.back().begin(), applied.back().begin() + 3), (Frame{0x11, 0x0F, 0x02}));
}

TEST_F(DeviceSettingsTest, ReportIntervalOnAPairedMouse) {
  auto receiver = Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", ReceiverWith(2, true));
  const uint32_t id = EnumerateFirst();
  // 256 for the receiver itself marks an operation it lacks. The paired mouse in slot 2 stores
  // value 2 for 1 ms in its own EEPROM and applies one frame, 0A 02 00 00.
  EXPECT_EQ(PX_SetReportInterval(id, 1.0f), 256);  // the receiver itself
  EXPECT_EQ(PX_SetReportInterval(id + 2, 1.0f), 1);
  EXPECT_EQ(receiver->Settings().Mouse(2).eeprom[60], 2);
  EXPECT_THAT(receiver->Settings().Mouse(2).applied, ElementsAre(Frame{0x0A, 0x02, 0x00, 0x00}));
  // A mouse that never answers: the EEPROM write fails and so does the export.
  receiver->Settings().Mouse(2).silent_fetches = 1000000;
  EXPECT_EQ(PX_SetReportInterval(id + 2, 2.0f), 0);
}

TEST_F(DeviceSettingsTest, OnlyTheseDevicesTakeAReportInterval) {
  sim::Par2403Identity single;
  single.type = 1;
  // Each attach lambda captures the fixture so that Attach and HidPath run on it. The cases run
  // one after another at the same HID path.
  const auto par2801 = [this](uint8_t bits) {
    return [this, bits] { Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}", Par2801Of(bits)); };
  };
  const struct {
    const char* name;
    std::function<void()> attach;
    int type;
    uint32_t slot;  // 0: the device itself, else its paired mouse in that slot
    int result;
  } cases[] = {
      {"PAR2801 family 2", par2801(0x00), PX_FAMILY_PAR2801, 0, 256},
      {"PAR2801 family 11", par2801(0x80), PX_FAMILY_PAR2801_B, 0, 256},
      {"PAR2801 family 12", par2801(0x40), PX_FAMILY_PAR2801_C, 0, 256},
      {"PAR2801 family 13", par2801(0xC0), PX_FAMILY_PAR2801_D, 0, 1},
      {"PAR2403 single mouse", [&] { Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", single); },
       PX_FAMILY_PAR2403_MOUSE, 0, 1},
      {"PAR2403 paired mouse out of reach",
       [this] { Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", ReceiverWith(2, false)); }, PX_FAMILY_PAR2403_RX, 2,
       256},
      {"AIT receiver", [this] { Attach<sim::VirtualAit>(HidPath(1), u"{c1}"); }, PX_FAMILY_AIT, 0, 256},
  };
  // The result is 256 for families 2, 11 and 12, for the AIT receiver and for an unlinked paired
  // mouse. It is 1 for family 13 and for a single PAR2403 mouse.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.attach();
    const uint32_t id = EnumerateFirst();
    EXPECT_EQ(PX_GetDeviceInfoByIndex(0).type, c.type);
    EXPECT_EQ(PX_SetReportInterval(id + c.slot, 1.0f), c.result);
    // Detaching and clearing before the next case leaves index 0 to that case's device.
    sim::HidBus().Detach(HidPath(1));
    devices::ClearDevices();
  }
}

// The window is in 128 ms units: 10 s gives 10000 / 128 = 78.125, sent as 78, and a time of 0
// gives 234, as 30 s would. With 60 s, revision 26 sends 255 while revision 27 sends 234.
TEST_F(DeviceSettingsTest, PairingTimeRules) {
  const struct {
    uint8_t revision;
    uint8_t time;
    uint8_t window;  // units of 128 ms
  } cases[] = {{26, 60, 255}, {27, 60, 234}, {27, 0, 234}, {20, 0, 234}, {20, 10, 78}, {27, 2, 7}};
  for (const auto& c : cases) {
    sim::HidBus().Reset();
    devices::ClearDevices();
    sim::AitIdentity identity;
    identity.fw_version = c.revision;
    auto device = Attach<sim::VirtualAit>(HidPath(1), u"{c1}", identity);
    const uint32_t id = EnumerateFirst();
    EXPECT_EQ(PX_StartPairing(id, c.time, 0), 1);
    const std::vector<Frame>& applied = device->Settings().Applied();
    ASSERT_FALSE(applied.empty());
    // The applied pairing frame is 01, the window, then 13.
    EXPECT_EQ(applied.back()[0], 0x01);
    EXPECT_EQ(applied.back()[1], c.window) << int(c.revision) << " " << int(c.time);
    EXPECT_EQ(applied.back()[2], 0x13);
  }
}

TEST_F(DeviceSettingsTest, Par2403PairingTimeZeroBecomesThirty) {
  auto receiver = Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", ReceiverWith(1, true));
  const uint32_t id = EnumerateFirst();
  EXPECT_EQ(PX_StartPairing(id, 0, 0), 1);
  // A zero time becomes 30 in byte 1 of the PAR2403 pairing frame, after the 01 command byte.
  EXPECT_EQ(Frame(receiver->Settings().Applied().back().begin(), receiver->Settings().Applied().back().begin() + 2),
            (Frame{0x01, 30}));
}

TEST_F(DeviceSettingsTest, AitPairingWithClearEmptiesTheLinkTable) {
  auto device = Attach<sim::VirtualAit>(HidPath(1), u"{c1}");
  const uint32_t id = EnumerateFirst();
  device->Settings().Eeprom()[16] = 0x11;
  // Clear flag 1 rewrites EEPROM bytes 16 to 18 as 03 05 FF, replacing the 0x11 seeded at 16.
  EXPECT_EQ(PX_StartPairing(id, 30, 1), 1);
  EXPECT_EQ(Frame(device->Settings().Eeprom().begin() + 16, device->Settings().Eeprom().begin() + 19),
            (Frame{0x03, 0x05, 0xFF}));
}

TEST_F(DeviceSettingsTest, LedOnAnUnlinkedPairedMouseSendsNothing) {
  auto receiver = Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", ReceiverWith(2, false));
  const uint32_t id = EnumerateFirst();
  const size_t before = CommandsSent(receiver);
  // The call still returns 1 although nothing is sent, so the result alone does not show that the
  // mouse was out of reach.
  EXPECT_EQ(PX_LedFlashOn(id + 2, 3, 4), 1);
  EXPECT_EQ(CommandsSent(receiver), before);
}

TEST_F(DeviceSettingsTest, LedOnALinkedPairedMouse) {
  auto receiver = Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", ReceiverWith(2, true));
  const uint32_t id = EnumerateFirst();
  EXPECT_EQ(PX_LedFlashOn(id + 2, 0x0102, 0x0304), 1);
  EXPECT_EQ(PX_LedFlashOn(id + 2, 0, 0x0506), 1);
  // Both 16-bit values go out low byte first after 06 01. When the first value is 0, only the
  // second is sent, after 06 02.
  EXPECT_THAT(receiver->Settings().Mouse(2).applied,
              ElementsAre(Frame{0x06, 0x01, 0x02, 0x01, 0x04, 0x03}, Frame{0x06, 0x02, 0x06, 0x05}));
}

// The AIT has no PC index: the call returns 0 and leaves the 0xAB sentinel. The PAR2801 answers
// with its record's pc_index both by unique id and by its bt_address. An address matching no
// device returns 0 and leaves the output alone.
TEST_F(DeviceSettingsTest, PcIndexOnlyFromPar2801) {
  Attach<sim::VirtualAit>(HidPath(1), u"{c1}");
  auto par = Attach<sim::VirtualPar2801>(HidPath(2), u"{c2}", Par2801Of(0));
  devices::RunFullEnumeration();
  ASSERT_EQ(PX_GetDeviceCount(), 2);
  for (int i = 0; i < 2; ++i) {
    const PX_ITEM_DEF record = PX_GetDeviceInfoByIndex(i);
    uint8_t index = 0xAB;
    if (record.type == PX_FAMILY_AIT) {
      EXPECT_EQ(PX_GetPCIndex(record.unique_id, &index), 0);
      EXPECT_EQ(index, 0xAB);
    } else {
      EXPECT_EQ(PX_GetPCIndex(record.unique_id, &index), 1);
      EXPECT_EQ(index, record.pc_index);
      uint8_t by_address = 0xAB;
      EXPECT_EQ(PX_GetPCIndex(record.bt_address, &by_address), 1);
      EXPECT_EQ(by_address, record.pc_index);
      const uint8_t unknown[6] = {9, 9, 9, 9, 9, 9};
      by_address = 0xAB;
      EXPECT_EQ(PX_GetPCIndex(unknown, &by_address), 0);
      EXPECT_EQ(by_address, 0xAB);
    }
  }
}

TEST_F(DeviceSettingsTest, CachedReadsAbove99StayOffTheWire) {
  auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}", Par2801Of(0xC0));
  const uint32_t id = EnumerateFirst();
  // Each EEPROM byte is seeded as its address XOR 0x5A, so bytes[20] of a read at 100 must be 120
  // ^ 0x5A. A second read at 100 sends no command, while a read starting at 99 goes to the device
  // on every round.
  for (uint32_t a = 0; a < 200; ++a) device->Settings().Eeprom()[a] = static_cast<uint8_t>(a ^ 0x5A);
  uint8_t bytes[22] = {};
  ASSERT_EQ(PX_ReadEEPROM(id, 100, bytes, 21), 1);
  EXPECT_EQ(bytes[20], 120 ^ 0x5A);
  size_t before = CommandsSent(device);
  ASSERT_EQ(PX_ReadEEPROM(id, 100, bytes, 21), 1);
  EXPECT_EQ(CommandsSent(device), before);
  EXPECT_EQ(bytes[0], 100 ^ 0x5A);
  for (int round = 0; round < 2; ++round) {
    before = CommandsSent(device);
    ASSERT_EQ(PX_ReadEEPROM(id, 99, bytes, 22), 1);
    EXPECT_GT(CommandsSent(device), before);
    EXPECT_EQ(bytes[0], 99 ^ 0x5A);
  }
}

TEST_F(DeviceSettingsTest, AWriteIsCachedAndReachesTheDevice) {
  auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}", Par2801Of(0xC0));
  const uint32_t id = EnumerateFirst();
  uint8_t data[40];
  for (int i = 0; i < 40; ++i) data[i] = static_cast<uint8_t>(200 + i);
  // The write reaches addresses 300 to 339 on the device and also fills the cache, so reading the
  // same range back sends no command.
  ASSERT_EQ(PX_WriteEEPROM(id, 300, data, 40), 1);
  EXPECT_EQ(Frame(device->Settings().Eeprom().begin() + 300, device->Settings().Eeprom().begin() + 340),
            Frame(data, data + 40));
  const size_t before = CommandsSent(device);
  uint8_t back[40] = {};
  ASSERT_EQ(PX_ReadEEPROM(id, 300, back, 40), 1);
  EXPECT_EQ(CommandsSent(device), before);
  EXPECT_EQ(Frame(back, back + 40), Frame(data, data + 40));
}

TEST_F(DeviceSettingsTest, ReadsCopyOnlyTheBytesAsked) {
  auto ait = Attach<sim::VirtualAit>(HidPath(1), u"{c1}");
  auto par = Attach<sim::VirtualPar2801>(HidPath(2), u"{c2}", Par2801Of(0xC0));
  auto receiver = Attach<sim::VirtualPar2403>(HidPath(3), u"{c3}", ReceiverWith(1, true));
  devices::RunFullEnumeration();
  ait->Settings().Eeprom().assign(256, 0x77);
  par->Settings().Eeprom().assign(16 * 1024, 0x77);
  receiver->Settings().Eeprom().assign(16 * 1024, 0x77);
  receiver->Settings().Mouse(1).eeprom.assign(16 * 1024, 0x77);
  // Every logical device, the paired mouse included, reads 5 bytes into a buffer whose 64 trailing
  // 0xEE guard bytes must stay unchanged.
  for (int i = 0; i < PX_GetDeviceLogicCount(); ++i) {
    const uint32_t id = PX_GetDeviceLogicInfoByIndex(i).unique_id;
    std::vector<uint8_t> bytes(5 + 64, 0xEE);
    ASSERT_EQ(PX_ReadEEPROM(id, 10, bytes.data(), 5), 1) << id;
    EXPECT_EQ(Frame(bytes.begin(), bytes.begin() + 5), Frame(5, 0x77)) << id;
    EXPECT_EQ(Frame(bytes.begin() + 5, bytes.end()), Frame(64, 0xEE)) << id;
  }
}

TEST_F(DeviceSettingsTest, RangesPastTheEepromAreRefusedWithoutTalking) {
  auto ait = Attach<sim::VirtualAit>(HidPath(1), u"{c1}");
  auto par = Attach<sim::VirtualPar2801>(HidPath(2), u"{c2}", Par2801Of(0xC0));
  devices::RunFullEnumeration();
  uint32_t ait_id = 0;
  uint32_t par_id = 0;
  for (int i = 0; i < 2; ++i) {
    const PX_ITEM_DEF record = PX_GetDeviceInfoByIndex(i);
    (record.type == PX_FAMILY_AIT ? ait_id : par_id) = record.unique_id;
  }
  // The AIT EEPROM ends at 256: 249 + 7 = 256 fits, but 250 + 7 = 257 does not. The PAR2801 EEPROM
  // ends at 16384. 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits and is refused, as is a zero length.
  // Read and write give the same result.
  const struct {
    const char* name;
    uint32_t* id;
    uint32_t address;
    uint32_t length;
    int result;
  } cases[] = {
      {"AIT last bytes", &ait_id, 249, 7, 1},
      {"AIT past address 255", &ait_id, 250, 7, 0},
      {"AIT address 256", &ait_id, 256, 1, 0},
      {"PAR last bytes of 16 KB", &par_id, 16384 - 10, 10, 1},
      {"PAR past 16 KB", &par_id, 16384 - 10, 11, 0},
      {"PAR length that wraps", &par_id, 0xFFFFFFF0u, 0x20, 0},
      {"empty read", &par_id, 0, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes(64);
    // The count covers both devices, so a refused call must reach neither of them.
    const size_t before = CommandsSent(ait) + CommandsSent(par);
    EXPECT_EQ(PX_ReadEEPROM(*c.id, c.address, bytes.data(), c.length), c.result) << c.name;
    EXPECT_EQ(PX_WriteEEPROM(*c.id, c.address, bytes.data(), c.length), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(CommandsSent(ait) + CommandsSent(par), before) << c.name;
    }
  }
}

TEST_F(DeviceSettingsTest, PairedMouseEepromThroughTheReceiver) {
  auto receiver = Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", ReceiverWith(3, true));
  const uint32_t id = EnumerateFirst();
  std::vector<uint8_t>& mouse = receiver->Settings().Mouse(3).eeprom;
  for (uint32_t a = 0; a < 300; ++a) mouse[a] = static_cast<uint8_t>(a * 3);
  // Filled with 0x55 so that a read routed to the receiver instead of the slot-3 mouse fails the
  // comparison with the mouse's a * 3 bytes.
  receiver->Settings().Eeprom().assign(16 * 1024, 0x55);  // the receiver's own EEPROM differs
  std::vector<uint8_t> bytes(70);
  ASSERT_EQ(PX_ReadEEPROM(id + 3, 40, bytes.data(), 70), 1);
  EXPECT_EQ(bytes, Frame(mouse.begin() + 40, mouse.begin() + 110));

  const std::vector<uint8_t> data(60, 0x42);
  ASSERT_EQ(PX_WriteEEPROM(id + 3, 150, data.data(), 60), 1);
  EXPECT_EQ(Frame(mouse.begin() + 150, mouse.begin() + 210), data);

  // A mouse that answers late: the chunk is fetched again until it echoes.
  receiver->Settings().Mouse(3).silent_fetches = 5;
  ASSERT_EQ(PX_ReadEEPROM(id + 3, 0, bytes.data(), 10), 1);
  EXPECT_EQ(Frame(bytes.begin(), bytes.begin() + 10), Frame(mouse.begin(), mouse.begin() + 10));
}

// Each family's last command must be exactly the interface's report length given at attach (40, 32
// and 16 bytes) and must start with the listed bytes.
TEST_F(DeviceSettingsTest, ReportsTakeTheInterfacesReportLengths) {
  sim::Report7Identity report7;
  report7.report_length = 40;
  const struct {
    const char* name;
    std::function<std::shared_ptr<sim::VirtualDevice>()> attach;
    std::function<int(uint32_t)> operate;
    Frame frame;  // the report the device took, from byte 0
    size_t length;
  } cases[] = {
      {"report-7 button mask",
       [&] { return Attach<sim::VirtualReport7>(HidPath(1), u"{c1}", report7); },
       [](uint32_t id) { return PX_SetButtonMask(id, 0x1F, 0, 0, -1); },
       {0x07, 0x01, 0x0C, 0x12, 0x03, 0x05, 0x1F, 0x00},
       40},
      {"Muchip pairing",
       [&] { return Attach<sim::VirtualMuchip>(HidPath(1), u"{c1}", false, uint16_t{1}, uint8_t{2}, uint16_t{32}); },
       [](uint32_t id) { return PX_StartPairing(id, 10, 0); },
       {0x01, 0x07, 0xFA, 0xFA, 0x00},
       32},
      {"Mosart pairing",
       [&] { return Attach<sim::VirtualMosart>(HidPath(1), u"{c1}", true, uint8_t{31}, uint16_t{16}); },
       [](uint32_t id) { return PX_StartPairing(id, 10, 0); },
       {0x00, 0x00, 0x04, 0x3C, 0x00},
       16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::HidBus().Reset();
    devices::ClearDevices();
    auto device = c.attach();
    const uint32_t id = EnumerateFirst();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(c.operate(id), 1);
    const std::vector<Frame> commands = device->Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().size(), c.length);
    EXPECT_EQ(Frame(commands.back().begin(), commands.back().begin() + c.frame.size()), c.frame);
  }
}

// With 32-byte reports, the Muchip refresh still completes and stores version 0x0304.
TEST_F(DeviceSettingsTest, MuchipRefreshTakesTheInterfacesReportLengths) {
  auto device = Attach<sim::VirtualMuchip>(HidPath(1), u"{c1}", false, uint16_t{0x0102}, uint8_t{17}, uint16_t{32});
  const uint32_t id = EnumerateFirst();
  device->SetStatus(0x09, 0x0304);
  const PX_ITEM_DEF record = PX_GetDeviceInfoByUinqueID(id);
  ASSERT_NE(record.operations.refresh, nullptr);
  ASSERT_EQ(record.operations.refresh(id), 1);
  EXPECT_EQ(PX_GetDeviceInfoByUinqueID(id).version, 0x0304u);
}

TEST_F(DeviceSettingsTest, HostsCallingAPairedMousesEepromEntriesReachThatMouse) {
  auto receiver = Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", ReceiverWith(3, true));
  const uint32_t id = EnumerateFirst();
  std::vector<uint8_t>& mouse = receiver->Settings().Mouse(3).eeprom;
  for (uint32_t a = 0; a < 100; ++a) mouse[a] = static_cast<uint8_t>(a + 7);
  const PX_ITEM_DEF record = PX_GetDeviceLogicInfoByUinqueID(id + 3);
  ASSERT_NE(record.operations.read_eeprom, nullptr);
  std::vector<uint8_t> bytes(30);
  // The operation gets a null first argument and finds the paired mouse from the buffers passed.
  // Those of record id + 3 reach the slot-3 mouse: the read covers 20 to 49 and the write 60 to
  // 64.
  ASSERT_EQ(record.operations.read_eeprom(nullptr, 20, bytes.data(), 30, record.buffer_a, record.buffer_b), 1);
  EXPECT_EQ(bytes, Frame(mouse.begin() + 20, mouse.begin() + 50));
  const std::vector<uint8_t> data(5, 0x99);
  ASSERT_EQ(record.operations.write_eeprom(nullptr, 60, data.data(), 5, record.buffer_a, record.buffer_b), 1);
  EXPECT_EQ(Frame(mouse.begin() + 60, mouse.begin() + 65), data);
  // Buffers that belong to no paired mouse name no slot.
  uint8_t stranger[16] = {};
  EXPECT_EQ(record.operations.read_eeprom(nullptr, 20, bytes.data(), 4, stranger, stranger), 0);
}

TEST_F(DeviceSettingsTest, APairedReadGivesUpAfterTenFailedChunks) {
  auto receiver = Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", ReceiverWith(3, true));
  const uint32_t id = EnumerateFirst();
  // With the mouse never echoing, the read returns 0; the test name puts the limit at ten failed
  // chunks.
  receiver->Settings().Mouse(3).silent_fetches = 1000000;
  std::vector<uint8_t> bytes(10);
  EXPECT_EQ(PX_ReadEEPROM(id + 3, 0, bytes.data(), 10), 0);
}

TEST_F(DeviceSettingsTest, FramesEachFamilySends) {
  auto ait = Attach<sim::VirtualAit>(HidPath(1), u"{c1}");
  auto par = Attach<sim::VirtualPar2801>(HidPath(2), u"{c2}", Par2801Of(0));
  auto receiver = Attach<sim::VirtualPar2403>(HidPath(3), u"{c3}", ReceiverWith(1, true));
  devices::RunFullEnumeration();
  uint32_t ids[3] = {};
  for (int i = 0; i < 3; ++i) {
    const PX_ITEM_DEF record = PX_GetDeviceInfoByIndex(i);
    // The ids are picked by type, since enumeration order is not assumed: 0 is the AIT, 1 the
    // family-2 PAR2801, 2 the receiver.
    ids[record.type == PX_FAMILY_AIT ? 0 : record.type == PX_FAMILY_PAR2801 ? 1 : 2] = record.unique_id;
  }
  EXPECT_EQ(PX_SetButtonMask(ids[0], 0x1F, 1, 0, 7), 1);
  EXPECT_EQ(PX_SetTempDPI(ids[0], 0x12, 0x34), 1);
  EXPECT_EQ(PX_SetRFTestMode(ids[0], 2, 200), 1);
  // AIT frames: the mask 1F with the last argument 7 in byte 2 and the first flag in byte 3. Temp
  // DPI is 06 D0, both values, then their XOR with D0. RF test mode with arguments 2 and 200 sends
  // 03 4 32.
  EXPECT_THAT(ait->Settings().Applied(),
              ElementsAre(Frame{0x02, 0x1F, 7, 1, 0, 0, 0}, Frame{0x06, 0xD0, 0x12, 0x34, 0x12 ^ 0x34 ^ 0xD0, 0, 0},
                          Frame{0x03, 4, 32, 0, 0, 0, 0}));

  EXPECT_EQ(PX_SetButtonMask(ids[1], 0x0A0B, 0, 0, 0), 1);
  EXPECT_EQ(PX_SetDeviceState(ids[1], 3), 1);
  EXPECT_EQ(PX_SetPCIndex(ids[1], 2), 1);
  EXPECT_EQ(PX_SetTempDPI(ids[1], 5, 6), 1);
  EXPECT_EQ(PX_LedFlashOn(ids[1], 8, 9), 1);
  std::vector<Frame> par_frames;
  // Only the first six bytes of each PAR2801 frame are compared. The mask 0x0A0B puts 0B at offset
  // 2 and 0A at offset 4.
  for (const Frame& frame : par->Settings().Applied()) par_frames.push_back(Frame(frame.begin(), frame.begin() + 6));
  EXPECT_THAT(par_frames, ElementsAre(Frame{0x11, 0x11, 0x0B, 0, 0x0A, 0}, Frame{0x11, 0x0F, 3, 0, 0, 0},
                                      Frame{0x11, 0x12, 2, 0, 0, 0}, Frame{0x11, 0x15, 1, 0, 5, 6},
                                      Frame{0x10, 0x0E, 8, 9, 0, 0}));

  EXPECT_EQ(PX_SetButtonMask(ids[2], 0x0102, 1, 0, 9), 1);
  EXPECT_EQ(PX_RemoveTx(ids[2] + 1), 1);
  EXPECT_EQ(PX_SetButtonMask(ids[2] + 1, 0x0304, 1, 1, 0), 1);
  EXPECT_EQ(PX_SetPCIndex(ids[2] + 1, 2), 1);
  // The receiver applies its own mask frame, then 06 01 1 for RemoveTx on slot 1. The slot-1 mask
  // (0x0304, low byte first) and the PC index go to the mouse instead.
  EXPECT_THAT(receiver->Settings().Applied(),
              ElementsAre(Frame{0x02, 0x01, 9, 0x02, 0x01, 1, 0}, Frame{0x06, 0x01, 1, 0, 0, 0, 0}));
  EXPECT_THAT(receiver->Settings().Mouse(1).applied,
              ElementsAre(Frame{0x05, 0x04, 0x03, 0x03}, Frame{0x08, 0x01, 2, 0}));
}

TEST_F(DeviceSettingsTest, AitDeviceStateCarriesTheSequenceCounter) {
  auto ait = Attach<sim::VirtualAit>(HidPath(1), u"{c1}");
  const uint32_t id = EnumerateFirst();
  ASSERT_EQ(PX_SetDeviceState(id, 0x21), 1);
  ASSERT_EQ(PX_SetDeviceState(id, 0x21), 1);
  const std::vector<Frame>& applied = ait->Settings().Applied();
  ASSERT_EQ(applied.size(), 2u);
  // Every state frame is 06, then E plus a 4-bit counter, the state, and at offset 4 the XOR of
  // byte 1 and the state. The counter nibble advances by one, modulo 16, between calls.
  for (const Frame& frame : applied) {
    EXPECT_EQ(frame[0], 0x06);
    EXPECT_EQ(frame[1] & 0xF0, 0xE0);
    EXPECT_EQ(frame[2], 0x21);
    EXPECT_EQ(frame[4], frame[1] ^ 0x21);
  }
  EXPECT_EQ(applied[1][1] & 0x0F, (applied[0][1] + 1) & 0x0F);
}

TEST_F(DeviceSettingsTest, MissingDevicesAndOperations) {
  uint8_t byte = 0;
  uint8_t buffer[4] = {};
  // An unknown id gives 256 for mask, state, temp DPI, EEPROM and report interval. It gives 0 for
  // PC index, LED, RF test mode, pairing and RemoveTx.
  EXPECT_EQ(PX_SetButtonMask(999, 1, 0, 0, 0), 256);
  EXPECT_EQ(PX_SetDeviceState(999, 1), 256);
  EXPECT_EQ(PX_SetTempDPI(999, 1, 2), 256);
  EXPECT_EQ(PX_ReadEEPROM(999, 0, buffer, 4), 256);
  EXPECT_EQ(PX_WriteEEPROM(999, 0, buffer, 4), 256);
  EXPECT_EQ(PX_SetReportInterval(999, 1.0f), 256);
  EXPECT_EQ(PX_SetPCIndex(999, 1), 0);
  EXPECT_EQ(PX_LedFlashOn(999, 1, 1), 0);
  EXPECT_EQ(PX_GetPCIndex(999, &byte), 0);
  EXPECT_EQ(PX_SetRFTestMode(999, 1, 1), 0);
  EXPECT_EQ(PX_StartPairing(999, 1, 0), 0);
  EXPECT_EQ(PX_RemoveTx(999), 0);

  Attach<sim::VirtualMouse>(HidPath(1), u"{c1}");
  const uint32_t id = EnumerateFirst();
  // A plain mouse without these operations splits the same way: 256 for mask, EEPROM and report
  // interval, 0 for pairing.
  EXPECT_EQ(PX_SetButtonMask(id, 1, 0, 0, 0), 256);
  EXPECT_EQ(PX_ReadEEPROM(id, 0, buffer, 4), 256);
  EXPECT_EQ(PX_StartPairing(id, 1, 0), 0);
  EXPECT_EQ(PX_SetReportInterval(id, 1.0f), 256);
}

}  // namespace
}  // namespace px::test
