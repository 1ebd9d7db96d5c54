// The adjustment panel: its size and place on every kind of monitor, the segment under
// the cursor, the painting, and the window on its own thread (showing, hover redraws,
// the fade on the simulated clock, restarts of the fade) under the owner-thread rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/panel/adjustment_panel.h"
#include "actions/panel/panel_painter.h"
#include "core/round_path.h"
#include "os/sim/sim_platform.h"
#include "rect_text.h"
#include "round_outline.h"

namespace px::test {
namespace {

using actions::panel::AdjustmentPanel;
using actions::panel::PanelLayout;
using os::Rect;
using sim::CanvasCall;
using sim::CanvasOp;

// Builds a monitor whose work area may be smaller than its full area, as when a task bar takes
// part of the screen.
os::Monitor MonitorOf(const Rect& area, const Rect& work_area) {
  os::Monitor monitor;
  monitor.area = area;
  monitor.work_area = work_area;
  return monitor;
}

// ---------------------------------------------------------------------------
// Size and segments by monitor width

struct SizeCase {
  int monitor_width;
  int side;          // P
  int segment_side;  // B
};

class PanelSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PanelSizeTest, SideIsAFourteenthAndSegmentsSitInTheCorners) {
  const SizeCase& c = GetParam();
  // Laying out at the origin keeps placement out of the size check. PanelSide truncates a
  // fourteenth of the width: 1920 / 14 gives P = 137, for which the expected B is 45.
  const PanelLayout layout = actions::panel::LayoutAt({0, 0}, actions::panel::PanelSide(c.monitor_width));
  EXPECT_EQ(layout.side, c.side);
  EXPECT_EQ(layout.segment_side, c.segment_side);
  // Segments sit 10 pixels in from each corner. For P = 137 and B = 45, the far ones start at 137
  // - 45 - 10 = 82.
  const int b = c.segment_side, far = c.side - b - 10;
  EXPECT_EQ(PrintRect(layout.segments[0]), PrintRect({10, 10, 10 + b, 10 + b}));
  EXPECT_EQ(PrintRect(layout.segments[1]), PrintRect({far, 10, far + b, 10 + b}));
  EXPECT_EQ(PrintRect(layout.segments[2]), PrintRect({10, far, 10 + b, far + b}));
  EXPECT_EQ(PrintRect(layout.segments[3]), PrintRect({far, far, far + b, far + b}));
}

// Below about 616 pixels a fourteenth of the width would leave the segments no size: the
// panel keeps 64 pixels and its segments 10.
TEST_P(PanelSizeTest, SegmentsNeverOverlapOrVanish) {
  const PanelLayout layout = actions::panel::LayoutAt({0, 0}, actions::panel::PanelSide(GetParam().monitor_width));
  EXPECT_GT(layout.segment_side, 0);
  // The left column ends before the right one begins, the top row before the bottom row, and the
  // last segment stays within the panel's side.
  EXPECT_LE(layout.segments[0].right, layout.segments[1].left);
  EXPECT_LE(layout.segments[0].bottom, layout.segments[2].top);
  EXPECT_LE(layout.segments[3].right, layout.side);
}

// 896 / 14 is exactly 64, the smallest panel. Every narrower width, including 0, keeps P = 64 and
// B = 10 rather than shrinking further.
INSTANTIATE_TEST_SUITE_P(Widths, PanelSizeTest,
                         ::testing::Values(SizeCase{1280, 91, 23}, SizeCase{1920, 137, 45}, SizeCase{2560, 182, 66},
                                           SizeCase{3840, 274, 110}, SizeCase{896, 64, 10},
                                           // narrow monitors: the smallest panel
                                           SizeCase{630, 64, 10}, SizeCase{600, 64, 10}, SizeCase{320, 64, 10},
                                           SizeCase{0, 64, 10}),
                         [](const auto& info) { return "Width" + std::to_string(info.param.monitor_width); });

// ---------------------------------------------------------------------------
// Placement in the work area

struct PlaceCase {
  const char* name;
  Rect area;
  Rect work_area;
  os::Point cursor;
  Rect expected;
};

class PanelPlacementTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PanelPlacementTest, CentresOnTheCursorAndKeepsTwoPixelsInsideTheWorkArea) {
  const PlaceCase& c = GetParam();
  // The panel is centred on the cursor and then pulled inside the work area, two pixels from its
  // edges. A cursor at (960, 540) with P = 137 gives left 960 - 68 = 892 and right 892 + 137 =
  // 1029. A cursor at (0, 0) moves the panel to (2, 2).
  const PanelLayout layout = actions::panel::LayoutFor(MonitorOf(c.area, c.work_area), c.cursor);
  EXPECT_EQ(PrintRect(layout.area), PrintRect(c.expected));
}

