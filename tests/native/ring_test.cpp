// The ring menu's data through the exports: the default ring, choices and their copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pxlib.h"
#include "ring/ring_menu.h"

namespace px::test {
namespace {

// Only the first name unit, the default ring position, the type and press[1] are set. press[1]
// holds the same letter as the name, so a copied choice can later be matched to the item it came
// from.
PX_MENU_BUTTON_DATA Item(char16_t letter, int default_ring, uint8_t type = 2) {
  PX_MENU_BUTTON_DATA item{};
  item.name[0] = letter;
  item.default_ring = default_ring;
  item.define.type = type;
  item.define.press[1] = static_cast<uint8_t>(letter);
  return item;
}

// Each of the kSlots slots becomes one character: the first unit of its name, or '.' when that
// unit is zero. For example, items a at position 3, b at 1 and c at 2 give "bca.......".
std::u16string Slots() {
  std::u16string names;
  for (int slot = 0; slot < ring::kSlots; ++slot) {
    const char16_t name = ring::Ring().Slot(slot).name[0];
    names.push_back(name == 0 ? u'.' : name);
  }
  return names;
}

class RingMenuTest : public ::testing::Test {
 protected:
  // ring::Ring() is one shared object. Resetting it on both sides keeps items, choices, the lock
  // and the custom-key position from leaking into the next test.
  void SetUp() override { ring::Ring().Reset(); }
  void TearDown() override { ring::Ring().Reset(); }

  std::vector<PX_MENU_SLOT_CHOICE> Choices() {
    std::vector<PX_MENU_SLOT_CHOICE> choices(ring::kSlots);
    // The buffer holds kSlots records, and the vector is then cut down to the count
    // PX_GetMenuItems returns.
    choices.resize(static_cast<size_t>(PX_GetMenuItems(choices.data(), ring::kSlots)));
    return choices;
  }
};

TEST_F(RingMenuTest, TheDefaultRingFollowsThePositions) {
  struct Case {
    const char* what;
    std::vector<PX_MENU_BUTTON_DATA> items;
    std::u16string slots;
  };
  // Position n lands in slot n-1, and positions 0 or below stay off the ring. In the fourth case
  // 'k' asks for position 1, which 'j' already holds, and is dropped. In the last case 'b' asks
  // for 12 and no slot takes it, so slot 0 stays empty.
  const Case cases[] = {
      {"positions 3, 1, 2", {Item('a', 3), Item('b', 1), Item('c', 2)}, u"bca......."},
      {"items without a position stay off the ring", {Item('a', 0), Item('b', -1), Item('c', 2)}, u".c........"},
      {"only the first ten positioned items",
       {Item('a', 1), Item('b', 2), Item('c', 3), Item('d', 4), Item('e', 5), Item('f', 6), Item('g', 7),
        Item('h', 8), Item('i', 9), Item('j', 10), Item('k', 11)},
       u"abcdefghij"},
      {"the eleventh positive item is ignored, the first ten kept",
       {Item('a', 2), Item('b', 3), Item('c', 4), Item('d', 5), Item('e', 6), Item('f', 7), Item('g', 8),
        Item('h', 9), Item('i', 10), Item('j', 1), Item('k', 1)},
       u"jabcdefghi"},
      {"more than nine outer items: the lowest nine",
       {Item('b', 12), Item('c', 2), Item('d', 3), Item('e', 4), Item('f', 5), Item('g', 6), Item('h', 7),
        Item('i', 8), Item('j', 9), Item('a', 10)},
       u".cdefghija"},
  };
  for (const Case& c : cases) {
    PX_SetMenuItems(c.items.data(), static_cast<int>(c.items.size()));
    EXPECT_EQ(Slots(), c.slots) << c.what;
    // Every item stays in the item list whether or not it reaches a slot.
    EXPECT_EQ(ring::Ring().Items().size(), c.items.size()) << c.what;
  }
}

TEST_F(RingMenuTest, ChoicesRecordTheItemsOwnPosition) {
  const std::vector<PX_MENU_BUTTON_DATA> items = {Item('a', 1), Item('b', 0), Item('k', 0, ring::kTypeCustomKey),
                                                  Item('c', 0)};
  PX_SetMenuItems(items.data(), static_cast<int>(items.size()));
  // 'k' is the only item of kTypeCustomKey and sits at list index 2, which is the position
  // reported.
  EXPECT_EQ(ring::Ring().CustomKeyPosition(), 2u);
  PX_MENU_BUTTON_DATA listed = items[3];
  // This copy of items[3] is recorded as choice index 3. The 'z' item matches no listed item and
  // is recorded under the custom-key index 2, keeping its own press. Slots 10 and -1 and the null
  // item leave no choice, so only two remain.
  PX_SetMenuItem(4, &listed);
  PX_MENU_BUTTON_DATA captured = Item('z', 0);  // a key combination no item has
  PX_SetMenuItem(6, &captured);
  PX_MENU_BUTTON_DATA outside = items[1];
  PX_SetMenuItem(10, &outside);
  PX_SetMenuItem(-1, &outside);
  PX_SetMenuItem(1, nullptr);

  const auto choices = Choices();
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].slot, 4);
  EXPECT_EQ(choices[0].choice.index, 3u);
  EXPECT_EQ(choices[1].slot, 6);
  EXPECT_EQ(choices[1].choice.index, 2u);
  EXPECT_EQ(choices[1].choice.define.press[1], 'z');
  EXPECT_EQ(ring::Ring().Slot(4).name[0], u'c');
  EXPECT_EQ(Slots(), u"a...c.z...");

