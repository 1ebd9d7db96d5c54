// The refresh operations against the virtual devices: what the record holds after a
// refresh, and a device that fails part way.
#include <gmock/gmock.h>

#include "device_fixture.h"
#include "devices/enumeration.h"
#include "devices/name_tables.h"

namespace px::test {
namespace {

// Enumerates the simulated bus and wraps the refresh operation and the listed record. Each test
// compares a record taken before a change with the listed copy after the refresh.
class DeviceRefreshTest : public DeviceTest {
 protected:
  // Index 0 is meaningful only because each test attaches a single device, or clears the bus and
  // the device list before attaching.
  PX_ITEM_DEF EnumerateFirst() {
    devices::RunFullEnumeration();
    return PX_GetDeviceInfoByIndex(0);
  }

  // Calls through the record's refresh pointer, so callers first assert it is non-null. In these
  // tests it returns 1 on success and 0 on failure.
  static int Refresh(const PX_ITEM_DEF& record) { return record.operations.refresh(record.unique_id); }

  // Reads the record back by unique id, so it sees what the refresh wrote into the device list
  // rather than the caller's copy.
  static PX_ITEM_DEF Listed(const PX_ITEM_DEF& record) { return PX_GetDeviceInfoByUinqueID(record.unique_id); }
};

// The PAR2801 answers as if its owner had changed its settings since the probe.
void ChangeIdentity(sim::Par2801Identity& identity) {
  identity.fw_version = 72;
  identity.model_id = 5;
  identity.sensor_index = 1;
  identity.mode_value = 6;
  identity.interval = 25;
  identity.pc_index = 2;
  identity.owner_name = "Home PC";
  identity.family_bits = 0x80;  // a reply that names another family
}

TEST_F(DeviceRefreshTest, Par2801RecordTakesWhatTheDeviceAnswersNow) {
  auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF before = EnumerateFirst();
  // Attached without an identity, the simulated device enumerates as family PAR2801_C, which
  // installs a refresh operation.
  ASSERT_EQ(before.type, PX_FAMILY_PAR2801_C);
  ASSERT_NE(before.operations.refresh, nullptr);
  ASSERT_EQ(Text(before.manufacturer), "Office PC");
  ChangeIdentity(device->Identity());

  ASSERT_EQ(Refresh(before), 1);
  const PX_ITEM_DEF after = Listed(before);
  EXPECT_EQ(after.fw_version, 72);
  EXPECT_EQ(after.model_id, 5);
  EXPECT_EQ(after.sensor_index, 1);
  EXPECT_EQ(after.mode_value, 6);
  EXPECT_FLOAT_EQ(after.rate, 0.5f);
  EXPECT_EQ(after.pc_index, 2);
  EXPECT_EQ(Text(after.manufacturer), "Home PC");
  // The table name for the new model 5 gets a "B" prefix. A model name supplied by the device gets
  // "L" instead, as the test further down shows.
  EXPECT_EQ(Text(after.name), "B" + Narrow(devices::NameOf(devices::NameTable::kPar2801Models, 5)));
  EXPECT_EQ(Text(after.sensor_name), Narrow(devices::NameOf(devices::NameTable::kPar2801Sensors, 1)));
  // The family decides the operations and buffers the probe installed: it stays.
  EXPECT_EQ(after.type, PX_FAMILY_PAR2801_C);
  // The buffer pointer installed at the probe is also unchanged by the refresh.
  EXPECT_EQ(after.buffer_a, before.buffer_a);
}

// Family 2 on firmware 62 and older sends no reply bytes 18 to 20: a refresh keeps the
// ones the device sent before; every other answer carries them.
TEST_F(DeviceRefreshTest, Par2801ReplyBytesOnlyFromFirmwareThatSendsThem) {
  const struct {
    const char* name;
    uint8_t family_bits;
    uint8_t fw_version;
    bool takes_new;
  } cases[] = {
      {"family 2, firmware 62", 0x00, 62, false},
      {"family 2, firmware 63", 0x00, 63, true},
      {"family 12, firmware 62", 0x40, 62, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The bus and device list are reset per case, so the single attached device is again index 0.
    sim::HidBus().Reset();
    devices::ClearDevices();
    sim::Par2801Identity identity;
    identity.family_bits = c.family_bits;
    auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}", identity);
    const PX_ITEM_DEF before = EnumerateFirst();
    // The probe stored the simulator's default extra bytes: the first two land in reply_bytes and
    // the third in slot_extra.
    ASSERT_EQ(before.reply_bytes[0], 0xA1);
    ASSERT_EQ(before.slot_extra, 0xA3);
    // Firmware, id byte and extra bytes all change before the refresh. In every case firmware and
    // id byte must be taken; the extra bytes are taken only when takes_new is set.
    device->Identity().fw_version = c.fw_version;
    device->Identity().id_byte = 0x19;
    device->Identity().extra = {0xB1, 0xB2, 0xB3};

    ASSERT_EQ(Refresh(before), 1);
    const PX_ITEM_DEF after = Listed(before);
    EXPECT_EQ(after.fw_version, c.fw_version);
    EXPECT_EQ(after.id_byte, 0x19);
    // Worked case: family 2 on firmware 62 keeps 0xA1, 0xA2, 0xA3. On firmware 63, or in family
    // 12, the record stores 0xB1, 0xB2, 0xB3.
    const uint8_t expected[3] = {static_cast<uint8_t>(c.takes_new ? 0xB1 : 0xA1),
                                 static_cast<uint8_t>(c.takes_new ? 0xB2 : 0xA2),
                                 static_cast<uint8_t>(c.takes_new ? 0xB3 : 0xA3)};
    EXPECT_EQ(after.reply_bytes[0], expected[0]);
    EXPECT_EQ(after.reply_bytes[1], expected[1]);
    EXPECT_EQ(after.slot_extra, expected[2]);
  }
}

// For model 45 with a device-supplied model name, the record name is "L" plus the device's text. A
// refresh reads that text again rather than keeping the first one.
TEST_F(DeviceRefreshTest, Par2801ModelNamedByTheDeviceIsReadAgain) {
  sim::Par2801Identity identity;
  identity.model_id = 45;
  identity.model_name = "Desk One";
  auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}", identity);
  const PX_ITEM_DEF before = EnumerateFirst();
  ASSERT_EQ(Text(before.name), "LDesk One");
  device->Identity().model_name = "Desk Two";
  ASSERT_EQ(Refresh(before), 1);
  EXPECT_EQ(Text(Listed(before).name), "LDesk Two");
}

TEST_F(DeviceRefreshTest, Par2801FailingPartWayLeavesTheRecordAsItWas) {
  // Each exchange reads the status before sending and the reply after it: reads 1
  // and 2 are the identification, 3 and 4 query 15, 5 and 6 query 16.
  const struct {
    const char* name;
    int failing_read;
    int vanish_after;  // calls; -1: stays
  } cases[] = {
      {"identification reply", 2, -1},
      {"host slot reply", 4, -1},
      {"owner name reply", 6, -1},
      {"gone after the identification", 0, 4},
  };
  for (const auto& c : cases) {
    sim::HidBus().Reset();
    devices::ClearDevices();
    auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}");
    const PX_ITEM_DEF before = EnumerateFirst();
    ChangeIdentity(device->Identity());
    if (c.failing_read > 0) device->FailRead(c.failing_read);
    // One fault is injected per case: either a failing read number or removal of the device after
    // the given number of calls.
    if (c.vanish_after >= 0) device->VanishAfter(c.vanish_after);

    // Whether the failure hits the identification, host-slot or owner-name reply, or the device
    // vanishes, the refresh returns 0. Every checked field, including the owner name, keeps its
    // enumerated value, so no partial update is stored.
    EXPECT_EQ(Refresh(before), 0) << c.name;
    const PX_ITEM_DEF after = Listed(before);
    EXPECT_EQ(after.fw_version, before.fw_version) << c.name;
    EXPECT_EQ(after.model_id, before.model_id) << c.name;
    EXPECT_EQ(after.pc_index, before.pc_index) << c.name;
    EXPECT_EQ(Text(after.name), Text(before.name)) << c.name;
    EXPECT_EQ(Text(after.manufacturer), "Office PC") << c.name;
  }
}

