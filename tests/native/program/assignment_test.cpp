/*
 * Tests three steps of assigning a function: turning captured keys into press and release lists,
 * composing a catalogue function into a record for one slot of a connected model, and deriving a
 * partner record for the other wheel slot when a scroll lands on one. Each test picks a function
 * from the shared catalogue by its index. Targets are built on the fixture model, which is
 * connected and has report numbers on both wheel pairs. ScrollPartner is always given the record
 * that ComposeAssignment has just made for the same target. The last two tests check the ring's
 * custom-key item, built from the same captured keys.
 */
#include <gtest/gtest.h>

#include <vector>

#include "program/assignment.h"
#include "program_fixture.h"

namespace px::program {
namespace {

using test::Catalogue;
using test::Item;
using test::Model;

// Copies the first `count` bytes of a 256-byte list so they can be compared with an expected
// vector; the expected vectors carry their 0 terminator, so the comparison also proves where each
// list ends.
std::vector<uint8_t> Bytes(const uint8_t (&list)[256], size_t count) { return {list, list + count}; }

struct KeysCase {
  CapturedKeys keys;
  std::vector<uint8_t> press;
  std::vector<uint8_t> release;
};

TEST(ProgramCustomKey, PressAndReleaseListsFromTheCapturedKeys) {
  // The key codes are the usual Windows virtual keys, with 0x11 Ctrl, 0x10 Shift, 0x12 Alt and
  // 0x5B Win. Press lists start with 1, then the modifiers in that fixed order, then the key;
  // release lists start with 0, then the key, then the modifiers. A zero key adds no byte, as in
  // the Alt-only case.
  const KeysCase cases[] = {
      {{0x74, 0x01 | 0x20, u"Ctrl + Shift + F5"}, {1, 0x11, 0x10, 0x74, 0}, {0, 0x74, 0x11, 0x10, 0}},
      {{0, 0x40, u"Alt"}, {1, 0x12, 0}, {0, 0x12, 0}},
      {{0x41, 0xFF, u"Ctrl + Shift + Alt + Win + A"}, {1, 0x11, 0x10, 0x12, 0x5B, 0x41, 0},
       {0, 0x41, 0x11, 0x10, 0x12, 0x5B, 0}},
      {{0x2C, 0, u"Print Screen"}, {1, 0x2C, 0}, {0, 0x2C, 0}},
  };
  for (const KeysCase& c : cases) {
    PX_FUNCTION_DEF function{};
    function.press[10] = 0x99;  // leftovers of the catalogue's definition go
    CustomKeyFunction(c.keys, &function);
    EXPECT_EQ(function.type, 2);
    EXPECT_EQ(Bytes(function.press, c.press.size()), c.press);
    EXPECT_EQ(Bytes(function.release, c.release.size()), c.release);
    // The byte set before the call is gone, so the whole press array is rewritten and not just the
    // bytes the new list needs.
    EXPECT_EQ(function.press[10], 0);
  }
}

// Wheel slot 12 pairs with report numbers 250 and 251, and slot 13 with 252 and 253; the scroll
// cases below depend on this pairing.
class ProgramAssignment : public ::testing::Test {
 protected:
  void SetUp() override {
    model = Model(17, 4);
    model.connected = 1;
    model.button_slots = 0x301E;
    model.hid_num[0].down = 250;
    model.hid_num[0].up = 251;
    model.hid_num[1].down = 252;
    model.hid_num[1].up = 253;
  }
  // The second value is fixed at 2, so a record's trigger_id is 2 * 16 + slot; for example, slot 3
  // gives 35.
  SlotTarget Target(int slot) { return {&model, 2, slot}; }