// 1920 wide with a 40-pixel task bar: P = 137. 1280 wide left of it and lower: P = 91.
const PlaceCase kPlaces[] = {
    {"Middle", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {960, 540}, {892, 472, 1029, 609}},
    {"TopLeft", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {0, 0}, {2, 2, 139, 139}},
    {"TopRight", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {1919, 0}, {1781, 2, 1918, 139}},
    {"BottomLeftAboveTheTaskBar", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {0, 1079}, {2, 901, 139, 1038}},
    {"BottomRight", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {1919, 1039}, {1781, 901, 1918, 1038}},
    {"JustInside", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {70, 70}, {2, 2, 139, 139}},
    {"NegativeTopLeft", {-1280, 56, 0, 1080}, {-1280, 56, 0, 1080}, {-1280, 56}, {-1278, 58, -1187, 149}},
    {"NegativeTopRight", {-1280, 56, 0, 1080}, {-1280, 56, 0, 1080}, {-1, 56}, {-93, 58, -2, 149}},
    {"NegativeBottomLeft", {-1280, 56, 0, 1080}, {-1280, 56, 0, 1080}, {-1280, 1079}, {-1278, 987, -1187, 1078}},
    {"NegativeBottomRight", {-1280, 56, 0, 1080}, {-1280, 56, 0, 1080}, {-1, 1079}, {-93, 987, -2, 1078}},
    {"NegativeMiddle", {-1280, 56, 0, 1080}, {-1280, 56, 0, 1080}, {-640, 568}, {-685, 523, -594, 614}},
    // A work area narrower than the panel: the left and top edges win.
    {"TinyWorkArea", {0, 0, 600, 400}, {0, 0, 50, 50}, {25, 25}, {2, 2, 66, 66}},
};

