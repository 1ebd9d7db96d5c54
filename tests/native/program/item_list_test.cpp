/*
 * Tests the item list's pure logic: filtering and renumbering items, sizing and placing the list
 * inside the work area, finding the item under the pointer, pairing a press with a release, and
 * animating scroll and fade in fixed steps. The metrics from ListMetrics::ForScale feed placement,
 * hit testing and scrolling alike, and SmoothScroll reads the heights of the shown items to size
 * each step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "program/item_list_model.h"
#include "program_fixture.h"

namespace px::program {
namespace {

using test::Item;

// Builds count items of one kind, with define indexes 0 to count - 1.
std::vector<config::QxItemListDB> Items(int count, int kind = config::kItemFunction) {
  std::vector<config::QxItemListDB> items;
  for (int i = 0; i < count; ++i) items.push_back(Item(u"item", i, 0, kind));
  return items;
}

TEST(ProgramItemList, FilterByLevelMaskAndExcludedType) {
  const std::vector<config::QxItemListDB> source = {
      Item(u"a", 0, 0, 0, 0, 1),     Item(u"b", 1, 0, 0, 1 << 3, 2), Item(u"c", 2, 1, 0, 0, 3),
      Item(u"d", 3, 0, 0, 1 << 2, 6), Item(u"e", 4, 0, 0, 0, 6),
  };
  struct Case {
    ItemFilter filter;
    std::vector<int> defines;
  };
  // Level 0 hides c, which is level 1; mask 1 << 3 also hides b, whose mask has bit 3, but not d,
  // which has only bit 2; an excluded value of 6 hides d and e, whose last argument is 6; a level
  // with no items yields an empty list.
  const Case cases[] = {
      {{0, 0, 0}, {0, 1, 3, 4}},
      {{0, 0, 1 << 3}, {0, 3, 4}},
      {{0, 6, 1 << 3}, {0}},
      {{1, 0, 0}, {2}},
      {{2, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<config::QxItemListDB> shown = ShownItems(source, c.filter);
    std::vector<int> defines;
    for (size_t i = 0; i < shown.size(); ++i) {
      defines.push_back(shown[i].defineIndex);
      // Shown items are renumbered 0, 1, 2 and so on in order, whatever their source positions.
      EXPECT_EQ(shown[i].position, static_cast<int>(i));
    }
    EXPECT_EQ(defines, c.defines);
  }
}

TEST(ProgramItemList, GeometryKeepsTheListInsideTheWorkArea) {
  const ListMetrics metrics = ListMetrics::ForScale(0.5, 0);  // items 48, separators 12, margin 12, width 300
  const os::Rect work{0, 0, 1280, 800};
  std::vector<config::QxItemListDB> items = Items(4);
  items[1].kind = config::kItemLine;
  struct Case {
    std::vector<config::QxItemListDB> shown;
    os::Point at;
    os::Rect frame;
    size_t visible;
  };
  // The requested point becomes the top left unless the list would pass the work area. At x 1100
  // the right edge 1400 passes 1280 by 120, giving 980. At y 700 the bottom 868 passes 800 by 68,
  // giving 632. Twenty items need 972 px, so the list is cut to 16 whole items (780 px) and pushed
  // up to top 20.
  const Case cases[] = {
      {items, {100, 100}, {100, 100, 400, 268}, 4},        // 12 + 48 + 12 + 48 + 48
      {items, {1100, 100}, {980, 100, 1280, 268}, 4},      // moved left by the overflow
      {items, {100, 700}, {100, 632, 400, 800}, 4},        // moved up
      {Items(20), {100, 300}, {100, 20, 400, 800}, 16},    // cut to whole items: 12 + 16 x 48
      {{}, {100, 100}, {100, 100, 400, 160}, 0},           // room for "No item"
  };
  for (const Case& c : cases) {
    const ListFrame placed = PlaceList(c.shown, metrics, c.at, work);
    SCOPED_TRACE(c.shown.size());
    EXPECT_EQ(placed.frame.left, c.frame.left);
    EXPECT_EQ(placed.frame.top, c.frame.top);
    EXPECT_EQ(placed.frame.right, c.frame.right);
    EXPECT_EQ(placed.frame.bottom, c.frame.bottom);
    EXPECT_EQ(placed.visible_items, c.visible);
  }
}

TEST(ProgramItemList, ItemUnderThePointerFromTheFirstVisible) {
  const ListMetrics metrics = ListMetrics::ForScale(0.5, 0);
  std::vector<config::QxItemListDB> items = Items(4);
  items[1].kind = config::kItemLine;
  // Below the top margin of 12, item 0 covers 12 to 59, the separator at 60 to 71 still counts as
  // item 1, item 2 covers 72 to 119 and item 3 covers 120 to 167; anything above 12 or from 168 on
  // hits nothing.
  const std::pair<int, int> cases[] = {{5, -1}, {12, 0}, {59, 0}, {60, 1}, {72, 2}, {167, 3}, {168, -1}};
  for (const auto& [y, index] : cases) EXPECT_EQ(ItemAt(items, metrics, 0, y), index) << y;
  // Indexes stay absolute: with item 2 as the first visible, the row just below the margin is item
  // 2.
  EXPECT_EQ(ItemAt(items, metrics, 2, 12), 2);
}

TEST(ProgramItemList, PickNeedsPressAndReleaseOnTheSameItem) {
  constexpr int kNoPress = -2;  // the release comes without a press in the list
  struct Case {
    int pressed;
    int released;
    int picked;
  };
  const Case cases[] = {
      {3, 3, 3},
      {kNoPress, 3, -1},  // the press that opened the list came on the mark
      {2, 3, -1},
      {-1, -1, -1},       // pressed and released in the margin
      {0, -1, -1},
  };
  for (const Case& c : cases) {
    // Release gives the pressed index only when it equals the released one and is not -1;
    // otherwise it gives -1.
    ItemClick click;
    if (c.pressed != kNoPress) click.Press(c.pressed);
    EXPECT_EQ(click.Release(c.released), c.picked) << c.pressed << " " << c.released;
  }
  ItemClick click;
  click.Press(4);
  EXPECT_EQ(click.Release(4), 4);
  EXPECT_EQ(click.Release(4), -1) << "one press serves one release";
  click.Press(4);
  click.Reset();
  EXPECT_EQ(click.Release(4), -1) << "a list shown again forgets the press";
}

TEST(ProgramItemList, SmoothScrollMovesOneItemAndEndsExactlyAtZero) {
  const ListMetrics metrics = ListMetrics::ForScale(0.5, 0);
  const std::vector<config::QxItemListDB> items = Items(6);
  SmoothScroll scroll;
  // Wheel moves the target by whole items, clamped between 0 and the item count less the visible
  // count, here 6 - 4 = 2.
  scroll.Wheel(-1, items.size(), 4);  // already at the top
  EXPECT_EQ(scroll.target(), 0u);
  scroll.Wheel(+1, items.size(), 4);
  scroll.Wheel(+1, items.size(), 4);
  scroll.Wheel(+1, items.size(), 4);  // the last item is in view after two
  EXPECT_EQ(scroll.target(), 2u);

  std::vector<int> offsets;
  while (scroll.Step(items, metrics)) offsets.push_back(scroll.offset());
  EXPECT_EQ(scroll.first(), 2u);
  EXPECT_EQ(scroll.offset(), 0);
  // One item (48 px) down, then the second, whose offset shrinks by 4, then 2 under 6.
  ASSERT_GE(offsets.size(), 3u);
  EXPECT_EQ(offsets[0], 48);
  EXPECT_EQ(offsets[1], 48);
  EXPECT_EQ(offsets[2], 44);
  for (int offset : offsets) EXPECT_GE(offset, 0);

  scroll.Wheel(-1, items.size(), 4);
  offsets.clear();
  while (scroll.Step(items, metrics)) offsets.push_back(scroll.offset());
  EXPECT_EQ(scroll.first(), 1u);
  EXPECT_EQ(offsets.front(), -48);
  EXPECT_EQ(offsets.back(), 0);
  for (int offset : offsets) EXPECT_LE(offset, 0);
}

TEST(ProgramItemList, SmoothScrollNeverOvershootsAnOddOffset) {
  // Offsets that are not multiples of the step still end at 0, never past it.
  const ListMetrics metrics = ListMetrics::ForScale(1.01, 0);
  ASSERT_EQ(metrics.item_height, 96);
  std::vector<config::QxItemListDB> items = Items(3);
  items[0].kind = config::kItemLine;  // 24 px: 24 -> 20 -> ... -> 4 -> 2 -> 0
  SmoothScroll scroll;
  scroll.Wheel(+1, items.size(), 1);
  std::vector<int> offsets;
  while (scroll.Step(items, metrics)) offsets.push_back(scroll.offset());
  EXPECT_EQ(offsets, (std::vector<int>{24, 20, 16, 12, 8, 4, 2, 0}));

  const ListMetrics odd = ListMetrics::ForScale(0.3, 0);  // separators of 7 px
  ASSERT_EQ(odd.separator_height, 7);
  scroll.Reset();
  scroll.Wheel(+1, items.size(), 1);
  offsets.clear();
  while (scroll.Step(items, odd)) offsets.push_back(scroll.offset());
  // The step is 4 while the offset is at least 6 and 2 below that, clamped at 0: 7 - 4 = 3, 3 - 2
  // = 1, and 1 goes straight to 0.
  EXPECT_EQ(offsets, (std::vector<int>{7, 3, 1, 0}));
}

TEST(ProgramItemList, FadeInReachesFullOpacityInThreeSteps) {
  // Alpha rises by 90 per step from 0 and is clamped at 255, so the third step ends the fade;
  // Start(true) jumps straight to full opacity.
  FadeIn fade;
  fade.Start(false);
  std::vector<int> alphas;
  do alphas.push_back(fade.alpha());
  while (fade.Step());
  alphas.push_back(fade.alpha());
  EXPECT_EQ(alphas, (std::vector<int>{0, 90, 180, 255}));
  fade.Start(true);
  EXPECT_EQ(fade.alpha(), 255);
}

}  // namespace
}  // namespace px::program