// With arguments false, 0x0102 and 17 the device enumerates refreshable with version 0x0102.
// SetStatus changes only status and version, so fw_version is expected to stay 17.
TEST_F(DeviceRefreshTest, MuchipTakesStatusAndVersion) {
  auto device = Attach<sim::VirtualMuchip>(HidPath(1), u"{c1}", false, uint16_t{0x0102}, uint8_t{17});
  const PX_ITEM_DEF before = EnumerateFirst();
  ASSERT_EQ(before.type, PX_FAMILY_MUCHIP);
  ASSERT_NE(before.operations.refresh, nullptr);
  ASSERT_EQ(before.version, 0x0102u);
  device->SetStatus(0x09, 0x0304);

  ASSERT_EQ(Refresh(before), 1);
  const PX_ITEM_DEF after = Listed(before);
  EXPECT_EQ(after.status, 0x09);
  EXPECT_EQ(after.version, 0x0304u);
  EXPECT_EQ(after.fw_version, 17);
}

// Twelve dropped answers leave the refresh without its greeting, and failing read 2 loses the
// status reply. In both cases the listed status and version keep their enumerated values.
TEST_F(DeviceRefreshTest, MuchipFailingPartWayLeavesTheRecordAsItWas) {
  const struct {
    const char* name;
    int dropped_answers;
    int failing_read;
  } cases[] = {
      {"no greeting", 12, 0},
      {"status reply lost", 0, 2},
  };
  for (const auto& c : cases) {
    sim::HidBus().Reset();
    devices::ClearDevices();
    auto device = Attach<sim::VirtualMuchip>(HidPath(1), u"{c1}", false, uint16_t{0x0102}, uint8_t{17});
    const PX_ITEM_DEF before = EnumerateFirst();
    device->SetStatus(0x09, 0x0304);
    device->DropAnswers(c.dropped_answers);
    if (c.failing_read > 0) device->FailRead(c.failing_read);

    EXPECT_EQ(Refresh(before), 0) << c.name;
    EXPECT_EQ(Listed(before).status, before.status) << c.name;
    EXPECT_EQ(Listed(before).version, 0x0102u) << c.name;
  }
}