// Each instance is named after its case. The bottom cases end at 1038, two pixels above the
// 1040-pixel work area rather than the 1080-pixel monitor. In TinyWorkArea a 64-pixel panel cannot
// fit 50 pixels, so centring on 25 would start at -7, and the left and top edges put it at 2.
INSTANTIATE_TEST_SUITE_P(Corners, PanelPlacementTest, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Hover, fade steps and pictures

TEST(PanelHover, FindsTheSegmentUnderTheCursorInPanelCoordinates) {
  // P = 137 at (892, 472): B = 45, segments from 10 and from 82.
  const PanelLayout layout = actions::panel::LayoutAt({892, 472}, 137);
  // Segments are half-open. Segment 0 spans 892 + 10 = 902 up to 902 + 45 = 947, so 946 is inside
  // and 901 and 947 miss. Segment 1 starts at 892 + 82 = 974. The centre, the origin and far
  // points lie in no segment and give -1.
  const struct {
    os::Point at;
    int segment;
  } cases[] = {
      {{902, 482}, 0},  {{946, 526}, 0},   {{947, 482}, -1}, {{901, 482}, -1}, {{974, 482}, 1},
      {{1018, 526}, 1}, {{1019, 482}, -1}, {{902, 554}, 2},  {{902, 598}, 2},  {{902, 599}, -1},
      {{974, 554}, 3},  {{1018, 598}, 3},  {{960, 540}, -1}, {{0, 0}, -1},     {{-10000, 482}, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(actions::panel::SegmentAt(layout, c.at), c.segment) << c.at.x << "," << c.at.y;
  }
}

TEST(PanelFade, EachStepTakesTwentyAndStopsAtZero) {
  const struct {
    uint8_t from, to;
  } cases[] = {{255, 235}, {35, 15}, {21, 1}, {20, 0}, {15, 0}, {0, 0}};
  // Each step lowers alpha by 20 and clamps at zero instead of wrapping: 21 gives 1, 20 and 15
  // give 0, and 0 stays 0.
  for (const auto& c : cases) EXPECT_EQ(actions::panel::FadedAlpha(c.from), c.to) << int{c.from};
}

TEST(PanelPictures, SegmentsTakeTheirPicturesAndTheEditorSwapsTwo) {
  const unsigned plain[] = {101, 102, 104, 103};
  // Editor mode changes only segments 1 and 3, to 107 and 106; an index outside 0..3 gives 0.
  const unsigned editor[] = {101, 107, 104, 106};
  for (int segment = 0; segment < 4; ++segment) {
    EXPECT_EQ(actions::panel::PictureOf(segment, false), plain[segment]) << segment;
    EXPECT_EQ(actions::panel::PictureOf(segment, true), editor[segment]) << segment;
  }
  EXPECT_EQ(actions::panel::PictureOf(-1, false), 0u);
  EXPECT_EQ(actions::panel::PictureOf(4, true), 0u);
}

// ---------------------------------------------------------------------------
// Painting

TEST(PanelPainting, BackgroundThenEachSegmentFilledPicturedAndOutlined) {
  const PanelLayout layout = actions::panel::LayoutAt({0, 0}, 137);  // B = 45
  os::PixelImage pictures[4];
  actions::panel::SegmentPictures shown;
  shown.segment[0] = &pictures[0];
  shown.segment[1] = &pictures[1];
  shown.segment[3] = &pictures[3];  // segment 2's picture failed to load
  sim::RecordingCanvas canvas;
  actions::panel::PaintPanel(canvas, layout, 1, shown);
  const std::vector<CanvasCall>& calls = canvas.calls;

  // Three background calls (clear, fill and outline) come first. Then each segment gets a fill, a
  // picture and an outline, less one call for segment 2's missing picture: 3 + 12 - 1 = 14.
  ASSERT_EQ(calls.size(), 3u + 4 * 3 - 1);
  EXPECT_EQ(calls[0].op, CanvasOp::kClear);
  EXPECT_EQ(calls[0].colour, 0u);
  // The background outline is 135 pixels square from the origin, with a corner radius of 137 / 15
  // + 1 = 10. The same path is filled and then stroked.
  const std::vector<os::PathSegment> background = Outline(0, 0, 135, 135, 137 / 15 + 1);
  EXPECT_EQ(calls[1].op, CanvasOp::kFillPath);
  EXPECT_EQ(calls[1].colour, 0xC8181818u);
  EXPECT_TRUE(SameSegments(calls[1].segments, background));
  EXPECT_EQ(calls[2].op, CanvasOp::kDrawPath);
  EXPECT_EQ(calls[2].stroke.colour, 0x80FFFFFFu);
  EXPECT_EQ(calls[2].stroke.width, 2.0f);
  EXPECT_TRUE(SameSegments(calls[2].segments, background));

  const os::Point corners[] = {{10, 10}, {82, 10}, {10, 82}, {82, 82}};
  size_t at = 3;
  for (int segment = 0; segment < 4; ++segment) {
    SCOPED_TRACE("segment " + std::to_string(segment));
    const bool hovered = segment == 1;
    // Segment outlines use a radius of 137 / 16 + 1 = 9. The hovered segment 1 gets the lit fill
    // and a white two-pixel outline; the others get the dark fill and a grey one-pixel outline.
    const std::vector<os::PathSegment> outline = Outline(corners[segment].x, corners[segment].y, 45, 45, 137 / 16 + 1);
    EXPECT_EQ(calls[at].op, CanvasOp::kFillPath);
    EXPECT_EQ(calls[at].colour, hovered ? 0xFF808080u : 0xC8181818u);
    EXPECT_TRUE(SameSegments(calls[at].segments, outline));
    ++at;
    // Segment 2's picture is null, so no scaled-image call is made and its outline follows the
    // fill directly.
    if (segment != 2) {
      EXPECT_EQ(calls[at].op, CanvasOp::kScaledImage);
      EXPECT_EQ(calls[at].image, &pictures[segment]);
      EXPECT_EQ(calls[at].box.x, corners[segment].x);
      EXPECT_EQ(calls[at].box.y, corners[segment].y);
      EXPECT_EQ(calls[at].box.width, 45.0f);
      EXPECT_EQ(calls[at].box.height, 45.0f);
      ++at;
    }
    EXPECT_EQ(calls[at].op, CanvasOp::kDrawPath);
    EXPECT_EQ(calls[at].stroke.colour, hovered ? 0xFFFFFFFFu : 0x80808080u);
    EXPECT_EQ(calls[at].stroke.width, hovered ? 2.0f : 1.0f);
    EXPECT_TRUE(SameSegments(calls[at].segments, outline));
    ++at;
  }
}

// ---------------------------------------------------------------------------
// The window

// A PNG header of `width` x `height`: enough for the simulated decoder.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t value : {width, height}) {
    // Width and height are each appended most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
  }
  bytes.insert(bytes.end(), {8, 6, 0, 0, 0});
  return bytes;
}

