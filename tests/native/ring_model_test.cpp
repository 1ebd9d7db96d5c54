// The ring's geometry and its window state without a window: hit tests in both
// layouts, placement on monitors, name labels, variants, steps and click rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ring/ring_geometry.h"
#include "ring/ring_model.h"

namespace px::test {
namespace {

using ring::Click;
using ring::Layout;
using ring::RingModel;

// kEpsilon nudges distances and angles just across a boundary on either side.
constexpr double kPi = 3.14159265358979323846;
constexpr double kEpsilon = 1e-6;

// S = 300: the centre radius m is 20, the centre disc of the sector layout 2 m = 40 and
// the reach 20 m = 400.
constexpr int kSize = 300;

// A point relative to the ring centre. With y pointing down, 270 degrees is straight up.
struct Polar {
  double degrees;  // screen degrees, y down
  double distance;
};

// HitAt converts the polar point to an x,y offset from the centre. With the defaults (scale 1,
// show mode 1, not animating) the ring counts as open.
int HitAt(Polar at, Layout layout, double scale = 1, int show_mode = 1, bool animating = false) {
  ring::HitState state;
  state.size = kSize;
  state.scale = scale;
  state.animating = animating;
  state.show_mode = show_mode;
  state.layout = layout;
  const double radians = at.degrees * kPi / 180;
  return ring::RingHitTest(state, at.distance * std::cos(radians), at.distance * std::sin(radians));
}

TEST(RingGeometryTest, HitTestsInBothLayouts) {
  struct Case {
    const char* what;
    Polar at;
    int sectors;
    int circles;
  };
  // Sectors are 40 degrees wide, and slot k starts at 250 + 40 (k - 1) degrees, so slot 6 starts
  // at 250 + 200 - 360 = 90. Slot circles sit 108 out, so slot 6's centre is at 110 degrees. At
  // 252 degrees, slot 1's centre is 2 x 108 x sin 9° ≈ 33.8 away, which is beyond its radius of
  // 30.
  const Case cases[] = {
      {"250 degrees starts slot 1's sector", {250, 60}, 1, 0},
      {"just before 250 degrees is slot 9's sector", {249.999, 60}, 9, 0},
      {"290 degrees starts slot 2's sector", {290, 60}, 2, 0},
      {"straight up", {270, 60}, 1, 0},
      {"inside the sector layout's centre disc", {270, 40 - kEpsilon}, 10, 0},
      {"just outside the sector layout's centre disc", {270, 40 + kEpsilon}, 1, 0},
      {"inside the centre slot", {100, 20 - kEpsilon}, 10, 10},
      {"just outside the centre slot", {100, 20 + kEpsilon}, 10, 0},
      {"slot 1's centre", {270, 108}, 1, 1},
      {"slot 2's centre", {310, 108}, 2, 2},
      {"slot 6's centre", {110, 108}, 6, 6},
      {"slot 1's sector beside its circle", {252, 108}, 1, 0},
      {"just within the reach", {90, 400 - kEpsilon}, 6, 0},
      {"just beyond the reach", {90, 400 + kEpsilon}, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitAt(c.at, Layout::kSectors), c.sectors) << c.what;
    EXPECT_EQ(HitAt(c.at, Layout::kCircles), c.circles) << c.what;
  }
}

TEST(RingGeometryTest, NothingIsHitUnlessTheRingStandsOpenAnimated) {
  struct Case {
    const char* what;
    double scale;
    int show_mode;
    bool animating;
  };
  // Each case breaks exactly one of the conditions: scale below 1, animating, or show mode 0. Even
  // the centre, which an open ring reports as 10, gives 0.
  const Case cases[] = {
      {"scale 0.77 while opening", 0.77, 1, true},
      {"scale 0.77 alone", 0.77, 1, false},
      {"an animation at full scale", 1, 1, true},
      {"show mode 0", 1, 0, false},
  };
  for (const Case& c : cases) {
    for (Layout layout : {Layout::kSectors, Layout::kCircles}) {
      EXPECT_EQ(HitAt({270, 108}, layout, c.scale, c.show_mode, c.animating), 0) << c.what;
      EXPECT_EQ(HitAt({0, 0}, layout, c.scale, c.show_mode, c.animating), 0) << c.what;
    }
  }
  // The same point with every condition met hits slot 1, so the zeros above come from the state,
  // not the point.
  EXPECT_EQ(HitAt({270, 108}, Layout::kSectors, 1, 1, false), 1);
}

// Angles a hair either side of the boundary between slot 9 and slot 1: the sector
// number stays within 1 to 9, however the sums round.
TEST(RingGeometryTest, SectorsWrapAroundTheirStart) {
  // Roughly two thousand angles within 1e-9 of the boundary are tried at three distances. ASSERT
  // stops at the first bad slot.
  for (double offset = -1e-9; offset <= 1e-9; offset += 1e-12) {
    for (double distance : {45.0, 60.0, 399.0}) {
      const int hit = HitAt({250 + offset, distance}, Layout::kSectors);
      ASSERT_TRUE(hit == 1 || hit == 9) << offset << " " << distance << " gave " << hit;
    }
  }
  // Exactly on the x axis, below and above it.
  ring::HitState state;
  state.size = kSize;
  // 0 degrees lies in slot 3 (330 to 10) and 180 degrees in slot 8 (170 to 210). The -0.0 cases
  // require a negative zero y to land in the same slot.
  EXPECT_EQ(ring::RingHitTest(state, 100, 0), 3);
  EXPECT_EQ(ring::RingHitTest(state, 100, -0.0), 3);
  EXPECT_EQ(ring::RingHitTest(state, -100, 0), 8);
  EXPECT_EQ(ring::RingHitTest(state, -100, -0.0), 8);
}

TEST(RingGeometryTest, SlotsLieClockwiseFromTheTop) {
  // For S = 300, a slot circle has radius 30 and sits 108 out (0.36 S); the centre slot has radius
  // 20.
  const ring::Circle top = ring::SlotCircle(1, kSize);
  EXPECT_NEAR(top.x, 0, 1e-9);
  EXPECT_NEAR(top.y, -108, 1e-9);
  EXPECT_DOUBLE_EQ(top.radius, 30);
  const ring::Circle third = ring::SlotCircle(3, kSize);  // -10 degrees: right, a little up
  EXPECT_GT(third.x, 100);
  EXPECT_LT(third.y, 0);
  EXPECT_DOUBLE_EQ(ring::SlotCircle(0, kSize).radius, 20);
  // 320 is a sixth of 1920 and 384 a fifth.
  EXPECT_EQ(ring::RingSize(1920, true), 320);
  EXPECT_EQ(ring::RingSize(1920, false), 384);
}

TEST(RingGeometryTest, TheRingStaysOnTheMonitorUnderTheCursor) {
  // S = 320 keeps a circle of 192 pixels on the monitor.
  const os::Rect primary{0, 0, 1920, 1080};
  const os::Rect small{1920, 0, 2220, 300};  // too small for the circle both ways
  const os::Rect narrow{-300, 0, 0, 1080};   // too narrow only
  struct Case {
    const char* what;
    os::Rect monitor;
    os::Point cursor;
    os::Point centre;
  };
  const Case cases[] = {
      {"top-left corner", primary, {0, 0}, {192, 192}},
      {"top-right corner", primary, {1919, 0}, {1728, 192}},
      {"bottom-left corner", primary, {0, 1079}, {192, 888}},
      {"bottom-right corner", primary, {1919, 1079}, {1728, 888}},
      {"the middle", primary, {900, 500}, {900, 500}},
      {"a small monitor, its corner", small, {1920, 0}, {2070, 150}},
      {"a small monitor, its other corner", small, {2219, 299}, {2070, 150}},
      {"a narrow monitor, its top", narrow, {-299, 3}, {-150, 192}},
  };
  for (const Case& c : cases) {
    // The centre is clamped to 192 pixels from each edge, so 1920 - 192 = 1728 and 1080 - 192 =
    // 888. A monitor too small in one direction centres the ring in that direction: 1920 + 300 / 2
    // = 2070.
    const os::Point centre = ring::PlaceRing(c.monitor, c.cursor, 320);
    EXPECT_EQ(centre.x, c.centre.x) << c.what;
    EXPECT_EQ(centre.y, c.centre.y) << c.what;
  }
  const os::Rect area = ring::RingWindowArea(small);
  EXPECT_EQ(area.height(), 299);
  EXPECT_EQ(area.width(), 300);
}

TEST(RingGeometryTest, LabelsLieOutsideTheirSlots) {
  // S = 280: font 16, a name of 100 x 20 makes a 124 x 32 label, 136 pixels out.
  constexpr int kLabelRing = 280;
  EXPECT_FLOAT_EQ(ring::LabelFontSize(kLabelRing), 16);
  struct Case {
    int slot;
    float left;
    float top;
  };
  const Case cases[] = {
      {1, -62.0f, -168.0f},     // centred above
      {2, 87.42f, -136.18f},    // right, above
      {3, 133.93f, -55.62f},    // right, above
      {4, 117.78f, 68.0f},      // right, below
      {5, 46.51f, 127.8f},      // right, below
      {6, -170.51f, 127.8f},    // left, below
      {7, -241.78f, 68.0f},     // left, below
      {8, -257.93f, -55.62f},   // left, above
      {9, -211.42f, -136.18f},  // left, above
  };
  for (const Case& c : cases) {
    // Slot 1's label is centred: left = -124 / 2 = -62. Its bottom sits 136 above the centre, so
    // top = -136 - 32 = -168.
    const os::RectF label = ring::PlaceLabel(c.slot, kLabelRing, {100, 20});
    EXPECT_NEAR(label.x, c.left, 0.01) << "slot " << c.slot;
    EXPECT_NEAR(label.y, c.top, 0.01) << "slot " << c.slot;
    // Padding around the 100 x 20 name adds 24 to the width and 12 to the height.
    EXPECT_FLOAT_EQ(label.width, 124) << "slot " << c.slot;
    EXPECT_FLOAT_EQ(label.height, 32) << "slot " << c.slot;
  }
}

// The ring at (500, 400), S = 300.
class RingModelTest : public ::testing::Test {
 protected:
  static constexpr os::Point kCentre{500, 400};

