// What the canvas draws for windows beyond the annotations: rounded paths filled and
// outlined, regular and bold text, text centred and wrapped in a box, pictures scaled
// into a rectangle, clearing to transparent, and a canvas on a picture in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/round_path.h"
#include "os/win32/win32_canvas.h"
#include "render_harness.h"

namespace px::test {
namespace {

using os::PathSegment;
using os::win32::GdiplusCanvas;

// The picture is 200 x 120; the probes and boxes below lie inside it.
constexpr int kWidth = 200, kHeight = 120;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kOlive = 0xFF718C51;
constexpr uint32_t kBlack = 0xFF000000;

// Lets each test draw anything through the os::Canvas interface onto a GdiplusCanvas over the
// background.
Pixels DrawOn(uint32_t background, const std::function<void(os::Canvas&)>& draw, const std::string& tag = "") {
  return Render(
      kWidth, kHeight, background,
      [&](Gdiplus::Graphics& graphics) {
        GdiplusCanvas canvas(graphics);
        draw(canvas);
      },
      tag);
}

struct Probe {
  int x, y;
};

// The pixels that differ from the background, and the box around them.
struct Ink {
  int count = 0;
  Area box{kWidth, kHeight, 0, 0};
};

Ink InkOf(const Pixels& pixels, uint32_t background) {
  Ink ink;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      // A tolerance of 40 keeps faint antialiased pixels next to the background from counting as
      // ink.
      if (Near(pixels.At(x, y), background, 40)) continue;
      ++ink.count;
      ink.box = {std::min(ink.box.left, x), std::min(ink.box.top, y), std::max(ink.box.right, x + 1),
                 std::max(ink.box.bottom, y + 1)};
    }
  }
  return ink;
}

TEST(CanvasRendering, ARoundedPathFillsInsideAndLeavesItsCornersOut) {
  PathSegment segments[core::kMaxRoundSegments];
  // The probes read this as the rectangle 20..180 by 20..100 with corner radius 24. A point at
  // 21,21 lies outside a corner that large, while 25,60 lies on the straight edge.
  const int count = core::RoundOutline(20, 20, 160, 80, 24, 0, segments);
  const Pixels pixels = DrawOn(kWhite, [&](os::Canvas& canvas) { canvas.FillPath(kOlive, segments, count); });
  for (Probe probe : {Probe{100, 60}, Probe{25, 60}, Probe{175, 60}, Probe{100, 23}, Probe{100, 97}}) {
    EXPECT_TRUE(Near(pixels.At(probe.x, probe.y), kOlive)) << probe.x << "," << probe.y << " " << Hex(pixels.At(probe.x, probe.y));
  }
  for (Probe probe : {Probe{21, 21}, Probe{178, 21}, Probe{21, 98}, Probe{178, 98}, Probe{10, 60}}) {
    EXPECT_EQ(pixels.At(probe.x, probe.y), kWhite) << probe.x << "," << probe.y;
  }
}

TEST(CanvasRendering, ARoundedPathOutlineFollowsTheEdgeOnly) {
  PathSegment segments[core::kMaxRoundSegments];
  const int count = core::RoundOutline(20, 20, 160, 80, 16, 0, segments);
  // The pen is 4 wide and centred on the edge, so pixels on y 20 and x 180 turn dark.
  const Pixels pixels =
      DrawOn(kWhite, [&](os::Canvas& canvas) { canvas.DrawPath({kBlack, 4}, segments, count); });
  EXPECT_TRUE(Near(pixels.At(100, 20), kBlack, 60)) << Hex(pixels.At(100, 20));
  EXPECT_TRUE(Near(pixels.At(180, 60), kBlack, 60)) << Hex(pixels.At(180, 60));
  EXPECT_EQ(pixels.At(100, 60), kWhite);
  EXPECT_EQ(pixels.At(21, 21), kWhite);  // the corner is rounded off
}

TEST(CanvasRendering, BoldTextCarriesMoreInkThanRegular) {
  const os::Text text = u"Saved !! 100%";
  auto draw = [&](bool bold) {
    return DrawOn(
        kWhite,
        [&](os::Canvas& canvas) { canvas.DrawText(text, {u"Tahoma", 24, bold}, kBlack, {5, 40}); },
        bold ? "bold" : "regular");
  };
  const Ink regular = InkOf(draw(false), kWhite), bold = InkOf(draw(true), kWhite);
  EXPECT_GT(regular.count, 100);
  // Integer arithmetic: bold must exceed regular by more than 10 %. For 500 regular pixels that
  // means more than 550.
  EXPECT_GT(bold.count, regular.count * 11 / 10) << "regular " << regular.count << ", bold " << bold.count;
}

TEST(CanvasRendering, CentredTextSitsInTheMiddleOfItsBox) {
  const os::RectF box{0, 0, kWidth - 1.0f, kHeight - 1.0f};
  const Pixels pixels = DrawOn(kOlive, [&](os::Canvas& canvas) {
    canvas.DrawTextCentred(u"Notice", {u"Tahoma", 30, false}, kWhite, box);
  });
  // The ink box's centre is compared with the picture's centre. The vertical tolerance is twice
  // the horizontal one.
  const Ink ink = InkOf(pixels, kOlive);
  ASSERT_GT(ink.count, 50);
  const int centre_x = (ink.box.left + ink.box.right) / 2, centre_y = (ink.box.top + ink.box.bottom) / 2;
  EXPECT_NEAR(centre_x, kWidth / 2, 4);
  EXPECT_NEAR(centre_y, kHeight / 2, 8);
}