// The id the panel gives its fade timer, compared against the window's timer list.
constexpr uint32_t kFadeTimer = 777;

class PanelWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.Reset();
    sim.desktop.AddMonitor({0, 0, {1920, 1080, 0}, 100, 40});
    // The cursor starts at (960, 540), where the Middle placement case puts the panel at (892,
    // 472).
    sim.desktop.SetCursor({960, 540});
    // Each picture is as wide as its number, so a drawn one tells which it is.
    for (unsigned id : {101u, 102u, 103u, 104u, 106u, 107u}) AddPicture(id);
    ASSERT_TRUE(panel.Start());
    // Start has made the window, so its role finds it; the panel is still hidden.
    window = sim.windows.WindowOfRole(os::WindowRole::kAdjustmentPanel);
    ASSERT_NE(window, 0u);
  }

  void TearDown() override {
    panel.Stop();
    // Stop must destroy the window, and the simulated window system must have recorded no breach
    // of the owner-thread rule during the test.
    EXPECT_EQ(sim.windows.WindowOfRole(os::WindowRole::kAdjustmentPanel), 0u);
    EXPECT_EQ(sim.windows.TakeViolations(), std::vector<std::string>());
  }

  // The picture is registered as a PNG resource of the module itself, 32 pixels high and `id`
  // pixels wide.
  void AddPicture(unsigned id) { sim.resources.Add(sim.resources.OwnModule(), id, u"PNG", PngHeader(id, 32)); }

  sim::SimWindowState State() { return sim.windows.State(window); }

  // The pictures of the last painting, by their widths (their numbers).
  std::vector<int> PaintedPictures() {
    std::vector<int> widths;
    for (const CanvasCall& call : sim.windows.LastPaint()) {
      if (call.op == CanvasOp::kScaledImage) widths.push_back(call.image->width);
    }
    return widths;
  }

  // The fill of each segment in the last painting.
  std::vector<uint32_t> SegmentFills() {
    std::vector<uint32_t> fills;
    for (const CanvasCall& call : sim.windows.LastPaint()) {
      if (call.op == CanvasOp::kFillPath) fills.push_back(call.colour);
    }
    // The first fill is the background, so it is dropped, leaving one fill per segment.
    return fills.empty() ? fills : std::vector<uint32_t>(fills.begin() + 1, fills.end());
  }

  sim::SimPlatform& sim = sim::Sim();
  AdjustmentPanel panel{os::Current(), os::Threads()};
  os::WindowId window = 0;
};

// The segment fills: dark when idle, lit under the cursor.
constexpr uint32_t kDark = 0xC8181818, kLit = 0xFF808080;

TEST_F(PanelWindowTest, IsAHiddenOverlayTitledWithARandomNumber) {
  const sim::SimWindowState state = State();
  EXPECT_TRUE(state.options.overlay);
  // Only the first six characters are fixed; the test checks that more follow, since the rest
  // varies.
  EXPECT_EQ(state.options.title.substr(0, 6), u"GLPWIN");
  EXPECT_GT(state.options.title.size(), 6u);
  EXPECT_FALSE(state.visible);
  EXPECT_FALSE(panel.Showing());
}

