// What the capture editor copies: exactly the region, cut to the screen copy, with the
// annotations shifted onto it and mosaic strokes finding their blocks.
#include <gmock/gmock.h>

#include "editor_fixture.h"
#include "os/sim/sim_platform.h"
#include "tools/editor/editor_output.h"

namespace px::ScreenCapturer {
namespace {

using sim::CanvasCall;
using sim::CanvasOp;

// A screen copy of 300 x 200 whose pixels tell where they are.
PixelImage Screen() {
  // The vector starts empty and is filled row by row, so index y * 300 + x holds the pixel for (x,
  // y). The crop and the first and last checks rely on this row-major order.
  PixelImage screen{300, 200, {}};
  for (int y = 0; y < 200; ++y) {
    // Every pixel stores y from bit 12 up and x in the low 12 bits, under an opaque alpha byte.
    // Any x below 300 fits in 12 bits, so no two pixels are equal. For example, (50, 40) gives
    // 0xFF000000 | 0x28000 | 0x32 = 0xFF028032.
    for (int x = 0; x < 300; ++x) screen.pixels.push_back(0xFF000000u | static_cast<uint32_t>(y << 12 | x));
  }
  return screen;
}

// Uses the same packing as Screen, so expected pixels can be named by their position.
uint32_t At(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y << 12 | x); }

// Each case gives the region as left, top, right, bottom in screen pixels, whether ComposeOutput
// is expected to return true, the size of the image it should make, and the expected top-left and
// bottom-right pixels.
TEST(EditorOutput, ExactlyTheRegionCutToTheScreen) {
  struct Case {
    const char* name;
    IntRect region;
    bool made;
    int width, height;
    uint32_t first, last;
  };
  // Worked cases: "past the right and bottom edges" {250, 150, 400, 260} is cut at 300 x 200,
  // leaving 50 x 50 from (250, 150) to (299, 199). "drawn right to left" swaps the corners yet
  // gives the same 100 x 50 image. "empty" has zero width (60 to 60), so no image is made.
  const Case cases[] = {
      {"inside", {50, 40, 150, 90}, true, 100, 50, At(50, 40), At(149, 89)},
      {"drawn right to left", {150, 90, 50, 40}, true, 100, 50, At(50, 40), At(149, 89)},
      {"past the right and bottom edges", {250, 150, 400, 260}, true, 50, 50, At(250, 150), At(299, 199)},
      {"past the left and top edges (moved by a handle)", {-30, -20, 40, 30}, true, 40, 30, At(0, 0), At(39, 29)},
      {"larger than the screen", {-10, -10, 1000, 1000}, true, 300, 200, At(0, 0), At(299, 199)},
      {"outside the screen", {400, 300, 500, 400}, false, 0, 0, 0, 0},
      {"empty", {60, 60, 60, 90}, false, 0, 0, 0, 0},
  };
  const PixelImage screen = Screen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelImage out;
    // The screen copy is passed in both image positions, with no annotations.
    ASSERT_EQ(ComposeOutput(*os::Current().windows, screen, screen, {}, c.region, &out), c.made);
    if (!c.made) continue;
    EXPECT_EQ(out.width, c.width);
    EXPECT_EQ(out.height, c.height);
    // The size must match before front() and back() are read.
    ASSERT_EQ(out.pixels.size(), static_cast<size_t>(c.width) * c.height);
    EXPECT_EQ(out.pixels.front(), c.first);
    EXPECT_EQ(out.pixels.back(), c.last);
  }
}

TEST(EditorOutput, CropTakesThePartAsItIs) {
  // The rectangle {10, 20, 13, 22} excludes its right and bottom edges, so it yields 3 columns by
  // 2 rows. That is six pixels in row-major order.
  const PixelImage part = Crop(Screen(), {10, 20, 13, 22});
  EXPECT_EQ(part.pixels, std::vector<uint32_t>({At(10, 20), At(11, 20), At(12, 20), At(10, 21), At(11, 21), At(12, 21)}));
}

TEST(EditorOutput, AnnotationsAreShiftedOntoTheRegionInPaintOrder) {
  const PixelImage screen = Screen();
  AnnotationList annotations;
  // The rectangle sits at (60, 50) and the region starts at (50, 40), so on the output it lands at
  // (10, 10).
  annotations.push_back(NewAnnotation(kRectTool, 1, 0xFFEB2323, 60, 50));
  auto& rect = static_cast<RectAnnotation&>(*annotations.back());
  rect.width = 30;
  rect.height = 20;
  // The mosaic stroke at (70, 60) shifts to (20, 20), which is the circle centre checked below.
  annotations.push_back(NewAnnotation(kMosaicTool, 1, 0, 70, 60));
  PixelImage out;
  // Clears any earlier recorded paints, so LastPaint holds only this compose.
  sim::Sim().windows.Reset();
  ASSERT_TRUE(ComposeOutput(*os::Current().windows, screen, screen, annotations, {50, 40, 150, 90}, &out));
  const std::vector<CanvasCall> calls = sim::Sim().windows.LastPaint();
  // The four calls are save, clip, image, and the rectangle last; the indexing below needs at
  // least these.
  ASSERT_GE(calls.size(), 4u);
  // The mosaic first: its circle at the shifted point, over the mosaic image (cut to the
  // region: that image is gone with the call).
  EXPECT_EQ(calls[0].op, CanvasOp::kSave);
  EXPECT_EQ(calls[1].op, CanvasOp::kClipCircle);
  EXPECT_EQ(calls[1].points[0].x, 20);
  EXPECT_EQ(calls[1].points[0].y, 20);
  EXPECT_EQ(calls[2].op, CanvasOp::kImage);
  // The rectangle was pushed first but is still painted last; the mosaic's calls come before it.
  const CanvasCall& drawn = calls.back();
  EXPECT_EQ(drawn.op, CanvasOp::kRectangle);
  EXPECT_EQ(std::vector<float>({drawn.box.x, drawn.box.y, drawn.box.width}), std::vector<float>({10, 10, 30}));
  EXPECT_EQ(static_cast<const RectAnnotation&>(*annotations[0]).x, 60) << "the editor's own list is not moved";
}

}  // namespace
}  // namespace px::ScreenCapturer