// Too long for its box: the first lines show, from the box's top, and nothing outside.
TEST(CanvasRendering, CentredTextWrapsAndStaysInsideItsBox) {
  // The box spans x 40..160 and y 30..90, which are the bounds checked below.
  const os::RectF box{40, 30, 120, 60};
  os::Text text;
  for (int i = 0; i < 200; ++i) text += u"word ";
  const Pixels pixels = DrawOn(kWhite, [&](os::Canvas& canvas) {
    canvas.DrawTextCentred(text, {u"Tahoma", 14, false}, kBlack, box);
  });
  const Ink ink = InkOf(pixels, kWhite);
  ASSERT_GT(ink.count, 100);
  EXPECT_GE(ink.box.left, 40);
  EXPECT_GE(ink.box.top, 30);
  EXPECT_LE(ink.box.right, 160);
  EXPECT_LE(ink.box.bottom, 90);
  EXPECT_GT(ink.box.bottom - ink.box.top, 20) << "more than one line";
}

TEST(CanvasRendering, MeasuredTextWrapsAndNeverExceedsTheLayout) {
  // Measuring needs a canvas, so the checks run inside a render whose pixels are unused. The 500
  // words must wrap to between 200 and 300 wide and stay within the 200-pixel height.
  Pixels unused = DrawOn(kWhite, [&](os::Canvas& canvas) {
    const os::FontSpec font{u"Tahoma", 20, false};
    const os::SizeF line = canvas.MeasureText(u"Saved !!", font, {1000, 1000});
    EXPECT_GT(line.width, 40);
    EXPECT_GT(line.height, 15);
    EXPECT_LT(line.height, 40);
    os::Text text;
    for (int i = 0; i < 500; ++i) text += u"word ";
    const os::SizeF wrapped = canvas.MeasureText(text, font, {300, 200});
    EXPECT_LE(wrapped.width, 300);
    EXPECT_GT(wrapped.width, 200);
    EXPECT_LE(wrapped.height, 200);
    EXPECT_GT(wrapped.height, 3 * line.height);
    const os::SizeF two_lines = canvas.MeasureText(u"Saved\n!!", font, {1000, 1000});
    // An explicit line break must give two line heights, within 3 pixels.
    EXPECT_NEAR(two_lines.height, 2 * line.height, 3);
  });
  (void)unused;
}

TEST(CanvasRendering, ClearMakesEveryPixelTransparent) {
  // A tolerance of 0 demands an exact 0 for every pixel, so no olive may remain.
  const Pixels pixels = DrawOn(kOlive, [](os::Canvas& canvas) { canvas.Clear(0); });
  EXPECT_EQ(CountNear(pixels, {0, 0, kWidth, kHeight}, 0, 0), kWidth * kHeight);
}

TEST(CanvasRendering, APictureIsScaledIntoItsRectangle) {
  constexpr uint32_t kRed = 0xFFEB2323, kBlue = 0xFF1E8CFF, kGreen = 0xFF23B04A;
  // Four 10 x 10 quadrants, each scaled to 40 x 40.
  Gdiplus::Bitmap picture(20, 20, PixelFormat32bppARGB);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) picture.SetPixel(x, y, Gdiplus::Color(y < 10 ? (x < 10 ? kRed : kBlue) : (x < 10 ? kGreen : kBlack)));
  }
  // The 20 x 20 picture fills 40..120 by 20..100, so each 10-pixel quadrant becomes 40 pixels.
  // 60,40 is the middle of the red quadrant, and x 30 and x 130 fall outside the picture.
  const Pixels pixels = DrawOn(kWhite, [&](os::Canvas& canvas) { canvas.DrawPicture(picture, {40, 20, 80, 80}); });
  EXPECT_TRUE(Near(pixels.At(60, 40), kRed, 8)) << Hex(pixels.At(60, 40));
  EXPECT_TRUE(Near(pixels.At(100, 40), kBlue, 8)) << Hex(pixels.At(100, 40));
  EXPECT_TRUE(Near(pixels.At(60, 80), kGreen, 8)) << Hex(pixels.At(60, 80));
  EXPECT_TRUE(Near(pixels.At(100, 80), kBlack, 8)) << Hex(pixels.At(100, 80));
  EXPECT_EQ(pixels.At(30, 50), kWhite);
  EXPECT_EQ(pixels.At(130, 50), kWhite);
}

TEST(CanvasRendering, ACanvasOnAPictureStartsFromItAndWritesBack) {
  os::PixelImage picture{60, 40, std::vector<uint32_t>(60 * 40, kOlive)};
  {
    // The drawing reaches the picture only when this canvas is destroyed at the end of the block,
    // so the checks come after it.
    std::unique_ptr<os::Canvas> canvas = os::win32::CanvasOnPicture(picture);
    ASSERT_NE(canvas, nullptr);
    canvas->FillRectangle(0x80FFFFFF, {10, 10, 20, 10});
  }
  EXPECT_EQ(picture.pixels[5 * 60 + 5], kOlive);
  // Half white over olive: (0x71 + 0xFF) / 2 = 0xB8, (0x8C + 0xFF) / 2 = 0xC5, (0x51 + 0xFF) / 2 =
  // 0xA8. The rectangle covers x 10..30 and y 10..20, so 15,15 is inside it and 5,5 is not.
  EXPECT_TRUE(Near(picture.pixels[15 * 60 + 15], 0xFFB8C5A8, 6)) << Hex(picture.pixels[15 * 60 + 15]);
  os::PixelImage empty;
  // A picture with no pixels gives no canvas at all.
  EXPECT_EQ(os::win32::CanvasOnPicture(empty), nullptr);
}

}  // namespace
}  // namespace px::test