TEST_F(PanelWindowTest, ShowRecordsTheCursorAtOnceThenShowsOpaqueAtIt) {
  panel.Show(false);
  EXPECT_TRUE(panel.Showing());
  EXPECT_TRUE(panel.JustShown());
  // Show records the cursor on the calling thread at once, while the window appears only after
  // Settle runs the panel's thread.
  EXPECT_EQ(panel.ShownAt().x, 960);
  EXPECT_EQ(panel.ShownAt().y, 540);
  sim.windows.Settle();
  const sim::SimWindowState state = State();
  EXPECT_TRUE(state.visible);
  EXPECT_EQ(PrintRect(state.area), PrintRect({892, 472, 1029, 609}));
  EXPECT_EQ(state.alpha, 255);
  EXPECT_EQ(panel.HoveredSegment(), -1);
  EXPECT_EQ(PaintedPictures(), (std::vector<int>{101, 102, 104, 103}));
  EXPECT_EQ(SegmentFills(), (std::vector<uint32_t>{kDark, kDark, kDark, kDark}));
  // ClearJustShown drops the flag that the press and release cases of action 27 depend on.
  panel.ClearJustShown();
  EXPECT_FALSE(panel.JustShown());
}

TEST_F(PanelWindowTest, EditorModeSwapsThePicturesAndAMissingOneIsSkipped) {
  panel.Stop();
  sim.resources.Reset();
  for (unsigned id : {101u, 102u, 103u, 106u, 107u}) AddPicture(id);  // no zoom picture
  AdjustmentPanel fresh{os::Current(), os::Threads()};  // a panel decodes its pictures once, when it starts first
  ASSERT_TRUE(fresh.Start());
  fresh.Show(true);
  sim.windows.Settle();
  // With 104 missing, segment 2 draws nothing, so segments 0, 1 and 3 draw 101, 107 and 106.
  EXPECT_EQ(PaintedPictures(), (std::vector<int>{101, 107, 106}));
  fresh.Stop();
}

TEST_F(PanelWindowTest, ShowsOverTheSegmentUnderTheCursorLit) {
  sim.desktop.SetCursor({15, 15});  // the panel goes to (2, 2): segment 0 from 12 to 57
  panel.Show(false);
  sim.windows.Settle();
  // The panel finds the hovered segment from the cursor at showing time, without any move.
  EXPECT_EQ(panel.HoveredSegment(), 0);
  EXPECT_EQ(SegmentFills(), (std::vector<uint32_t>{kLit, kDark, kDark, kDark}));
}

TEST_F(PanelWindowTest, AMoveRedrawsOnlyWhenTheSegmentChanges) {
  panel.Show(false);
  sim.windows.Settle();
  // The frames are counted after showing, so each later redraw must add exactly one.
  const size_t shown = State().frames.size();

  panel.CursorMoved({974, 482});  // segment 1 starts at (892 + 82, 472 + 10)
  EXPECT_EQ(panel.HoveredSegment(), 1);
  sim.windows.Settle();
  EXPECT_EQ(State().frames.size(), shown + 1);
  EXPECT_EQ(SegmentFills(), (std::vector<uint32_t>{kDark, kLit, kDark, kDark}));

  panel.CursorMoved({980, 490});  // still segment 1
  sim.windows.Settle();
  // A move within the same segment adds no frame.
  EXPECT_EQ(State().frames.size(), shown + 1);

  panel.CursorMoved({960, 540});  // between the segments
  EXPECT_EQ(panel.HoveredSegment(), -1);
  sim.windows.Settle();
  EXPECT_EQ(State().frames.size(), shown + 2);
  EXPECT_EQ(SegmentFills(), (std::vector<uint32_t>{kDark, kDark, kDark, kDark}));
}

// The hook's first move may come before the panel's thread has shown the panel.
TEST_F(PanelWindowTest, AMoveRightAfterShowFindsItsSegment) {
  panel.Show(false);
  sim.desktop.SetCursor({974, 482});
  // Show recorded the cursor at (960, 540), between segments. The move sets segment 1 before the
  // panel's thread shows the panel, and the later showing must not reset it.
  panel.CursorMoved({974, 482});
  EXPECT_EQ(panel.HoveredSegment(), 1);
  sim.windows.Settle();
  EXPECT_EQ(panel.HoveredSegment(), 1);
  EXPECT_EQ(SegmentFills(), (std::vector<uint32_t>{kDark, kLit, kDark, kDark}));
}

TEST_F(PanelWindowTest, MovesWhileHiddenChangeNothing) {
  panel.CursorMoved({902, 482});
  sim.windows.Settle();
  // While hidden, a move neither sets a segment nor paints.
  EXPECT_EQ(panel.HoveredSegment(), -1);
  EXPECT_TRUE(State().frames.empty());
}

