// The region snap's portable parts: the selection as the mouse makes it and the
// thresholds that make it a region, what a capture copies on plain and scaled monitors,
// the lasso's mask, the clipboard block's bytes and the saved files' names.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "os/sim/sim_platform.h"
#include "tools/snap/dib_block.h"
#include "tools/snap/snap_names.h"
#include "tools/snap/snap_selection.h"

namespace px::test {
namespace {

using namespace tools::snap;
using os::Point;
using os::Rect;

// Formats a rectangle as (left,top)-(right,bottom), so failures show all four edges.
std::string Print(const Rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Copies each text unit into one char, which is enough for the ASCII names compared here.
std::string Narrow(const os::Text& text) { return std::string(text.begin(), text.end()); }

// ---------------------------------------------------------------------------
// Selection

struct DragCase {
  const char* name;
  SnapMode mode;
  std::vector<Point> drag;  // down at the first, moves, up at the last
  // Whether HasRegion must be true after the drag, and the bounds it must leave.
  bool region;
  Rect bounds;
};

class SnapDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(SnapDragTest, TheDragMakesARegionOnlyWhenItEnclosesPixels) {
  const DragCase& c = GetParam();
  SnapSelection selection;
  selection.Reset(c.mode);
  selection.Begin(c.drag.front());
  EXPECT_TRUE(selection.selecting());
  // Only the points between the first and the last go to Extend.
  for (size_t i = 1; i + 1 < c.drag.size(); ++i) selection.Extend(c.drag[i]);
  selection.Finish(c.drag.back());
  EXPECT_FALSE(selection.selecting());
  EXPECT_EQ(selection.HasRegion(), c.region);
  EXPECT_EQ(Print(selection.Bounds()), Print(c.bounds));
}

// Bounds span the smallest and largest x and y of the points that count. For a rectangle only the
// first and last points count, so (300,10) in RectangleLongDrag is ignored. For a lasso all points
// count, giving x 8 to 32 and y 8 to 35 for seven points. A rectangle needs nonzero width and
// height, so a click or a flat drag makes no region, while (10,10) to (11,11) does. A lasso needs
// three points not on one line.
INSTANTIATE_TEST_SUITE_P(
    Drags, SnapDragTest,
    ::testing::Values(
        // The rectangle shown, from the start to where the button came up, however long
        // the drag.
        DragCase{"RectangleLongDrag", SnapMode::kRectangle,
                 {{10, 10}, {12, 11}, {14, 12}, {16, 13}, {18, 14}, {20, 15}, {22, 16}, {24, 17}, {26, 18},
                  {28, 19}, {30, 20}, {300, 10}, {200, 90}},
                 true, {10, 10, 200, 90}},
        DragCase{"RectangleBackwards", SnapMode::kRectangle, {{200, 90}, {150, 40}, {10, 10}}, true, {10, 10, 200, 90}},
        DragCase{"RectangleOnePixel", SnapMode::kRectangle, {{10, 10}, {11, 11}}, true, {10, 10, 11, 11}},
        DragCase{"RectangleClick", SnapMode::kRectangle, {{10, 10}, {10, 10}}, false, {10, 10, 10, 10}},
        DragCase{"RectangleFlat", SnapMode::kRectangle, {{10, 10}, {60, 10}}, false, {10, 10, 60, 10}},
        DragCase{"LassoTriangle", SnapMode::kFreeHand, {{10, 10}, {40, 10}, {25, 40}}, true, {10, 10, 40, 40}},
        DragCase{"LassoOfSevenPoints", SnapMode::kFreeHand,
                 {{10, 10}, {20, 8}, {30, 12}, {32, 25}, {25, 35}, {12, 30}, {8, 20}}, true, {8, 8, 32, 35}},
        DragCase{"LassoTwoPoints", SnapMode::kFreeHand, {{10, 10}, {40, 40}}, false, {10, 10, 40, 40}},
        DragCase{"LassoOnALine", SnapMode::kFreeHand, {{10, 10}, {20, 10}, {30, 10}}, false, {10, 10, 30, 10}},
        DragCase{"LassoClick", SnapMode::kFreeHand, {{10, 10}, {10, 10}}, false, {10, 10, 10, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// Extend returns true only for a new point during a drag; it returns false before Begin, for a
// repeated point and after Finish. The finished lasso holds the Begin, one Extend and the Finish
// point. A new Begin drops them, and Reset clears all and sets the mode.
TEST(SnapSelectionTest, MovesOutsideADragChangeNothingAndANewDragForgetsTheOld) {
  SnapSelection selection;
  selection.Reset(SnapMode::kFreeHand);
  EXPECT_FALSE(selection.Extend({5, 5}));
  selection.Begin({10, 10});
  EXPECT_TRUE(selection.Extend({40, 10}));
  EXPECT_FALSE(selection.Extend({40, 10}));  // the same point again
  selection.Finish({25, 40});
  EXPECT_FALSE(selection.Extend({90, 90}));
  EXPECT_EQ(selection.points().size(), 3u);
  selection.Begin({70, 70});
  EXPECT_EQ(selection.points().size(), 1u);
  EXPECT_FALSE(selection.HasRegion());
  selection.Reset(SnapMode::kRectangle);
  EXPECT_TRUE(selection.points().empty());
  EXPECT_EQ(selection.mode(), SnapMode::kRectangle);
}

// ---------------------------------------------------------------------------
// What a capture copies

SnapSelection Made(SnapMode mode, const std::vector<Point>& drag) {
  // Builds a finished selection the same way the drag test does.
  SnapSelection selection;
  selection.Reset(mode);
  selection.Begin(drag.front());
  for (size_t i = 1; i + 1 < drag.size(); ++i) selection.Extend(drag[i]);
  selection.Finish(drag.back());
  return selection;
}

os::Monitor MonitorAt(Rect area, uint32_t mode_width, uint32_t mode_height) {
  // A monitor whose desktop area and display mode may differ in size; the third mode field is left
  // 0.
  os::Monitor monitor;
  monitor.area = area;
  monitor.mode = {mode_width, mode_height, 0};
  return monitor;
}

// Selection points are offsets from the monitor's top left: on LeftAndAbove, (10,10) becomes
// (-1270,-190). When the mode is larger than the area, offsets are scaled. At 2560/2048 = 1.25,
// the left 10 gives 12.5, expected as 12, and the right 60 gives 75; ScaledSecond then adds the
// monitor's left 1920. A click takes the whole monitor in pixels, so its right edge is 1920 + 2560
// = 4480.
TEST(SnapCaptureTest, TheRegionOnItsMonitorInPhysicalPixels) {
  const SnapSelection rectangle = Made(SnapMode::kRectangle, {{10, 10}, {60, 40}});
  const SnapSelection click = Made(SnapMode::kRectangle, {{10, 10}, {10, 10}});
  struct Case {
    const char* name;
    const SnapSelection& selection;
    os::Monitor monitor;
    Rect area;
  } cases[] = {
      {"Primary", rectangle, MonitorAt({0, 0, 1920, 1080}, 1920, 1080), {10, 10, 60, 40}},
      {"Second", rectangle, MonitorAt({1920, 0, 3200, 800}, 1280, 800), {1930, 10, 1980, 40}},
      {"LeftAndAbove", rectangle, MonitorAt({-1280, -200, 0, 824}, 1280, 1024), {-1270, -190, -1220, -160}},
      // 125 %: the desktop area is 2048 units wide and the display 2560 pixels.
      {"Scaled", rectangle, MonitorAt({0, 0, 2048, 1152}, 2560, 1440), {12, 12, 75, 50}},
      {"ScaledSecond", rectangle, MonitorAt({1920, 0, 3968, 1152}, 2560, 1440), {1932, 12, 1995, 50}},
      {"ClickTakesTheMonitor", click, MonitorAt({1920, 0, 3968, 1152}, 2560, 1440), {1920, 0, 4480, 1440}},
  };
  for (const Case& c : cases) {
    const SnapCapture capture = CaptureOf(c.selection, c.monitor);
    EXPECT_EQ(Print(capture.area), Print(c.area)) << c.name;
    // A rectangle carries no lasso outline.
    EXPECT_TRUE(capture.lasso.empty()) << c.name;
  }
}

TEST(SnapCaptureTest, ALassoOfAFewPointsIsCutToItsOwnBox) {
  const SnapSelection lasso = Made(SnapMode::kFreeHand, {{10, 10}, {40, 10}, {25, 40}});
  // The three points' box, offset by the monitor's left 1920, becomes the area. The lasso points
  // are kept relative to that box: (10,10) becomes (0,0), (40,10) becomes x 30, and (25,40)
  // becomes (15,30).
  const SnapCapture capture = CaptureOf(lasso, MonitorAt({1920, 0, 3200, 800}, 1280, 800));
  EXPECT_EQ(Print(capture.area), Print({1930, 10, 1960, 40}));
  ASSERT_EQ(capture.lasso.size(), 3u);
  EXPECT_EQ(capture.lasso[0].x, 0);
  EXPECT_EQ(capture.lasso[1].x, 30);
  EXPECT_EQ(capture.lasso[2].x, 15);
  EXPECT_EQ(capture.lasso[2].y, 30);
}

TEST(SnapCaptureTest, PixelsOutsideTheLassoBecomeTransparent) {
  os::PixelImage image{4, 4, std::vector<uint32_t>(16, 0xFFAABBCC)};
  // With index = y * 4 + x, index 3 is (3,0), where x + y = 3, so that pixel is cleared to 0.
  MaskOutside(image, {{0, 0}, {4, 0}, {0, 4}});
  const std::set<int> kept = {0, 1, 2, 4, 5, 8};  // x + y < 3
  for (int i = 0; i < 16; ++i) EXPECT_EQ(image.pixels[i], kept.count(i) != 0 ? 0xFFAABBCCu : 0u) << i;
}

// ---------------------------------------------------------------------------
// The overlay's picture

TEST(SnapOverlayTest, DimmedWithTheRegionCutClearOnlyOnceMade) {
  // The same frame is filled three times, and the pixels checked are rewritten each time, so
  // earlier states do not carry over.
  os::PixelImage frame{40, 30, std::vector<uint32_t>(40 * 30)};
  SnapSelection selection;
  selection.Reset(SnapMode::kRectangle);
  FillSnapOverlay(frame, selection);
  EXPECT_EQ(frame.pixels[0], 0x01000000u);
  selection.Begin({10, 10});
  selection.Extend({30, 20});
  FillSnapOverlay(frame, selection);
  EXPECT_EQ(frame.pixels[15 * 40 + 15], 0x01000000u) << "not dimmed while dragging";
  selection.Finish({30, 20});
  FillSnapOverlay(frame, selection);
  EXPECT_EQ(frame.pixels[0], kDimColour);
  EXPECT_EQ(frame.pixels[15 * 40 + 15], 0x01000000u);
  // Column 30 is dimmed and column 29 is not, so the cut runs from x 10 up to but not including
  // 30, the bounds' exclusive right edge.
  EXPECT_EQ(frame.pixels[15 * 40 + 30], kDimColour);
  EXPECT_EQ(frame.pixels[15 * 40 + 29], 0x01000000u);
}

TEST(SnapOverlayTest, TheOutlineWhileDraggingAndTheCrosshairAlways) {
  os::PixelImage frame{40, 30, std::vector<uint32_t>(40 * 30)};
  // Draws on a simulated canvas over the frame with the cursor at (20,15). Each recorded call is
  // rendered as its op number, stroke colour and width, plus the box for rectangles and the point
  // count for line lists.
  auto marks = [&](const SnapSelection& selection, bool crosshair = true) {
    std::string text;
    if (std::unique_ptr<os::Canvas> canvas = sim::Sim().windows.CanvasOn(frame)) {
      DrawSnapMarks(*canvas, selection, {20, 15}, crosshair);
    }
    for (const sim::CanvasCall& call : sim::Sim().windows.LastPaint()) {
      char line[96];
      std::snprintf(line, sizeof(line), "%d %08X %.0f", static_cast<int>(call.op), call.stroke.colour,
                    call.stroke.width);
      text += line;
      if (call.op == sim::CanvasOp::kRectangle) {
        std::snprintf(line, sizeof(line), " %.0f,%.0f %.0fx%.0f", call.box.x, call.box.y, call.box.width,
                      call.box.height);
        text += line;
      }
      if (call.op == sim::CanvasOp::kLines) text += " " + std::to_string(call.points.size()) + " points";
      text += "; ";
    }
    return text;
  };
  // The crosshair alone is four calls of op 2: two wide ones and then two thin ones in another
  // colour.
  const std::string cross = "2 80000000 3; 2 80000000 3; 2 C8FF1919 1; 2 C8FF1919 1; ";
  SnapSelection rectangle;
  rectangle.Reset(SnapMode::kRectangle);
  EXPECT_EQ(marks(rectangle), cross);
  rectangle.Begin({30, 20});
  rectangle.Extend({10, 5});
  // Dragged from (30,20) back to (10,5), the outline's box is normalised to start at (10,5), 20 by
  // 15. It is drawn wide and then thin, before the crosshair.
  EXPECT_EQ(marks(rectangle), "0 FFFF2020 3 10,5 20x15; 0 B4000000 1 10,5 20x15; " + cross);
  rectangle.Finish({10, 5});
  EXPECT_EQ(marks(rectangle), cross) << "no outline once made";
  EXPECT_EQ(marks(rectangle, false), "") << "the host's cut cursor instead of the crosshair";
  SnapSelection lasso;
  lasso.Reset(SnapMode::kFreeHand);
  lasso.Begin({1, 1});
  lasso.Extend({9, 1});
  lasso.Extend({5, 8});
  // An unfinished lasso is drawn as a line list of its three points, again wide and then thin.
  EXPECT_EQ(marks(lasso), "3 FFFF2020 3 3 points; 3 B4000000 1 3 points; " + cross);
}

// ---------------------------------------------------------------------------
// The clipboard block

TEST(DibBlockTest, HeaderThenRowsBottomUpThenTwelveZeros) {
  // Each pixel is written as its four bytes, lowest first, so 0xFF070809 becomes 9, 8, 7, 0xFF.
  // The last pixel's zero alpha is kept, not made opaque.
  const os::PixelImage image{2, 2, {0xFF010203, 0xFF040506, 0xFF070809, 0x00000000}};
  const std::vector<uint8_t> expected = {
      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0,  // size, width, height, planes, bits
      0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  // compression, image size, resolutions
      0,  0, 0, 0, 0, 0, 0, 0,                           // colours used, important
      9,  8, 7, 0xFF, 0, 0, 0, 0,                        // the bottom row first
      3,  2, 1, 0xFF, 6, 5, 4, 0xFF,                     //
      0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(DibBlock(image), expected);
}

// The 52 bytes are the 40-byte header and the 12 trailing zeros. Rows need no padding because each
// pixel is four bytes, even at the odd width 641. Byte 40 is the first pixel's lowest byte, 0x56
// of 0xFF123456.
TEST(DibBlockTest, EverySizeHasFiftyTwoBytesBesideItsPixels) {
  for (const auto& size : {std::pair<int, int>{1, 1}, {3, 1}, {1, 5}, {641, 479}}) {
    const os::PixelImage image{size.first, size.second,
                               std::vector<uint32_t>(static_cast<size_t>(size.first) * size.second, 0xFF123456)};
    const std::vector<uint8_t> block = DibBlock(image);
    EXPECT_EQ(block.size(), static_cast<size_t>(size.first) * size.second * 4 + 52);
    EXPECT_EQ(block[40], 0x56);
    EXPECT_EQ(block[43], 0xFF) << "opaque";
  }
}

// ---------------------------------------------------------------------------
// File names

TEST(SnapNamesTest, TheTwentyFourHourClockWhateverTheLocale) {
  struct Case {
    os::LocalTime time;
    int copy;
    const char* name;
  } cases[] = {
      {{2024, 3, 5, 2, 7, 9}, 1, "screen_2024-03-05_02h07m09s.png"},
      {{2024, 3, 5, 14, 7, 9}, 1, "screen_2024-03-05_14h07m09s.png"},
      {{2024, 12, 31, 23, 59, 59}, 1, "screen_2024-12-31_23h59m59s.png"},
      {{2024, 3, 5, 0, 0, 0}, 1, "screen_2024-03-05_00h00m00s.png"},
      {{2024, 3, 5, 14, 7, 9}, 2, "screen_2024-03-05_14h07m09s (2).png"},
  };
  // Hours are two digits from 00 to 23, and only copies from 2 on add a suffix in brackets.
  for (const Case& c : cases) EXPECT_EQ(Narrow(SnapFileName(c.time, c.copy)), c.name);
  // SnapFolder appends a Screen Snap folder to the given path.
  EXPECT_EQ(Narrow(SnapFolder(u"C:\\Users\\me\\Desktop")), "C:\\Users\\me\\Desktop\\Screen Snap");
}

TEST(SnapNamesTest, TwoSavesInOneSecondNeverOverwriteAnotherPicture) {
  const os::LocalTime time{2024, 3, 5, 14, 7, 9};
  const os::Text folder = u"D\\Screen Snap";
  const os::Text first = folder + u"\\screen_2024-03-05_14h07m09s.png";
  const os::Text second = folder + u"\\screen_2024-03-05_14h07m09s (2).png";
  std::set<os::Text> files;
  auto exists = [&files](const os::Text& path) { return files.count(path) != 0; };
  // With an empty current path, the first free name is returned: the plain one, then (2) once the
  // plain one exists.
  EXPECT_EQ(SnapPath(folder, time, u"", exists), first);
  files.insert(first);
  EXPECT_EQ(SnapPath(folder, time, u"", exists), second) << "another capture";
  // A current path is returned as it is even though that file exists, so saving the same capture
  // again reuses its own name.
  EXPECT_EQ(SnapPath(folder, time, first, exists), first) << "the same capture again";
  files.insert(second);
  EXPECT_EQ(SnapPath(folder, time, second, exists), second);
  EXPECT_EQ(Narrow(SnapPath(folder, time, u"", exists)), Narrow(folder) + "\\screen_2024-03-05_14h07m09s (3).png");
  // When every candidate exists, the result is empty text.
  EXPECT_EQ(SnapPath(folder, time, u"", [](const os::Text&) { return true; }), u"") << "every name taken";
}

}  // namespace
}  // namespace px::test