TEST_F(DeviceRefreshTest, NordicHasNoRefresh) {
  // With the flag argument set to true, the same simulated device enumerates without a refresh
  // operation.
  Attach<sim::VirtualMuchip>(HidPath(1), u"{c1}", true, uint16_t{0x0102}, uint8_t{17});
  EXPECT_EQ(EnumerateFirst().operations.refresh, nullptr);
}

TEST_F(DeviceRefreshTest, AitWithoutPageOneLeavesTheRecordAsItWas) {
  auto device = Attach<sim::VirtualAit>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF before = EnumerateFirst();
  ASSERT_FLOAT_EQ(before.rate, 3.0f);  // page 1's rate bits; page 0 alone says 100
  device->FailRead(4);                 // page 1's reply
  EXPECT_EQ(Refresh(before), 0);
  EXPECT_FLOAT_EQ(Listed(before).rate, 3.0f);
  // The injected failure affects only one read, so the next refresh succeeds and yields the same
  // page-1 rate.
  EXPECT_EQ(Refresh(before), 1);
  EXPECT_FLOAT_EQ(Listed(before).rate, 3.0f);
}

TEST_F(DeviceRefreshTest, Par2403ReadsItsIdentificationAgain) {
  const struct {
    const char* name;
    uint8_t type;
    int family;
  } cases[] = {
      {"receiver 14", 0, PX_FAMILY_PAR2403_RX},
      {"receiver 15", 2, PX_FAMILY_PAR2403_RX_B},
      {"single mouse 16", 1, PX_FAMILY_PAR2403_MOUSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::HidBus().Reset();
    devices::ClearDevices();
    sim::Par2403Identity identity;
    // Identity type 0 enumerates as PAR2403_RX, type 2 as PAR2403_RX_B and type 1 as the single
    // mouse.
    identity.type = c.type;
    auto device = Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", identity);
    const PX_ITEM_DEF before = EnumerateFirst();
    ASSERT_EQ(before.type, c.family);
    ASSERT_NE(before.operations.refresh, nullptr);
    // The local identity is edited and then pushed with ChangeIdentity. Slot 4 becomes paired and
    // linked with bytes 0x54, 0x64, 14.
    identity.fw_version = 13;
    identity.version = 0x0A0B0C;
    identity.status = 7;
    identity.receiver_version = 0x0D0E0F;
    identity.slots[4].paired = true;
    identity.slots[4].linked = true;
    identity.slots[4].bytes = {0x54, 0x64, 14};
    identity.mouse_name = "Desk Mouse";
    device->ChangeIdentity(identity);

    ASSERT_EQ(Refresh(before), 1);
    const PX_ITEM_DEF after = Listed(before);
    EXPECT_EQ(after.fw_version, 13);
    EXPECT_EQ(after.version, 0x0A0B0Cu);
    EXPECT_EQ(after.status, 7u);
    // A single mouse takes the device-supplied name and has no receiver version. Receivers keep
    // the name "PAR_RX" and store slot 4 as 1, 3, 14; only the last byte is copied from the
    // simulated slot bytes.
    if (c.family == PX_FAMILY_PAR2403_MOUSE) {
      EXPECT_EQ(Text(after.name), "Desk Mouse");
      EXPECT_EQ(after.receiver_version, 0u);
    } else {
      EXPECT_EQ(Text(after.name), "PAR_RX");
      EXPECT_EQ(after.receiver_version, 0x0D0E0Fu);
      EXPECT_EQ(after.slots[4].bytes[0], 1);
      EXPECT_EQ(after.slots[4].bytes[1], 3);
      EXPECT_EQ(after.slots[4].bytes[2], 14);
    }
  }
}

// The device is enumerated as a receiver but then claims to be a single mouse (type 1). The
// refresh refuses it, and fw_version 99 never reaches the record.
TEST_F(DeviceRefreshTest, Par2403NamingAnotherFamilyLeavesTheRecordAsItWas) {
  auto device = Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF before = EnumerateFirst();
  sim::Par2403Identity mouse;
  mouse.type = 1;
  mouse.fw_version = 99;
  device->ChangeIdentity(mouse);
  EXPECT_EQ(Refresh(before), 0);
  EXPECT_EQ(Listed(before).fw_version, before.fw_version);
}

// PX_RefreshInfo returns 2 for the two refreshable records. Only events appended after the count
// taken before the call are scanned, once WaitForWorkers returns, and each DEVICE_CHANGED event
// must carry the refreshed values.
TEST_F(DeviceRefreshTest, RefreshInfoReportsTheRefreshedRecords) {
  auto par = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}");
  auto muchip = Attach<sim::VirtualMuchip>(HidPath(2), u"{c2}", false, uint16_t{0x0102}, uint8_t{17});
  devices::RunFullEnumeration();
  ChangeIdentity(par->Identity());
  muchip->SetStatus(0x09, 0x0304);
  const size_t before = Events().size();
  EXPECT_EQ(PX_RefreshInfo(), 2);
  WaitForWorkers();
  std::vector<RecordedEvent> changed;
  for (size_t i = before; i < Events().size(); ++i) {
    if (Events()[i].kind == PX_EVENT_DEVICE_CHANGED) changed.push_back(Events()[i]);
  }
  ASSERT_EQ(changed.size(), 2u);
  for (const RecordedEvent& event : changed) {
    if (event.record.type == PX_FAMILY_MUCHIP) {
      EXPECT_EQ(event.record.version, 0x0304u);
    } else {
      EXPECT_EQ(event.record.fw_version, 72);
    }
  }
}

}  // namespace
}  // namespace px::test