TEST_F(PanelWindowTest, FadesByTwentyEveryTenMillisecondsAfterTheDelayThenHides) {
  panel.Show(false);
  sim.windows.Settle();
  const uint64_t start = sim.clock.NowMs();
  panel.FadeOut(50);
  // Nothing changes before the 50 ms delay ends, so only the showing frame exists at 49 ms.
  sim.windows.RunTimersFor(49);
  EXPECT_EQ(State().frames.size(), 1u);
  // The first step comes at 50 ms and then one every 10 ms, so 1 + 110 more ms give twelve steps,
  // from 235 down to 15.
  sim.windows.RunTimersFor(1 + 11 * 10);  // twelve steps: 235 down to 15
  const std::vector<sim::LayeredFrame> frames = State().frames;
  ASSERT_EQ(frames.size(), 13u);
  for (size_t step = 1; step < frames.size(); ++step) {
    EXPECT_EQ(frames[step].alpha, 255 - 20 * step) << step;
    // Each frame is stamped with its step's time: step 1 at start + 50 and step 12 at start + 160.
    EXPECT_EQ(frames[step].time_ms, start + 50 + 10 * (step - 1)) << step;
  }
  EXPECT_TRUE(State().visible);
  EXPECT_TRUE(panel.Showing());

  sim.windows.RunTimersFor(10);  // 15 - 20 stops at 0: hidden
  EXPECT_FALSE(State().visible);
  EXPECT_FALSE(panel.Showing());
  EXPECT_EQ(State().frames.size(), 13u);
  // Hiding kills the fade timer and adds no frame.
  EXPECT_TRUE(sim.windows.Timers(window).empty());
}

TEST_F(PanelWindowTest, ASecondRequestDuringTheFadeLeavesOneTimerAndTheFadeEnds) {
  panel.Show(false);
  panel.FadeOut(50);
  // The steps at 50, 60 and 70 take alpha from 255 to 195.
  sim.windows.RunTimersFor(70);  // steps at 50, 60 and 70
  ASSERT_EQ(State().alpha, 195);
  panel.FadeOut(50);  // Escape, or a second press
  panel.FadeOut(100);
  sim.windows.Settle();
  // The later requests restart the wait with the last delay, 100 ms, and keep a single timer, so
  // alpha holds at 195 until that wait ends.
  EXPECT_EQ(sim.windows.Timers(window), std::vector<uint32_t>{kFadeTimer});
  sim.windows.RunTimersFor(99);  // the restarted wait
  EXPECT_EQ(State().alpha, 195);
  sim.windows.RunTimersFor(1000);
  EXPECT_FALSE(State().visible);
  EXPECT_FALSE(panel.Showing());
  EXPECT_TRUE(sim.windows.Timers(window).empty());
}

// A fade while hidden sets no timer and never shows the window.
TEST_F(PanelWindowTest, AFadeRequestWhileHiddenSetsNoTimer) {
  panel.FadeOut(50);
  sim.windows.Settle();
  EXPECT_TRUE(sim.windows.Timers(window).empty());
  sim.windows.RunTimersFor(1000);
  EXPECT_FALSE(State().visible);
}

TEST_F(PanelWindowTest, ShowingAgainDuringAFadeStopsItOpaque) {
  panel.Show(false);
  panel.FadeOut(50);
  // By 80 ms four steps have lowered alpha to 175.
  sim.windows.RunTimersFor(80);
  panel.Show(false);
  sim.windows.Settle();
  EXPECT_TRUE(sim.windows.Timers(window).empty());
  // Showing again cancels the timer and restores full opacity, and no later fade step runs.
  EXPECT_EQ(State().alpha, 255);
  sim.windows.RunTimersFor(1000);
  EXPECT_TRUE(State().visible);
  EXPECT_TRUE(panel.Showing());
}

TEST_F(PanelWindowTest, AfterStopNothingShows) {
  panel.Show(false);
  sim.windows.Settle();
  panel.Stop();
  EXPECT_FALSE(panel.Showing());
  // After Stop, Show has no effect. The fade and the move that follow must not bring back a
  // window, which TearDown checks.
  panel.Show(false);
  EXPECT_FALSE(panel.Showing());
  panel.FadeOut(10);
  panel.CursorMoved({902, 482});
}

}  // namespace
}  // namespace px::test