  // The return value is always the full count of 2, even when the buffer is null or holds only one
  // record. A one-record buffer gets the first choice, slot 4.
  EXPECT_EQ(PX_GetMenuItems(nullptr, 0), 2);
  PX_MENU_SLOT_CHOICE one{};
  EXPECT_EQ(PX_GetMenuItems(&one, 1), 2);
  EXPECT_EQ(one.slot, 4);

  // Loading the item list again drops every recorded choice.
  PX_SetMenuItems(items.data(), static_cast<int>(items.size()));
  EXPECT_EQ(PX_GetMenuItems(nullptr, 0), 0);
}

TEST_F(RingMenuTest, LockAndCallbackAreStored) {
  PX_LockMenu(1);
  EXPECT_TRUE(ring::Ring().Locked());
  PX_LockMenu(0);
  EXPECT_FALSE(ring::Ring().Locked());
  // A lambda without captures converts to the PX_MENU_CALLBACK function pointer. The callback is
  // cleared at the end so no later test inherits it.
  auto callback = [](int, PX_MENU_BUTTON_DATA*, int) {};
  EXPECT_EQ(PX_SetMenuCallback(callback), 0);
  EXPECT_EQ(ring::MenuCallback(), static_cast<PX_MENU_CALLBACK>(callback));
  PX_SetMenuCallback(nullptr);
}

// The host copies the choices while another thread changes them: every copy is whole.
TEST_F(RingMenuTest, CopiesAreConsistentWhileTheRingChanges) {
  std::vector<PX_MENU_BUTTON_DATA> items;
  for (int i = 0; i < 10; ++i) items.push_back(Item(static_cast<char16_t>('a' + i), 0));
  PX_SetMenuItems(items.data(), static_cast<int>(items.size()));
  // The picker thread rewrites slot round % 10 with item round % 10 for 2000 rounds. Meanwhile the
  // main thread copies the choices and requires each press[1] to equal 'a' + index, which a choice
  // made from two different writes would fail.
  std::thread picker([&] {
    for (int round = 0; round < 2000; ++round) {
      PX_MENU_BUTTON_DATA item = items[static_cast<size_t>(round % 10)];
      PX_SetMenuItem(round % 10, &item);
    }
  });
  for (int round = 0; round < 2000; ++round) {
    for (const PX_MENU_SLOT_CHOICE& choice : Choices()) {
      ASSERT_EQ(choice.choice.define.press[1], 'a' + choice.choice.index);
    }
  }
  picker.join();
}

}  // namespace
}  // namespace px::test
