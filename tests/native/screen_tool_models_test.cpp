// The screen tools' portable parts: sizes on monitors of every width and scale, what
// the lens copies, which tools one hides, the wheel's colour and radius steps, the
// highlighter's strokes on their way to the painter, and the pixels of strokes,
// spotlight holes, the laser dot and the lens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/presentation/exclusivity.h"
#include "tools/presentation/laser_pen.h"
#include "tools/presentation/lens_picture.h"
#include "tools/presentation/spotlight_frame.h"
#include "tools/presentation/stroke_ink.h"
#include "tools/presentation/tool_cursors.h"
#include "tools/presentation/tool_geometry.h"
#include "tools/presentation/tool_pixels.h"

namespace px::test {
namespace {

using namespace tools::presentation;
using os::Point;
using os::Rect;

// Rectangles are compared as text so a failure shows all four edges.
std::string Print(const Rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Each polyline prints as "[ x,y ... ]" in order. An empty list prints as "", which the stroke
// tests use to mean "nothing pending".
std::string Print(const std::vector<StrokeInk::Polyline>& lines) {
  std::string text;
  for (const StrokeInk::Polyline& line : lines) {
    text += "[";
    for (const Point& point : line) text += " " + std::to_string(point.x) + "," + std::to_string(point.y);
    text += " ]";
  }
  return text;
}

// ---------------------------------------------------------------------------
// Sizes per monitor

struct MonitorCase {
  // The fields after scale_percent are the expected results for that monitor. source is in
  // physical pixels, and scale is the enlargement on both axes.
  const char* name;
  int mode_width, mode_height, scale_percent;
  int pen, laser, radius_max, radius_min, radius_start, lens, border;
  Rect source;  // around the monitor's centre
  float scale;
};

os::Monitor ScaledMonitor(const MonitorCase& c) {
  os::Monitor monitor;
  // Desktop units are the mode divided by the scale. For example, 1920 by 1080 at 125 gives 1536
  // by 864, while the mode keeps the physical 1920 by 1080.
  monitor.area = {0, 0, c.mode_width * 100 / c.scale_percent, c.mode_height * 100 / c.scale_percent};
  monitor.mode = {static_cast<uint32_t>(c.mode_width), static_cast<uint32_t>(c.mode_height), 0};
  return monitor;
}

class ToolSizeTest : public ::testing::TestWithParam<MonitorCase> {};

// Sizes follow the area in desktop units, not the mode. For example, 1536 units give a pen of 19,
// against 24 for 1920.
TEST_P(ToolSizeTest, PenLaserSpotlightAndLensFollowTheMonitor) {
  const MonitorCase& c = GetParam();
  const os::Monitor monitor = ScaledMonitor(c);
  EXPECT_EQ(PenWidth(monitor.area.width()), c.pen);
  EXPECT_EQ(LaserSize(monitor.area.width()), c.laser);
  const RadiusRange range = SpotlightRange(monitor.area.height());
  EXPECT_EQ(range.max, c.radius_max);
  EXPECT_EQ(range.min, c.radius_min);
  EXPECT_EQ(StartRadius(range), c.radius_start);
  EXPECT_EQ(LensSize(monitor.area.width()), c.lens);
  EXPECT_EQ(LensBorder(c.lens), c.border);
}

TEST_P(ToolSizeTest, TheLensCopiesPhysicalPixelsAroundTheCursorAndFillsItself) {
  const MonitorCase& c = GetParam();
  const os::Monitor monitor = ScaledMonitor(c);
  // The cursor is the centre in desktop units, (768, 432) for W1920At125. The source comes back in
  // physical pixels, (864, 444)-(1055, 635), which is 191 wide. 191 × 1.6 = 305.6 against a lens
  // of 306, which is within the tolerance of 2.
  const Point centre{monitor.area.width() / 2, monitor.area.height() / 2};
  const LensSource source = LensSourceAt(centre, monitor, c.lens);
  EXPECT_EQ(Print(source.source), Print(c.source));
  EXPECT_FLOAT_EQ(source.scale_x, c.scale);
  EXPECT_FLOAT_EQ(source.scale_y, c.scale);
  // Enlarged by the scale, the copy is as wide as the lens (within the truncation).
  EXPECT_NEAR(source.source.width() * source.scale_x, c.lens, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, ToolSizeTest,
    ::testing::Values(
        MonitorCase{"W1280", 1280, 800, 100, 16, 42, 320, 80, 140, 256, 2, {576, 336, 704, 464}, 2.0f},
        MonitorCase{"W1920", 1920, 1080, 100, 24, 64, 432, 108, 189, 384, 3, {864, 444, 1056, 636}, 2.0f},
        MonitorCase{"W2560", 2560, 1440, 100, 32, 85, 576, 144, 252, 512, 5, {1152, 592, 1408, 848}, 2.0f},
        // At 125 % the desktop area is 1536 x 864 and 2048 x 1152 units.
        MonitorCase{"W1920At125", 1920, 1080, 125, 19, 51, 345, 86, 150, 306, 3, {864, 444, 1055, 635}, 1.6f},
        MonitorCase{"W2560At125", 2560, 1440, 125, 25, 68, 460, 115, 201, 408, 4, {1152, 592, 1407, 847}, 1.6f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToolSizes, SmallMonitorsKeepTheMinimums) {
  // A 640-wide monitor gets the same pen width as 1280. A height of 0 gives a spotlight range of
  // zero at both ends.
  EXPECT_EQ(PenWidth(640), 16);
  EXPECT_EQ(LaserSize(640), 30);
  EXPECT_EQ(LensSize(320), 100);
  EXPECT_EQ(LensBorder(100), 2);
  const RadiusRange none = SpotlightRange(0);
  EXPECT_EQ(none.min, 0);
  EXPECT_EQ(none.max, 0);
}

TEST(ToolSizes, TheCutCursorIsLargerOnlyBeyond2300Pixels) {
  struct Case {
    int width, size;
  } cases[] = {{1280, 48}, {1920, 48}, {2300, 48}, {2301, 64}, {2560, 64}, {3840, 64}};
  for (const Case& c : cases) EXPECT_EQ(CutCursorSize(c.width), c.size) << c.width;
}

TEST(ToolSizes, APhysicalPointStretchesFromItsMonitorsCorner) {
  os::Monitor right;  // a 125 % monitor right of a 1920-pixel one
  right.area = {1920, 0, 1920 + 2048, 1152};
  right.mode = {2560, 1440, 0};
  // The offset from the monitor's corner is scaled by mode over area, which is 2560 / 2048 = 1.25
  // here. A 100-unit offset becomes 125 pixels added to the left edge at 1920, and y 80 becomes
  // 100.
  EXPECT_EQ(PhysicalPoint({1920, 0}, right).x, 1920);
  EXPECT_EQ(PhysicalPoint({1920 + 100, 80}, right).x, 1920 + 125);
  EXPECT_EQ(PhysicalPoint({1920 + 100, 80}, right).y, 100);
  os::Monitor unknown_mode;  // a mode that cannot be read counts as unscaled
  unknown_mode.area = {0, 0, 1280, 800};
  EXPECT_EQ(PhysicalPoint({640, 400}, unknown_mode).x, 640);
}

TEST(ToolSizes, TheLensStandsClearOfWhatItCopies) {
  const Rect monitor{0, 0, 1920, 1080};
  struct Case {
    Point cursor;
    Rect lens;
  } cases[] = {
      {{960, 540}, {1064, 644, 1448, 1028}},   // below and to the right
      {{1900, 1060}, {1412, 572, 1796, 956}},  // above and to the left at the far corner
      {{0, 0}, {104, 104, 488, 488}},
  };
  for (const Case& c : cases) {
    // The copied square is the cursor ± 96, and the lens is 384. At the centre the lens starts 104
    // past the cursor, 960 + 104 = 1064. At the far corner it ends 104 before it, 1900 - 104 =
    // 1796. The overlap check confirms the lens never covers the copied square.
    const Rect lens = LensArea(c.cursor, 384, monitor);
    EXPECT_EQ(Print(lens), Print(c.lens));
    const Rect copied{c.cursor.x - 96, c.cursor.y - 96, c.cursor.x + 96, c.cursor.y + 96};
    const bool apart = lens.left >= copied.right || lens.right <= copied.left || lens.top >= copied.bottom ||
                       lens.bottom <= copied.top;
    EXPECT_TRUE(apart) << Print(lens);
  }
}

// ---------------------------------------------------------------------------
// Exclusivity, colours and radius

TEST(ToolRules, EachToolHidesTheOthersAndTheLaserPenHidesNothing) {
  // Each constant is the mask of one tool. Every tool except the laser pen hides the other four,
  // the laser pen included.
  const uint32_t laser = Bit(Tool::kLaserPen), highlighter = Bit(Tool::kHighlighter),
                 spotlight = Bit(Tool::kSpotlight), magnifier = Bit(Tool::kMagnifier), snap = Bit(Tool::kSnap);
  struct Case {
    Tool shown;
    uint32_t hidden;
  } cases[] = {
      {Tool::kHighlighter, laser | spotlight | magnifier | snap},
      {Tool::kSpotlight, laser | highlighter | magnifier | snap},
      {Tool::kMagnifier, laser | highlighter | spotlight | snap},
      {Tool::kSnap, laser | highlighter | spotlight | magnifier},
      {Tool::kLaserPen, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ToolsHiddenBy(c.shown), c.hidden) << static_cast<int>(c.shown);
}

TEST(ToolRules, TheWheelStepsTheColourAndWrapsAtBothEnds) {
  struct Case {
    int index, wheel, expected;
  } cases[] = {{0, -120, 5}, {5, 120, 0}, {2, 120, 3}, {2, -120, 1}, {4, 240, 5}, {3, 0, 3}};
  // Any non-zero wheel moves one step in its sign's direction, so 240 takes 4 only to 5. A zero
  // wheel stays put. The colours wrap between 0 and 5.
  for (const Case& c : cases) EXPECT_EQ(ColourAfterWheel(c.index, c.wheel), c.expected) << c.index << " " << c.wheel;
  EXPECT_EQ(HighlighterColour(0), 0x40FF2020u);
  // Index 5 is the empty colour, the same one the eraser draws with below.
  EXPECT_EQ(HighlighterColour(5), kEmptyColour);
}

TEST(ToolRules, TheRadiusStepsByTenAndStaysInItsRange) {
  const RadiusRange range{108, 432};
  struct Case {
    int radius, wheel, expected;
  } cases[] = {{189, -120, 179}, {189, 120, 199}, {108, -120, 108}, {112, -120, 108},
               {432, 120, 432},  {430, 120, 432}, {189, 0, 189}};
  for (const Case& c : cases) EXPECT_EQ(RadiusAfterWheel(c.radius, c.wheel, range), c.expected) << c.radius;
  int radius = 189;
  for (int i = 0; i < 100; ++i) radius = RadiusAfterWheel(radius, -120, range);
  EXPECT_EQ(radius, 108);
  // A smaller monitor lowers the range: the kept radius is clamped into it.
  EXPECT_EQ(ClampRadius(432, SpotlightRange(800)), 320);
  EXPECT_EQ(ClampRadius(50, range), 108);
}

// ---------------------------------------------------------------------------
// Strokes between the pointer and the painter

TEST(StrokeInkTest, AStrokeEndedBeforeTheFrameIsDrawnToItsEnd) {
  StrokeInk ink;
  // End adds its own point and stops drawing. Take returns the pending polylines once, so a second
  // Take gets nothing.
  ink.Begin({1, 1});
  ink.Extend({5, 1});
  ink.Extend({9, 1});
  ink.End({12, 1});
  EXPECT_FALSE(ink.drawing());
  EXPECT_EQ(Print(ink.Take()), "[ 1,1 5,1 9,1 12,1 ]");
  EXPECT_EQ(Print(ink.Take()), "");
}

TEST(StrokeInkTest, TwoStrokesBeforeOneFrameStayApart) {
  StrokeInk ink;
  ink.Begin({1, 1});
  ink.End({4, 4});
  ink.Begin({20, 20});
  // Each Begin starts a new polyline. A Begin and End at the same point leave a single point.
  ink.End({20, 20});  // a click: one dot
  EXPECT_EQ(Print(ink.Take()), "[ 1,1 4,4 ][ 20,20 ]");
}

TEST(StrokeInkTest, AStrokeBeingDrawnContinuesFromItsLastPoint) {
  StrokeInk ink;
  ink.Begin({1, 1});
  ink.Extend({2, 2});
  // Taking while a stroke is still being drawn keeps its last point as the start of the next
  // polyline, so the pieces join up. A repeated point is not added. After Clear, the stroke
  // continues from (3, 3).
  EXPECT_EQ(Print(ink.Take()), "[ 1,1 2,2 ]");
  ink.Extend({3, 3});
  ink.Extend({3, 3});  // no move: no point
  EXPECT_EQ(Print(ink.Take()), "[ 2,2 3,3 ]");
  ink.Clear();  // the canvas was cleared mid-stroke
  ink.Extend({4, 4});
  EXPECT_EQ(Print(ink.Take()), "[ 3,3 4,4 ]");
}

TEST(StrokeInkTest, MovesWithoutTheButtonDrawNothing) {
  StrokeInk ink;
  // Extend and End before any Begin add nothing. Clear also discards a finished stroke that has
  // not been taken.
  ink.Extend({1, 1});
  ink.End({2, 2});
  EXPECT_EQ(Print(ink.Take()), "");
  ink.Begin({5, 5});
  ink.End({6, 6});
  ink.Clear();
  EXPECT_EQ(Print(ink.Take()), "");
}

TEST(StrokeInkTest, AHundredThousandPointsReachThePainterInOrder) {
  StrokeInk ink;
  ink.Begin({0, 0});
  // Begin, 99999 calls to Extend and End give 100001 points. Point 99999 comes from i = 99999,
  // whose x is 99999 % 1000 = 999.
  for (int i = 1; i < 100000; ++i) ink.Extend({i % 1000, i / 1000});
  ink.End({5, 5});
  const std::vector<StrokeInk::Polyline> lines = ink.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 100001u);
  EXPECT_EQ(lines[0][99999].x, 999);
}

// ---------------------------------------------------------------------------
// Pixels

os::PixelImage Blank(int width, int height, uint32_t colour = 0) {
  // Pixels are stored row by row, so At reads index y × width + x.
  return {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, colour)};
}

uint32_t At(const os::PixelImage& image, int x, int y) { return image.pixels[static_cast<size_t>(y) * image.width + x]; }

TEST(ToolPixels, AStrokeReplacesThePixelsWithinHalfItsWidthWithRoundCaps) {
  os::PixelImage image = Blank(20, 10, kEmptyColour);
  // Ink replaces pixels rather than blending, so a second pass leaves the same colour. At x = 10,
  // rows 3 to 6 are inked. Along the row, 3 to 16 are inked and 2 and 17 are not.
  FillCapsule(image, {5, 5}, {15, 5}, 4, 0x40FF2020);
  FillCapsule(image, {5, 5}, {15, 5}, 4, 0x40FF2020);  // drawn twice: no darker
  struct Case {
    int x, y;
    bool inked;
  } cases[] = {{10, 5, true}, {10, 6, true}, {10, 7, false}, {10, 3, true}, {10, 2, false},
               {3, 5, true},  {2, 5, false}, {16, 5, true},  {17, 5, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(At(image, c.x, c.y), c.inked ? 0x40FF2020u : kEmptyColour) << c.x << "," << c.y;
  }
  // A zero-length capsule in the empty colour clears only around (10, 5), and the rest of the
  // stroke stays inked.
  FillCapsule(image, {10, 5}, {10, 5}, 4, kEmptyColour);  // the eraser's dot
  EXPECT_EQ(At(image, 10, 5), kEmptyColour);
  EXPECT_EQ(At(image, 5, 5), 0x40FF2020u);
}

TEST(ToolPixels, AStrokeOffThePictureTouchesNothing) {
  os::PixelImage image = Blank(8, 8);
  // Both strokes lie wholly outside the 8 by 8 picture, so every pixel stays 0.
  FillCapsule(image, {-50, -50}, {-20, -40}, 6, 0xFFFFFFFF);
  FillCapsule(image, {100, 4}, {200, 4}, 6, 0xFFFFFFFF);
  for (uint32_t pixel : image.pixels) EXPECT_EQ(pixel, 0u);
}

TEST(ToolPixels, TheSpotlightHoleIsARoundedSquareAroundTheCursor) {
  SpotlightFrame frame;
  frame.Paint(100, 80, {50, 40}, 20);  // box (30,20)-(70,60), corners 30 wide
  const os::PixelImage& picture = frame.picture();
  struct Case {
    int x, y;
    bool clear;
  } cases[] = {{50, 40, true},  {30, 40, true},  {29, 40, false}, {69, 40, true}, {70, 40, false},
               {50, 20, true},  {50, 19, false}, {50, 59, true},  {50, 60, false},
               {30, 20, false}, {40, 20, false}, {44, 20, true},  {69, 59, false}, {0, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(At(picture, c.x, c.y), c.clear ? 0u : kShadeColour) << c.x << "," << c.y;
}

TEST(ToolPixels, AMovedHoleLeavesNoTraceOfTheOldOne) {
  const Point path[] = {{50, 40}, {20, 40}, {50, 10}, {50, 75}, {500, 500}, {90, 5}};
  SpotlightFrame moving;
  // Each repaint, including centres off the picture, must match a frame painted fresh. A new
  // radius or a new picture size must not leave traces of the old hole either.
  for (const Point& centre : path) {
    moving.Paint(100, 80, centre, 20);
    SpotlightFrame fresh;
    fresh.Paint(100, 80, centre, 20);
    EXPECT_EQ(moving.picture().pixels, fresh.picture().pixels) << centre.x << "," << centre.y;
  }
  moving.Paint(100, 80, {50, 40}, 30);  // a larger radius
  SpotlightFrame fresh;
  fresh.Paint(100, 80, {50, 40}, 30);
  EXPECT_EQ(moving.picture().pixels, fresh.picture().pixels);
  moving.Paint(60, 50, {10, 10}, 8);  // another monitor size
  EXPECT_EQ(moving.picture().width, 60);
  EXPECT_EQ(At(moving.picture(), 10, 10), 0u);
  EXPECT_EQ(At(moving.picture(), 59, 49), kShadeColour);
}

TEST(ToolPixels, TheLaserDotIsARedOrGreenCoreInAWhiteRingOverAGlow) {
  const int a = 30;
  for (int mode : {0, 1}) {
    // The dot is 6a + 2 wide with its core at (3a, 3a). Mode 1 makes the core green and mode 0
    // red, each with alpha of at least 0xB4. 13 pixels right of the core is the near-white ring.
    // The corner and 16 pixels right of the core are fully transparent.
    const os::PixelImage dot = LaserDot(a, mode);
    ASSERT_EQ(dot.width, 6 * a + 2);
    const uint32_t core = At(dot, 3 * a, 3 * a);
    const uint32_t red = core >> 16 & 0xFF, green = core >> 8 & 0xFF, blue = core & 0xFF;
    EXPECT_GE(core >> 24, 0xB4u);
    if (mode == 1) {
      EXPECT_GT(green, red + 100) << std::hex << core;
    } else {
      EXPECT_GT(red, green + 100) << std::hex << core;
    }
    EXPECT_LT(blue, 0x60u) << std::hex << core;
    const uint32_t ring = At(dot, 3 * a + 13, 3 * a);  // 13.5 from the centre: the ring only
    EXPECT_GE(ring >> 24, 0xB4u);
    EXPECT_GE(ring & 0xFF, 0xE0u) << std::hex << ring;
    EXPECT_EQ(At(dot, 0, 0), 0u);
    EXPECT_EQ(At(dot, 3 * a + 16, 3 * a), 0u);  // beyond the glow
  }
}

TEST(ToolPixels, TheLensShowsTheCopyEnlargedInsideItsGreyFrame) {
  os::PixelImage source = Blank(4, 4);
  // Each source pixel is opaque and holds its own value i + 1, so every lens pixel shows which
  // source pixel it came from.
  for (int i = 0; i < 16; ++i) source.pixels[i] = 0xFF000000u | static_cast<uint32_t>(i + 1);
  os::PixelImage lens;
  PaintLens(lens, 100, source);  // border 2, the copy in (2,2)-(97,97)
  ASSERT_EQ(lens.width, 100);
  EXPECT_EQ(At(lens, 0, 0), 0u);               // outside the rounded frame
  EXPECT_EQ(At(lens, 1, 50), kLensFrameColour);  // the frame
  EXPECT_EQ(At(lens, 98, 50), kLensFrameColour);
  // The copy spans 96 pixels from x = 2, so each source pixel covers 24. x = 50 gives 48 / 24 = 2,
  // x = 96 gives 94 / 24 = 3, and row 50 maps to source row 2.
  EXPECT_EQ(At(lens, 50, 50), source.pixels[2 * 4 + 2]);
  EXPECT_EQ(At(lens, 2, 50), source.pixels[2 * 4 + 0]);
  EXPECT_EQ(At(lens, 96, 50), source.pixels[2 * 4 + 3]);
  EXPECT_EQ(At(lens, 50, 2), source.pixels[0 * 4 + 2]);
}

TEST(ToolPixels, APolygonFillsByTheAlternateRule) {
  os::PixelImage image = Blank(10, 10);
  // Two overlapping squares as one figure: their overlap is inside twice, so outside.
  FillPolygon(image, {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {4, 4}, {10, 4}, {10, 10}, {4, 10}, {4, 4}}, 7);
  EXPECT_EQ(At(image, 1, 1), 7u);
  EXPECT_EQ(At(image, 5, 5), 0u);
  EXPECT_EQ(At(image, 8, 8), 7u);
  EXPECT_EQ(At(image, 8, 1), 0u);
  FillPolygon(image, {{0, 0}, {5, 5}}, 9);  // two points enclose nothing
  EXPECT_EQ(At(image, 0, 0), 7u);
}

}  // namespace
}  // namespace px::test
