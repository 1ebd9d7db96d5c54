// The model filter table, unique identifiers, logical records and the name tables.
#include <gmock/gmock.h>

#include <set>

#include "devices/device.h"
#include "devices/model_table.h"
#include "devices/name_tables.h"
#include "devices/records.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

using devices::Identification;

// Builds a zero-initialized table from the rows. The vector owns the rows for the whole copy, and
// CopyModelTable takes the count as an int, so an empty vector yields a table with no rows.
core::ModelTable TableOf(std::vector<PX_MODEL_FILTER> rows) {
  core::ModelTable table{};
  core::CopyModelTable(table, rows.data(), static_cast<int>(rows.size()));
  return table;
}

// Sets only the six identification fields the acceptance cases vary. The parameter order differs
// from a table row: judging by the cases, a row's columns run family, model, pid, vid, USB vendor,
// USB product.
Identification Device(int family, uint32_t usb_vid, uint32_t usb_pid, uint16_t vid, uint16_t pid, uint16_t model) {
  Identification id;
  id.family = family;
  id.usb_vid = usb_vid;
  id.usb_pid = usb_pid;
  id.vid = vid;
  id.pid = pid;
  id.model_id = model;
  return id;
}

// One acceptance case. name is streamed into failure messages, rows become the model table, and
// accepted is the expected result of Accepts for device.
struct AcceptCase {
  const char* name;
  std::vector<PX_MODEL_FILTER> rows;
  Identification device;
  bool accepted;
};

// The cases show the matching rules. The family must be equal. A 255 in a code column (model, pid,
// vid), or in the probe's code, matches any code. A 0 in a row's USB column, or in the probe's USB
// identifiers, matches any value. The table accepts when any single row matches, as in "second row
// matches".
TEST(AcceptanceTest, FollowsTheTableRows) {
  const AcceptCase cases[] = {
      {"empty table accepts anything", {}, Device(2, 0x1234, 0x5678, 3, 255, 4), true},
      {"all-zero row accepts nothing", {{0, 0, 0, 0, 0, 0}}, Device(2, 0, 0, 255, 255, 255), false},
      {"exact row", {{2, 4, 9, 3, 0x1234, 0x5678}}, Device(2, 0x1234, 0x5678, 3, 9, 4), true},
      {"other family", {{12, 4, 9, 3, 0x1234, 0x5678}}, Device(2, 0x1234, 0x5678, 3, 9, 4), false},
      {"model differs", {{2, 5, 9, 3, 0, 0}}, Device(2, 0x1234, 0x5678, 3, 9, 4), false},
      {"code wildcards in the row", {{2, 255, 255, 255, 0, 0}}, Device(2, 0x1234, 0x5678, 3, 9, 4), true},
      {"code wildcards from the probe", {{2, 4, 9, 3, 0, 0}}, Device(2, 0, 0, 255, 255, 255), true},
      {"USB wildcards in the row", {{2, 4, 255, 3, 0, 0}}, Device(2, 0x1234, 0x5678, 3, 9, 4), true},
      {"USB vendor differs", {{2, 4, 255, 3, 0x1111, 0}}, Device(2, 0x1234, 0x5678, 3, 9, 4), false},
      {"USB product differs", {{2, 4, 255, 3, 0, 0x1111}}, Device(2, 0x1234, 0x5678, 3, 9, 4), false},
      {"probe without USB identifiers", {{2, 4, 255, 3, 0x1234, 0x5678}}, Device(2, 0, 0, 3, 9, 4), true},
      {"second row matches", {{2, 5, 255, 3, 0, 0}, {2, 4, 255, 3, 0, 0}}, Device(2, 0, 0, 3, 9, 4), true},
      {"vendor code differs", {{2, 255, 255, 7, 0, 0}}, Device(2, 0, 0, 3, 9, 4), false},
  };
  for (const AcceptCase& c : cases) {
    EXPECT_EQ(devices::Accepts(TableOf(c.rows), c.device), c.accepted) << c.name;
  }
}

