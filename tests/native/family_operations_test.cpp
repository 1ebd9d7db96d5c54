// Which operation entries each family's probe fills: the list per family, so that a
// missing or an extra entry fails. Paired mice behind a receiver carry the receiver's
// TX entries in their main ones.
#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "devices/families/family_table.h"
#include "devices/operations/family_operations.h"
#include "devices/probes/probe_chain.h"
#include "devices/record_text.h"

namespace px::test {
namespace {

using Names = std::set<std::string>;

// Turns each non-null entry into its name, so comparing sets catches a missing and an extra entry
// alike. Only these twenty entries are compared.
Names Installed(const PX_DEVICE_OPERATIONS& o) {
  const std::pair<const char*, bool> entries[] = {
      {"rf_test", o.rf_test != nullptr},
      {"start_pairing", o.start_pairing != nullptr},
      {"remove_tx", o.remove_tx != nullptr},
      {"upgrade_file", o.upgrade_file != nullptr},
      {"upgrade_data", o.upgrade_data != nullptr},
      {"tx_upgrade_file", o.tx_upgrade_file != nullptr},
      {"tx_upgrade_data", o.tx_upgrade_data != nullptr},
      {"refresh", o.refresh != nullptr},
      {"write_eeprom", o.write_eeprom != nullptr},
      {"tx_write_eeprom", o.tx_write_eeprom != nullptr},
      {"read_eeprom", o.read_eeprom != nullptr},
      {"tx_read_eeprom", o.tx_read_eeprom != nullptr},
      {"set_button_mask", o.set_button_mask != nullptr},
      {"tx_set_button_mask", o.tx_set_button_mask != nullptr},
      {"set_device_state", o.set_device_state != nullptr},
      {"set_pc_index", o.set_pc_index != nullptr},
      {"tx_set_pc_index", o.tx_set_pc_index != nullptr},
      {"led_flash", o.led_flash != nullptr},
      {"tx_led_flash", o.tx_led_flash != nullptr},
      {"set_temp_dpi", o.set_temp_dpi != nullptr},
  };
  Names names;
  for (const auto& [name, present] : entries) {
    if (present) names.insert(name);
  }
  return names;
}

using Maker = std::function<void(const std::u16string& path)>;

// Copies the constructor arguments into the returned maker. Each call then attaches a new
// simulated device of that type at the given path, with an empty second string.
template <class Device, class... Args>
Maker Make(Args... args) {
  return [=](const std::u16string& path) { sim::HidBus().Attach(std::make_shared<Device>(path, u"", args...)); };
}

// One family: how to build its device, the family code its record must get, and the exact set of
// entries it must have.
struct FamilyCase {
  const char* name;
  Maker make;
  int family;
  Names operations;
};

// Identities differ from the defaults only where a case needs it. Firmware 39 gives the AIT case
// before revision 40. The family bits 0, 0x80 and 0xC0 go with the PAR2801 cases named 2, 11 and
// 13, and the default identity gives 12. For PAR2403, type 1 gives the mouse and type 2 the second
// receiver.
std::vector<FamilyCase> Cases() {
  sim::AitIdentity old_ait;
  old_ait.fw_version = 39;
  sim::Par2801Identity par2801;
  par2801.family_bits = 0;  // family 2: no EEPROM
  sim::Par2801Identity par2801_b;
  par2801_b.family_bits = 0x80;
  sim::Par2801Identity par2801_d;
  par2801_d.family_bits = 0xC0;
  sim::Par2403Identity mouse;
  mouse.type = 1;
  sim::Par2403Identity receiver_b;
  receiver_b.type = 2;
  const Names par2801_base = {"refresh",    "set_button_mask", "set_device_state", "set_pc_index",
                              "led_flash",  "set_temp_dpi",    "upgrade_file",     "upgrade_data"};
  // Only families 12 and 13 add the EEPROM read and write entries to the shared base.
  Names par2801_eeprom = par2801_base;
  par2801_eeprom.insert({"read_eeprom", "write_eeprom"});
  const Names ait_base = {"rf_test",     "start_pairing",   "refresh",          "write_eeprom", "read_eeprom",
                          "set_button_mask", "set_device_state", "upgrade_file", "upgrade_data"};
  // set_temp_dpi is the only entry that revision 40 and later add.
  Names ait_new = ait_base;
  ait_new.insert("set_temp_dpi");
  // Both receiver families share this set. set_pc_index and led_flash appear only in their tx_
  // forms.
  const Names receiver = {"start_pairing",   "rf_test",         "remove_tx",          "refresh",
                          "upgrade_file",    "upgrade_data",    "tx_upgrade_file",    "tx_upgrade_data",
                          "read_eeprom",     "write_eeprom",    "tx_read_eeprom",     "tx_write_eeprom",
                          "set_button_mask", "tx_set_button_mask", "tx_set_pc_index", "tx_led_flash"};
  return {
      {"loyal", Make<sim::VirtualLoyal>(), PX_FAMILY_LOYAL, {"set_button_mask"}},
      {"signature-33", Make<sim::VirtualSignature33>(), PX_FAMILY_SIGNATURE33, {"set_button_mask"}},
      {"AIT from revision 40", Make<sim::VirtualAit>(), PX_FAMILY_AIT, ait_new},
      {"AIT before revision 40", Make<sim::VirtualAit>(old_ait), PX_FAMILY_AIT, ait_base},
      {"Mosart", Make<sim::VirtualMosart>(false, uint8_t{23}), PX_FAMILY_MOSART, {"start_pairing"}},
      {"PAR2801 family 2", Make<sim::VirtualPar2801>(par2801), PX_FAMILY_PAR2801, par2801_base},
      {"PAR2801 family 11", Make<sim::VirtualPar2801>(par2801_b), PX_FAMILY_PAR2801_B, par2801_base},
      {"PAR2801 family 12", Make<sim::VirtualPar2801>(), PX_FAMILY_PAR2801_C, par2801_eeprom},
      {"PAR2801 family 13", Make<sim::VirtualPar2801>(par2801_d), PX_FAMILY_PAR2801_D, par2801_eeprom},
      {"PAR2403 receiver 14", Make<sim::VirtualPar2403>(), PX_FAMILY_PAR2403_RX, receiver},
      {"PAR2403 receiver 15", Make<sim::VirtualPar2403>(receiver_b), PX_FAMILY_PAR2403_RX_B, receiver},
      {"PAR2403 mouse 16",
       Make<sim::VirtualPar2403>(mouse),
       PX_FAMILY_PAR2403_MOUSE,
       {"refresh", "upgrade_file", "rf_test", "read_eeprom", "write_eeprom"}},
      {"report-7", Make<sim::VirtualReport7>(), PX_FAMILY_REPORT7, {"set_button_mask"}},
      {"Muchip", Make<sim::VirtualMuchip>(false, uint16_t{0x0102}, uint8_t{17}), PX_FAMILY_MUCHIP,
       {"start_pairing", "refresh"}},
      {"Nordic", Make<sim::VirtualMuchip>(true, uint16_t{0x0102}, uint8_t{17}), PX_FAMILY_NORDIC, {}},
      {"keyboard", Make<sim::VirtualKeyboard>(std::u16string(u"PXK-7710")), PX_FAMILY_KEYBOARD, {}},
      {"generic mouse", Make<sim::VirtualMouse>(), PX_FAMILY_GENERIC_MOUSE, {}},
  };
}

class FamilyOperationsTest : public DeviceTest {};

// n gives each device its own path, so attaching does not clash with earlier cases. The newest
// record is the last index. Its family is asserted before its entries, so a wrong family stops the
// case.
TEST_F(FamilyOperationsTest, EachFamilyGetsExactlyItsOperations) {
  int n = 0;
  for (const FamilyCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const std::u16string path = devices::LowerCase(HidPath(++n));
    c.make(path);
    ASSERT_TRUE(devices::RunProbeChain(path));
    const PX_ITEM_DEF record = PX_GetDeviceInfoByIndex(PX_GetDeviceCount() - 1);
    ASSERT_EQ(record.type, c.family);
    EXPECT_EQ(Installed(record.operations), c.operations);
  }
}

TEST_F(FamilyOperationsTest, PairedMiceSpeakThroughTheReceiversTxEntries) {
  // Slot 2 is paired and linked, so a logic record for a mouse appears at the receiver's unique id
  // plus 2.
  sim::Par2403Identity identity;
  identity.slots[2].paired = true;
  identity.slots[2].linked = true;
  const std::u16string path = devices::LowerCase(HidPath(1));
  Make<sim::VirtualPar2403>(identity)(path);
  ASSERT_TRUE(devices::RunProbeChain(path));
  const PX_ITEM_DEF receiver = PX_GetDeviceInfoByIndex(0);
  const PX_ITEM_DEF slot0 = PX_GetDeviceLogicInfoByUinqueID(receiver.unique_id);
  const PX_ITEM_DEF mouse = PX_GetDeviceLogicInfoByUinqueID(receiver.unique_id + 2);
  ASSERT_EQ(mouse.tx_index, 2);
  // Slot 0 carries exactly the receiver's own entries.
  EXPECT_EQ(Installed(slot0.operations), Installed(receiver.operations));
  const Names paired = {"remove_tx",       "upgrade_file",       "upgrade_data",    "tx_upgrade_file",
                        "tx_upgrade_data", "read_eeprom",        "write_eeprom",    "tx_read_eeprom",
                        "tx_write_eeprom", "set_button_mask",    "tx_set_button_mask", "set_pc_index",
                        "tx_set_pc_index", "led_flash",          "tx_led_flash"};
  EXPECT_EQ(Installed(mouse.operations), paired);
  // The paired mouse's main entries are the receiver's tx_ entries themselves, compared by
  // pointer.
  EXPECT_EQ(mouse.operations.read_eeprom, receiver.operations.tx_read_eeprom);
  EXPECT_EQ(mouse.operations.set_button_mask, receiver.operations.tx_set_button_mask);
}

// Every family code the interface names, written out here: each has exactly one family
// in the table, so that its records get that family's operations.
TEST(FamilyTableTest, EveryFamilyCodeHasExactlyOneFamily) {
  // The interface's family codes: 1 to 17, plus 250 and 254.
  const int codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 250, 254};
  for (int code : codes) {
    SCOPED_TRACE(code);
    std::vector<std::string> owners;
    // Owners are gathered across every descriptor so that a code claimed twice, or not at all,
    // fails. FamilyOf must then return that one owner.
    for (const devices::FamilyDescriptor* family : devices::Families()) {
      for (int owned : family->codes) {
        if (owned == code) owners.push_back(family->name);
      }
    }
    ASSERT_EQ(owners.size(), 1u) << ::testing::PrintToString(owners);
    EXPECT_EQ(devices::FamilyOf(code)->name, owners[0]);
  }
}

// Report kinds are told apart by their names in tests and traces: no two alike.
TEST(FamilyTableTest, EveryReportKindHasItsOwnName) {
  // insert returns false as its second value on a repeat, which flags two report kinds that share
  // a name.
  std::set<std::string> names;
  for (const devices::FamilyDescriptor* family : devices::Families()) {
    for (const input::reports::ReportRow& row : family->reports) {
      EXPECT_FALSE(std::string(row.name).empty()) << family->name;
      EXPECT_TRUE(names.insert(row.name).second) << row.name;
    }
  }
}

TEST(FamilyTableTest, ARecordOfNoFamilyGetsNoOperations) {
  // These codes belong to no family, so FamilyOf returns null and InstallOperations leaves every
  // entry of a zeroed record null.
  for (int code : {0, 18, 249, 255}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(devices::FamilyOf(code), nullptr);
    PX_ITEM_DEF record{};
    record.type = code;
    devices::InstallOperations(record);
    EXPECT_EQ(Installed(record.operations), Names{});
  }
}

}  // namespace
}  // namespace px::test