  config::FunctionCatalogue catalogue = Catalogue();
  config::MODEL_DEF model;
  int captures = 0;
};

TEST_F(ProgramAssignment, CustomKeyTakesTheCapturedCombinationAndItsText) {
  // Counts its runs, so the test can show the capture happens exactly once per composition.
  const KeyCaptureRun capture = [this]() -> std::optional<CapturedKeys> {
    ++captures;
    return CapturedKeys{0x74, 0x01 | 0x02, u"Ctrl + Shift + F5"};
  };
  const auto record = ComposeAssignment(catalogue.AllFunctionList[1], catalogue, Target(3), capture);
  ASSERT_TRUE(record);
  EXPECT_EQ(captures, 1);
  EXPECT_EQ(config::FieldText(record->name), u"Ctrl + Shift + F5");
  EXPECT_EQ(record->trigger.function.type, 2);
  EXPECT_EQ(Bytes(record->trigger.function.press, 5), (std::vector<uint8_t>{1, 0x11, 0x10, 0x74, 0}));
  EXPECT_EQ(Bytes(record->trigger.function.release, 5), (std::vector<uint8_t>{0, 0x74, 0x11, 0x10, 0}));
  // The modifier mask 0x01 | 0x02 here gives the same Ctrl then Shift lists as 0x01 | 0x20 in the
  // test above.
  EXPECT_EQ(record->trigger.hid_button, 8u);
  EXPECT_EQ(record->trigger.trigger_id, 2 * 16 + 3);
}

TEST_F(ProgramAssignment, CancelledOrEmptyCaptureAssignsNothing) {
  const KeyCaptureRun cancelled = [] { return std::optional<CapturedKeys>(); };
  // A capture that returns keys with no key and no text is treated like a cancelled one.
  const KeyCaptureRun nothing = [] { return std::optional<CapturedKeys>(CapturedKeys{}); };
  EXPECT_FALSE(ComposeAssignment(catalogue.AllFunctionList[1], catalogue, Target(3), cancelled));
  EXPECT_FALSE(ComposeAssignment(catalogue.AllFunctionList[1], catalogue, Target(3), nothing));
}

TEST_F(ProgramAssignment, NothingWithoutACatalogueAConnectedModelOrADefinition) {
  const config::QxItemListDB copy = catalogue.AllFunctionList[4];
  // The control case: the copy function on a connected model yields a record with no capture at
  // all, so each failure below comes from the one input changed before it.
  EXPECT_TRUE(ComposeAssignment(copy, catalogue, Target(2), {}));
  EXPECT_FALSE(ComposeAssignment(copy, catalogue, SlotTarget{nullptr, -1, 2}, {}));
  // Type 99 has no definition in the catalogue.
  EXPECT_FALSE(ComposeAssignment(Item(u"Broken", 99), catalogue, Target(2), {}));
  model.connected = 0;
  EXPECT_FALSE(ComposeAssignment(copy, catalogue, Target(2), {}));
  // Reconnecting first keeps the empty catalogue as the only cause of the last failure.
  model.connected = 1;
  catalogue.AllFunctionList.clear();
  EXPECT_FALSE(ComposeAssignment(copy, catalogue, Target(2), {}));
}

TEST_F(ProgramAssignment, ScrollOnAWheelSlotBringsTheOppositeScrollToItsPartner) {
  struct Case {
    int slot;
    int picked;  // in AllFunctionList
    int partner_slot;
    uint8_t partner_number;
    const char16_t* partner_name;
  };
  // The partner's name and report number come from the opposite scroll direction, on the other
  // wheel slot. Traced: scroll up on slot 12 gives slot 13, number 252 (hid_num[1].down) and
  // trigger_id 45, while scroll up on slot 13 gives slot 12, number 250 (hid_num[0].down) and
  // trigger_id 44.
  const Case cases[] = {
      {12, 2, 13, 252, u"Scroll down"},  // scroll up on the 250 slot
      {12, 3, 13, 252, u"Scroll up"},
      {13, 3, 12, 250, u"Scroll up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const config::QxItemListDB item = catalogue.AllFunctionList[c.picked];
    const auto record = ComposeAssignment(item, catalogue, Target(c.slot), {});
    ASSERT_TRUE(record);
    const auto partner = ScrollPartner(*record, item, catalogue, Target(c.slot));
    ASSERT_TRUE(partner);
    EXPECT_EQ(partner->trigger.trigger_id, 2 * 16 + c.partner_slot);
    // The partner uses one number for both down and up, namely the down number of its slot.
    EXPECT_EQ(partner->trigger.hid_num_down, c.partner_number);
    EXPECT_EQ(partner->trigger.hid_num_up, c.partner_number);
    EXPECT_EQ(config::FieldText(partner->name), c.partner_name);
    EXPECT_EQ(partner->trigger.function.type, 6);
  }
}

TEST_F(ProgramAssignment, NoScrollPartnerOutsideTheWheelSlots) {
  const config::QxItemListDB scroll = catalogue.AllFunctionList[2];
  // A button slot, a non-scroll function, a tilt model, and wheel numbers without a
  // partner slot: nothing is bound beyond the one assignment.
  auto record = ComposeAssignment(scroll, catalogue, Target(3), {});
  ASSERT_TRUE(record);
  EXPECT_FALSE(ScrollPartner(*record, scroll, catalogue, Target(3)));

  record = ComposeAssignment(catalogue.AllFunctionList[4], catalogue, Target(12), {});
  ASSERT_TRUE(record);
  EXPECT_FALSE(ScrollPartner(*record, catalogue.AllFunctionList[4], catalogue, Target(12)));

  model.hid_num[0].down = 252;  // both wheel slots send 252: no slot for 250
  record = ComposeAssignment(scroll, catalogue, Target(12), {});
  ASSERT_TRUE(record);
  // With no slot sending 250, no partner exists from either wheel slot.
  EXPECT_FALSE(ScrollPartner(*record, scroll, catalogue, Target(13)));
  EXPECT_FALSE(ScrollPartner(*record, scroll, catalogue, Target(12)));

  model.hid_num[0].down = 250;
  // Restoring 250 makes tilt the only reason no partner is made.
  model.tilt = 1;
  record = ComposeAssignment(scroll, catalogue, Target(12), {});
  ASSERT_TRUE(record);
  EXPECT_FALSE(ScrollPartner(*record, scroll, catalogue, Target(12)));
}

}  // namespace
}  // namespace px::program

#include "program/ring_custom_key.h"

namespace px::program {
namespace {

// Defaults no_hit to 1, so the result's 0 shows the custom-key item is made reactive.
PX_MENU_BUTTON_DATA RingItem(const char16_t* name, uint8_t type, uint32_t no_hit = 1) {
  PX_MENU_BUTTON_DATA item{};
  config::CopyToField(name, item.name);
  item.define.type = type;
  item.no_hit = no_hit;
  return item;
}

TEST(ProgramRingCustomKey, CatalogueCustomKeyItemTakesTheCapturedCombination) {
  const std::vector<PX_MENU_BUTTON_DATA> items = {RingItem(u"Copy", 21), RingItem(u"Custom key", 254)};
  // The item of type 254 is the one rebuilt; the Copy item beside it is left out.
  const auto item = RingCustomKeyItem(items, CapturedKeys{0x74, 0x01, u"Ctrl + F5"});
  ASSERT_TRUE(item);
  EXPECT_EQ(config::FieldText(item->name), u"Ctrl + F5");
  EXPECT_EQ(item->no_hit, 0u);
  EXPECT_EQ(item->define.type, 2);
  // The same press layout as the slot function: 1, Ctrl, F5 and then the terminator.
  EXPECT_EQ(Bytes(item->define.press, 4), (std::vector<uint8_t>{1, 0x11, 0x74, 0}));
  EXPECT_EQ(Bytes(item->define.release, 4), (std::vector<uint8_t>{0, 0x74, 0x11, 0}));
}

TEST(ProgramRingCustomKey, NothingWithoutACaptureOrACustomKeyItem) {
  const std::vector<PX_MENU_BUTTON_DATA> items = {RingItem(u"Custom key", 254)};
  EXPECT_FALSE(RingCustomKeyItem(items, std::nullopt));
  EXPECT_FALSE(RingCustomKeyItem(items, CapturedKeys{}));
  // Without an item of type 254 in the list, even a valid capture yields nothing.
  EXPECT_FALSE(RingCustomKeyItem({RingItem(u"Copy", 21)}, CapturedKeys{0x41, 0, u"A"}));
}

}  // namespace
}  // namespace px::program