  // Turns a slot number into the screen point at its circle's centre, rounded to whole pixels.
  // At(0) is the ring centre.
  static os::Point At(int slot) {
    const ring::Circle circle = ring::SlotCircle(slot, kSize);
    return {kCentre.x + static_cast<int>(std::lround(circle.x)), kCentre.y + static_cast<int>(std::lround(circle.y))};
  }

  // Runs posted steps until none is posted; the scales seen after each.
  std::vector<double> RunSteps() {
    std::vector<double> scales;
    // The cap of 20 ends the loop even if the model keeps posting steps; `last` keeps the final
    // step's effects.
    for (int i = 0; i < 20; ++i) {
      const ring::Effects effects = model.Step();
      scales.push_back(model.scale());
      last = effects;
      if (!effects.post_step) break;
    }
    return scales;
  }

  // Opens the ring animated (only such a ring is hit) and runs its opening.
  void Open() {
    model.Show(1, kSize, kCentre);
    RunSteps();
  }

  Click Press(os::Point point, uint64_t now, bool locked = false, bool no_hit = false) {
    // The no_hit callback gives the same answer for every slot, and the chosen slot is written to
    // `picked`.
    return model.LeftDown(point, now, locked, [no_hit](int) { return no_hit; }, &picked);
  }

  RingModel model;
  ring::Effects last;
  int picked = 0;
};

TEST_F(RingModelTest, VariantSequences) {
  struct Case {
    const char* what;
    std::vector<int> variants;
    Layout layout;
    bool pass_through;
    bool last_changed;
  };
  const Case cases[] = {
      {"1", {1}, Layout::kCircles, false, true},
      {"2", {1, 2}, Layout::kCircles, true, true},
      {"2 again", {1, 2, 2}, Layout::kCircles, true, false},
      {"2 then 1 turns pass-through off", {1, 2, 1}, Layout::kCircles, false, true},
      {"any variant above 1 is 2", {1, 7}, Layout::kCircles, true, true},
      {"0 after 2", {1, 2, 0}, Layout::kSectors, false, true},
      {"1 again", {1, 1}, Layout::kCircles, false, false},
  };
  for (const Case& c : cases) {
    RingModel fresh;
    bool changed = false;
    // Only the last call's return is kept. It is false when the variant leaves the state as it
    // was, as with 2 after 2 or 1 after 1.
    for (int variant : c.variants) changed = fresh.SelectVariant(variant);
    EXPECT_EQ(fresh.layout(), c.layout) << c.what;
    EXPECT_EQ(fresh.pass_through(), c.pass_through) << c.what;
    EXPECT_EQ(changed, c.last_changed) << c.what;
  }
}

TEST_F(RingModelTest, OpeningAndClosingStepByAQuarter) {
  ring::Effects shown = model.Show(1, kSize, kCentre);
  EXPECT_TRUE(shown.post_step);
  EXPECT_TRUE(shown.redraw);
  // Opening starts at 0.02 and grows by 0.25 per step. 0.77 + 0.25 would pass 1, so the last step
  // lands on 1.0.
  EXPECT_DOUBLE_EQ(model.scale(), 0.02);
  // A ring still animating is never hit.
  EXPECT_EQ(model.HitAt(At(1)), 0);
  const std::vector<double> opening = RunSteps();
  ASSERT_EQ(opening.size(), 4u);
  EXPECT_DOUBLE_EQ(opening[0], 0.27);
  EXPECT_DOUBLE_EQ(opening[1], 0.52);
  EXPECT_DOUBLE_EQ(opening[2], 0.77);
  EXPECT_DOUBLE_EQ(opening[3], 1.0);
  EXPECT_EQ(model.animation(), 0);
  EXPECT_EQ(model.HitAt(At(1)), 1);

  const ring::Effects hiding = model.Hide();
  EXPECT_TRUE(hiding.post_step);
  EXPECT_FALSE(hiding.hide_window);
  ASSERT_EQ(hiding.event_count, 1);
  EXPECT_EQ(hiding.events[0].event, ring::kHoverChanged);
  // A Hide while already closing posts no second step.
  EXPECT_EQ(model.Hide().post_step, false) << "a second hide while closing posts no second step";
  const std::vector<double> closing = RunSteps();
  ASSERT_EQ(closing.size(), 4u);
  EXPECT_DOUBLE_EQ(closing[0], 0.75);
  EXPECT_DOUBLE_EQ(closing[2], 0.25);
  // Closing drops by 0.25 per step, but its last step stops at 0.001 rather than 0.
  EXPECT_DOUBLE_EQ(closing[3], 0.001);
  EXPECT_TRUE(last.hide_window);
  ASSERT_EQ(last.event_count, 1);
  EXPECT_EQ(last.events[0].event, ring::kHidden);
  EXPECT_FALSE(model.visible());
}

TEST_F(RingModelTest, WithoutAnimationTheRingOpensAndHidesAtOnce) {
  // Show mode 0 opens at full scale at once and reports hover on slot 0.
  const ring::Effects shown = model.Show(0, kSize, kCentre);
  EXPECT_FALSE(shown.post_step);
  EXPECT_DOUBLE_EQ(model.scale(), 1.0);
  ASSERT_EQ(shown.event_count, 1);
  EXPECT_EQ(shown.events[0].event, ring::kHoverChanged);
  EXPECT_EQ(shown.events[0].slot, 0);
  EXPECT_EQ(model.HitAt(At(1)), 0) << "a ring shown without animation is never hit";
  const ring::Effects hidden = model.Hide();
  EXPECT_TRUE(hidden.hide_window);
  ASSERT_EQ(hidden.event_count, 2);
  EXPECT_EQ(hidden.events[0].event, ring::kHidden);
  // An instant hide reports kHidden before the hover change and asks for the window to be hidden
  // at once.
  EXPECT_EQ(hidden.events[1].event, ring::kHoverChanged);
  EXPECT_EQ(model.Hide().event_count, 0) << "a hidden ring reports nothing";
}

TEST_F(RingModelTest, RestingOnASlotFadesItsNameInAndMovingOnFadesItOut) {
  Open();
  ring::Effects moved = model.PointerMoved(At(3), false);
  EXPECT_TRUE(moved.start_dwell);
  EXPECT_TRUE(moved.redraw);
  ASSERT_EQ(moved.event_count, 1);
  EXPECT_EQ(moved.events[0].event, ring::kHoverChanged);
  EXPECT_EQ(moved.events[0].slot, 3);
  // A move within the same slot starts no new dwell.
  EXPECT_FALSE(model.PointerMoved(At(3), false).start_dwell) << "the same slot restarts nothing";

  EXPECT_TRUE(model.DwellFired().post_step);
  EXPECT_EQ(model.label_slot(), 3);
  std::vector<double> alphas;
  // The alpha is recorded after every step, including the one that stops posting. It climbs by 0.3
  // and is capped at 1.0.
  for (ring::Effects step = model.Step();; step = model.Step()) {
    alphas.push_back(model.label_alpha());
    if (!step.post_step) break;
  }
  ASSERT_EQ(alphas.size(), 4u);
  EXPECT_NEAR(alphas[0], 0.3, 1e-9);
  EXPECT_NEAR(alphas[2], 0.9, 1e-9);
  EXPECT_DOUBLE_EQ(alphas[3], 1.0);

  // Moving to the centre fades the label out and does not restart the dwell.
  moved = model.PointerMoved(At(0), false);
  EXPECT_TRUE(moved.post_step) << "the label fades out";
  EXPECT_FALSE(moved.start_dwell) << "the centre shows no name";
  EXPECT_EQ(moved.events[0].slot, 0);
  RunSteps();
  EXPECT_EQ(model.label_slot(), 0);
  EXPECT_DOUBLE_EQ(model.label_alpha(), 0.0);
  model.PointerMoved(At(0), false);
  EXPECT_FALSE(model.DwellFired().post_step) << "no name for the centre";
}

TEST_F(RingModelTest, ALockedRingIgnoresTheMouse) {
  Open();
  const ring::Effects moved = model.PointerMoved(At(2), true);
  EXPECT_EQ(moved.event_count, 0);
  EXPECT_EQ(model.hovered(), 0);
  // A locked ring ignores presses and reports no picker slot. Unlocked, slot 2 has one, and the
  // centre never does.
  EXPECT_EQ(Press(At(2), 5000, true), Click::kIgnored);
  EXPECT_EQ(model.PickerSlot(At(2), true), 0);
  EXPECT_EQ(model.PickerSlot(At(2), false), 2);
  EXPECT_EQ(model.PickerSlot(At(0), false), 0) << "the centre has no picker";
}

TEST_F(RingModelTest, ClickRules) {
  struct Case {
    const char* what;
    int variant;
    os::Point point;
    bool no_hit;
    Click click;
    int slot;
  };
  // The cases share one model, and each selects its variant before Open. The last case relies on
  // the variant 2 selected just before it. The outside point is about 283 pixels from the centre,
  // away from every slot circle.
  const Case cases[] = {
      {"a slot is picked", 1, At(5), false, Click::kPick, 5},
      {"a slot that does not react", 1, At(5), true, Click::kIgnored, 0},
      {"the centre hides", 1, At(0), false, Click::kHide, 0},
      {"outside hides", 1, {kCentre.x + 200, kCentre.y + 200}, false, Click::kHide, 0},
      {"outside a pass-through ring passes", 2, {kCentre.x + 200, kCentre.y + 200}, false, Click::kIgnored, 0},
      {"outside after variant 2 then 1 hides again", 1, {kCentre.x + 200, kCentre.y + 200}, false, Click::kHide, 0},
  };
  for (const Case& c : cases) {
    model.SelectVariant(c.variant);
    Open();
    picked = 0;
    EXPECT_EQ(Press(c.point, 10000, false, c.no_hit), c.click) << c.what;
    EXPECT_EQ(picked, c.slot) << c.what;
  }
}

TEST_F(RingModelTest, ClicksRightAfterThePickerClosedAreIgnored) {
  Open();
  // Before any picker has closed, a press at 50 ms is not blocked.
  EXPECT_EQ(Press(At(4), 50), Click::kPick) << "no picker yet: the clock's start is no picker time";
  model.PickerClosed(1000);
  struct Case {
    uint64_t now;
    Click click;
  };
  // After the picker closes at 1000 ms, presses up to and including 1200 ms are ignored; 1201 ms
  // picks.
  for (const Case& c : {Case{1199, Click::kIgnored}, Case{1200, Click::kIgnored}, Case{1201, Click::kPick}}) {
    EXPECT_EQ(Press(At(4), c.now), c.click) << c.now << " ms";
  }
}

}  // namespace
}  // namespace px::test