TEST(AcceptanceTest, ReadsAtMostTheCapacity) {
  // Builds 250 identical wildcard rows of family 1 and makes only row 220 family 9. Family 9 can
  // therefore be present only if the table kept more than 200 rows.
  std::vector<PX_MODEL_FILTER> rows(250, PX_MODEL_FILTER{1, 255, 255, 255, 0, 0});
  rows[220].type = 9;  // beyond the 200 rows kept
  const core::ModelTable table = TableOf(rows);
  EXPECT_TRUE(devices::FamilyPresent(table, 1));
  EXPECT_FALSE(devices::FamilyPresent(table, 9));
  // The table is not empty, so a family-9 probe is refused even with every code a wildcard,
  // because no kept row has family 9.
  EXPECT_FALSE(devices::Accepts(table, Device(9, 0, 0, 255, 255, 255)));
}

// An empty table counts every family as present. Otherwise only the family column matters: the
// family-7 row with all other columns zero still counts.
TEST(PresenceTest, NeedsARowOfTheFamilyUnlessTheTableIsEmpty) {
  EXPECT_TRUE(devices::FamilyPresent(TableOf({}), 7));
  EXPECT_TRUE(devices::FamilyPresent(TableOf({{7, 0, 0, 0, 0, 0}}), 7));
  EXPECT_FALSE(devices::FamilyPresent(TableOf({{0, 0, 0, 0, 0, 0}}), 7));
}

// The first id is only checked to be a multiple of ten of at least 10, since earlier calls in the
// process may already have advanced the counter. Every later id must be exactly ten more than the
// previous one and must not have been seen before.
TEST(UniqueIdTest, GrowsByTenAndIsNeverReused) {
  std::set<uint32_t> seen;
  uint32_t previous = devices::NextUniqueId();
  EXPECT_GE(previous, 10u);
  EXPECT_EQ(previous % 10, 0u);
  for (int i = 0; i < 100; ++i) {
    const uint32_t next = devices::NextUniqueId();
    EXPECT_EQ(next, previous + 10);
    EXPECT_TRUE(seen.insert(next).second);
    previous = next;
  }
}

// These are only compared as function pointers, to show which operation table each logical record
// received.
int Op(uint32_t) { return 7; }
int TxSetPc(uint32_t, uint32_t) { return 8; }

TEST(LogicalRecordTest, SlotZeroAndEveryPairedSlot) {
  devices::Device receiver;
  PX_ITEM_DEF& physical = receiver.record();
  physical.unique_id = 40;
  physical.model_id = 9;
  physical.operations.refresh = Op;
  physical.operations.tx_set_pc_index = TxSetPc;
  // Buffers and the gaming block are allocated before LogicalDevices runs. This lets the test show
  // that slot 0 shares the work buffers while no logical record gets the gaming block.
  receiver.AllocateWork(devices::kParBufferSize);
  receiver.AllocateGaming();
  // Slot 0's byte 5 becomes the receiver's fw_sub. Slots 1 and 3 are marked paired by byte 0 = 1
  // and carry the model in byte 2, fw_sub in byte 5 and slot_extra in byte 6. Slot 3 thus expects
  // model 23, 0x53 and 0x63, and unpaired slot 2 must produce no record.
  physical.slots[0].bytes[5] = 0x50;
  for (int slot : {1, 3}) {
    physical.slots[slot].bytes[0] = 1;
    physical.slots[slot].bytes[2] = static_cast<uint8_t>(20 + slot);
    physical.slots[slot].bytes[5] = static_cast<uint8_t>(0x50 + slot);
    physical.slots[slot].bytes[6] = static_cast<uint8_t>(0x60 + slot);
  }
  std::vector<PX_ITEM_DEF> logical;
  for (const devices::Device& device : devices::LogicalDevices(receiver)) logical.push_back(device.Export());
  // Three records result: slot 0 and the two paired slots. Each unique id is the receiver's 40
  // plus the slot number, giving 40, 41 and 43.
  ASSERT_EQ(logical.size(), 3u);
  EXPECT_EQ(logical[0].unique_id, 40u);
  EXPECT_EQ(logical[1].unique_id, 41u);
  EXPECT_EQ(logical[2].unique_id, 43u);
  // Slot 0: the receiver itself, sharing the work buffers, never the gaming block.
  EXPECT_EQ(logical[0].tx_index, 0);
  EXPECT_EQ(logical[0].model_id, 9);
  EXPECT_EQ(logical[0].fw_sub, 0x50);
  EXPECT_EQ(logical[0].buffer_a, receiver.work_a());
  EXPECT_EQ(logical[0].buffer_b, receiver.work_b());
  EXPECT_EQ(logical[0].gaming_data, nullptr);
  EXPECT_EQ(logical[0].operations.refresh, Op);
  // Paired slots: their own model, bytes, buffers and the TX operations.
  EXPECT_EQ(logical[2].tx_index, 3);
  EXPECT_EQ(logical[2].model_id, 23);
  EXPECT_EQ(logical[2].fw_sub, 0x53);
  EXPECT_EQ(logical[2].slot_extra, 0x63);
  EXPECT_NE(logical[2].buffer_a, receiver.work_a());
  EXPECT_NE(logical[2].buffer_a, nullptr);
  EXPECT_EQ(logical[2].gaming_data, nullptr);
  // Paired slots lose the receiver's refresh and get the receiver's tx_set_pc_index (TxSetPc) as
  // their set_pc_index.
  EXPECT_EQ(logical[2].operations.refresh, nullptr);
  EXPECT_EQ(logical[2].operations.set_pc_index, TxSetPc);
  // Each paired slot has its own buffers, distinct from the receiver's and from each other's.
  EXPECT_NE(logical[1].buffer_a, logical[2].buffer_a);
  EXPECT_NE(logical[1].buffer_b, nullptr);
  // The receiver's own export points at all three of its buffers.
  const PX_ITEM_DEF exported = receiver.Export();
  EXPECT_EQ(exported.buffer_a, receiver.work_a());
  EXPECT_EQ(exported.buffer_b, receiver.work_b());
  EXPECT_NE(exported.buffer_a, exported.buffer_b);
  EXPECT_NE(exported.gaming_data, nullptr);
  EXPECT_EQ(exported.gaming_data, receiver.gaming());
}

// For each table the test checks the row count and a non-null last row shorter than 32 UTF-16
// units. It also checks that row's text where the case gives one, and null for index rows and for
// -1, the first indexes past each end.
TEST(NameTableTest, RowsAndBounds) {
  struct Case {
    devices::NameTable table;
    int rows;
    int row;
    const char* text;
  } cases[] = {
      {devices::NameTable::kReport7Models, 26, 0, ""},
      {devices::NameTable::kReport7Sensors, 7, 6, "A7532"},
      {devices::NameTable::kGamingSensors, 21, 20, "PMW3335"},
      {devices::NameTable::kGamingModels, 36, 35, nullptr},
      {devices::NameTable::kG4Sensors, 15, 14, "Paw3360"},
      {devices::NameTable::kG4Models, 17, 16, nullptr},
      {devices::NameTable::kPar2801Models, 40, 39, nullptr},
      {devices::NameTable::kPar2801Sensors, 7, 6, "ICM-20608/MPU-6500"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(devices::NameTableRows(c.table), c.rows);
    ASSERT_NE(devices::NameOf(c.table, c.row), nullptr);
    EXPECT_LT(std::u16string(devices::NameOf(c.table, c.row)).size(), 32u);
    if (c.text != nullptr) {
      EXPECT_EQ(Narrow(devices::NameOf(c.table, c.row)), c.text);
    }
    EXPECT_EQ(devices::NameOf(c.table, c.rows), nullptr);
    EXPECT_EQ(devices::NameOf(c.table, -1), nullptr);
  }
  // CopyName fails for row 15 of the 15-row sensor table and must leave the destination untouched,
  // as the surviving 'x' sentinel shows. Row 0 then overwrites it with that row's text.
  PX_ITEM_DEF record = devices::EmptyRecord();
  record.name[0] = u'x';
  EXPECT_FALSE(devices::CopyName(devices::NameTable::kG4Sensors, 15, record.name));
  EXPECT_EQ(record.name[0], u'x');
  EXPECT_TRUE(devices::CopyName(devices::NameTable::kG4Sensors, 0, record.name));
  EXPECT_EQ(Narrow(std::u16string(reinterpret_cast<const char16_t*>(record.name))), "Pan3606");
}

}  // namespace
}  // namespace px::test
