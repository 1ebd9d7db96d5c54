// What each annotation draws with GDI+: its colour where the shape is, the background
// everywhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "os/win32/win32_canvas.h"
#include "render_harness.h"
#include "tools/annotations/annotations.h"
#include "tools/annotations/mosaic_image.h"

namespace px::test {
namespace {

using namespace ScreenCapturer;

// Every probe and area in this file lies inside this 200 x 150 picture.
constexpr int kWidth = 200, kHeight = 150;
// Colours are 0xAARRGGBB, so the top byte is alpha; all three here are opaque.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFEB2323;
constexpr uint32_t kBlue = 0xFF1E8CFF;

// Fills a fresh picture with the background and lets the annotation draw itself through a
// GdiplusCanvas. The mosaic image is passed to Draw unchanged. The tag goes to Render, which uses
// it in the PNG file name when output is requested.
Pixels DrawOn(uint32_t background, const AnnotationObject& annotation, const PixelImage* mosaic = nullptr,
              const std::string& tag = "") {
  return Render(
      kWidth, kHeight, background,
      [&](Gdiplus::Graphics& graphics) {
        os::win32::GdiplusCanvas canvas(graphics);
        annotation.Draw(canvas, mosaic);
      },
      tag);
}

// CountChangedOutside excludes this area, so the fields must keep Area's left, top, right, bottom
// order.
Area AreaOf(const IntRect& bounds) { return {bounds.left, bounds.top, bounds.right, bounds.bottom}; }

struct Probe {
  int x, y;
};

// A picture of one annotation is checked at probes chosen far enough from the stroke's edge that
// antialiasing cannot flip the result either way.
struct ShapeCase {
  const char* name;
  std::function<std::unique_ptr<AnnotationObject>()> make;
  std::vector<Probe> painted;  // well inside the stroke
  std::vector<Probe> clear;    // well away from it
};

// The pen is 12 wide, so its round caps reach 6 pixels past the end points.
std::unique_ptr<AnnotationObject> RedPen(std::vector<PointF> points) {
  auto pen = std::make_unique<PenAnnotation>(kRed, 12);
  pen->points = std::move(points);
  return pen;
}

// Painted probes only need to be near red, because antialiasing may blend them. Clear probes must
// be exactly white. In the rect case the edges fall at x 40 and 160 and at y 30 and 110. The probe
// at 47,70 is 7 pixels inside the left edge, which is more than half of the width of 5. For the
// pen, 26,30 lies inside the cap at the start point, while 17,30 lies 13 pixels away from it.
TEST(AnnotationRendering, EachShapePaintsItsColourOnlyWhereItIs) {
  const ShapeCase cases[] = {
      {"rect", [] { return std::make_unique<RectAnnotation>(kRed, 5, 40, 30, 120, 80); },
       {{40, 70}, {160, 70}, {100, 30}, {100, 110}, {41, 31}},
       {{100, 70}, {47, 70}, {33, 70}, {100, 117}}},
      {"ellipse", [] { return std::make_unique<EllipseAnnotation>(kRed, 5, 40, 30, 120, 80); },
       {{40, 70}, {160, 70}, {100, 30}, {100, 110}},
       {{100, 70}, {45, 35}, {33, 70}, {100, 117}}},
      {"pen", [] { return RedPen({{30, 30}, {100, 100}, {170, 40}}); },
       {{30, 30}, {65, 65}, {100, 100}, {170, 40}, {26, 30}},
       {{100, 40}, {30, 120}, {17, 30}}},
      {"arrow", [] { return std::make_unique<ArrowAnnotation>(kRed, 5, 20, 75, 180, 75); },
       {{20, 75}, {60, 75}, {150, 75}, {175, 75}, {165, 80}, {165, 70}},
       {{60, 82}, {165, 88}, {14, 75}, {185, 75}}},
  };
  for (const ShapeCase& c : cases) {
    const std::unique_ptr<AnnotationObject> annotation = c.make();
    const Pixels pixels = DrawOn(kWhite, *annotation, nullptr, c.name);
    for (const Probe& p : c.painted) {
      EXPECT_TRUE(Near(pixels.At(p.x, p.y), kRed)) << c.name << " at " << p.x << "," << p.y << ": " << Hex(pixels.At(p.x, p.y));
    }
    for (const Probe& p : c.clear) {
      EXPECT_EQ(pixels.At(p.x, p.y), kWhite) << c.name << " at " << p.x << "," << p.y << ": " << Hex(pixels.At(p.x, p.y));
    }
    // No pixel may change outside GetBounds. A bounds that omits half the stroke width or the
    // arrow head fails here.
    EXPECT_EQ(CountChangedOutside(pixels, AreaOf(annotation->GetBounds()), kWhite), 0) << c.name;
  }
}

// Each of these is too small or too empty to draw: a one-point pen, a one-point highlighter, a 2 x
// 1 arrow, a text whose text is never set, and a mosaic with no points and no mosaic image.
TEST(AnnotationRendering, WhatDrawsNothingLeavesEveryPixel) {
  HighlighterAnnotation dot(kBlue, 12);
  dot.points = {{100, 75}};
  const std::unique_ptr<AnnotationObject> nothing[] = {
      RedPen({{100, 75}}),
      dot.Clone(),
      std::make_unique<ArrowAnnotation>(kRed, 5, 100, 75, 102, 76),
      std::make_unique<TextAnnotation>(kRed, 20, 10, 10),
      std::make_unique<MosaicAnnotation>(20),
  };
  for (const auto& annotation : nothing) {
    // The empty area excludes nothing, so every pixel of the picture must still be white.
    EXPECT_EQ(CountChangedOutside(DrawOn(kWhite, *annotation), {0, 0, 0, 0}, kWhite), 0) << "type " << annotation->type;
  }
}

// The line runs along y 75. The probes check that pixels 10 below it are still coloured and pixels
// 20 below it are untouched.
TEST(AnnotationRendering, HighlighterIsHalfTransparent) {
  HighlighterAnnotation highlighter(kBlue, 12);
  highlighter.points = {{30, 75}, {170, 75}};
  // Over nothing, the stroke keeps its colour at alpha 0x80.
  const Pixels alone = DrawOn(0x00000000, highlighter, nullptr, "transparent");
  // On a transparent background the colour channels come back unchanged and only alpha drops to
  // 0x80.
  EXPECT_TRUE(Near(alone.At(100, 75), 0x801E8CFF, 2)) << Hex(alone.At(100, 75));
  EXPECT_TRUE(Near(alone.At(100, 85), 0x801E8CFF, 2)) << Hex(alone.At(100, 85));
  EXPECT_EQ(alone.At(100, 95), 0u);
  // Over white, half of each.
  const Pixels over_white = DrawOn(kWhite, highlighter, nullptr, "white");
  // Each channel is the mean of blue and white, for example (0x1E + 0xFF) / 2 = 0x8E and (0x8C +
  // 0xFF) / 2 = 0xC5.
  EXPECT_TRUE(Near(over_white.At(100, 75), 0xFF8EC5FF, 3)) << Hex(over_white.At(100, 75));
  EXPECT_EQ(CountChangedOutside(over_white, AreaOf(highlighter.GetBounds()), kWhite), 0);
}

// A picture with detail below the block size: a checkerboard of white and a colour
// that changes with the position, so that every block has its own average.
PixelImage Checkerboard() {
  // Squares where x + y is even are white. The others take a colour built from x and y, so
  // neighbouring pixels always differ.
  PixelImage picture{kWidth, kHeight, std::vector<uint32_t>(kWidth * kHeight)};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      picture.pixels[y * kWidth + x] = (x + y) % 2 == 0 ? kWhite : 0xFF000000u | x << 16 | (y * 2) << 8;
    }
  }
  return picture;
}

// Clamping t to 0..1 measures to the nearest end beyond the segment. The tiny addend keeps a
// one-point disc, where a equals b, from dividing by zero. Example: point 100,90 against 40,75 to
// 160,75 gives t = 0.5 and a distance of 15.
float DistanceToSegment(float x, float y, PointF a, PointF b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float t = std::fmax(0, std::fmin(1, ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy + 1e-9f)));
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// The picture is drawn first, then the stroke over it. Pixels within radius 17 must match the
// mosaic image, and pixels 23 or more away must match the picture. The 6-pixel band between them
// is left unchecked for antialiasing.
TEST(AnnotationRendering, MosaicShowsTheBlocksInsideItsStrokeOnly) {
  const PixelImage picture = Checkerboard();
  PixelImage mosaic;
  BuildMosaicImage(picture.pixels.data(), kWidth, kHeight, kWidth, mosaic);
  struct Case {
    const char* name;
    std::vector<PointF> points;
  } cases[] = {{"stroke", {{40, 75}, {160, 75}}}, {"disc", {{100, 75}}}};
  constexpr float kRadius = 20;
  for (const Case& c : cases) {
    MosaicAnnotation stroke(kRadius);
    stroke.points = c.points;
    const Pixels pixels = Render(
        kWidth, kHeight, kWhite,
        [&](Gdiplus::Graphics& graphics) {
          os::win32::GdiplusCanvas canvas(graphics);
          canvas.DrawImage(picture);
          stroke.Draw(canvas, &mosaic);
        },
        c.name);
    const PointF last = c.points.back();
    int inside = 0, inside_as_mosaic = 0, outside_changed = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const float distance = DistanceToSegment(x, y, c.points.front(), last);
        if (distance <= kRadius - 3) {
          ++inside;
          inside_as_mosaic += Near(pixels.At(x, y), mosaic.pixels[y * kWidth + x], 4) ? 1 : 0;
        } else if (distance >= kRadius + 3) {
          outside_changed += pixels.At(x, y) != picture.pixels[y * kWidth + x] ? 1 : 0;
        }
      }
    }
    // This keeps the comparisons from passing on an empty set.
    EXPECT_GT(inside, 0) << c.name;
    EXPECT_EQ(inside_as_mosaic, inside) << c.name;
    EXPECT_EQ(outside_changed, 0) << c.name;
  }
}

// Rows of the area holding at least one pixel far from white: the text's ink.
std::vector<int> InkRows(const Pixels& pixels, const Area& area) {
  std::vector<int> rows;
  for (int y = area.top; y < area.bottom; ++y) {
    if (CountNear(pixels, {area.left, y, area.right, y + 1}, kWhite, 60) < area.right - area.left) rows.push_back(y);
  }
  return rows;
}

TEST(AnnotationRendering, TextDrawsItsLinesOneLineHeightApart) {
  // Layout must run before Draw; the test calls them in that order.
  TextAnnotation text(kRed, 30, 20, 10);
  text.text = u"Hb\nHb";
  const Pixels pixels = Render(kWidth, kHeight, kWhite, [&](Gdiplus::Graphics& graphics) {
    os::win32::GdiplusCanvas canvas(graphics);
    text.Layout(canvas);
    text.Draw(canvas, nullptr);
  });
  const float line = text.LineHeight();  // 40.5
  // The first line is expected at y 14. The second starts one truncated line height lower, 14 + 40
  // = 54 for 40.5.
  const int first_top = 14, second_top = 14 + static_cast<int>(line);
  const std::vector<int> first = InkRows(pixels, {0, first_top - 4, kWidth, second_top});
  const std::vector<int> second = InkRows(pixels, {0, second_top, kWidth, kHeight});
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  // The tops and the bottoms of the two lines must both lie one line height apart, within 1.5
  // pixels.
  EXPECT_NEAR(second.front() - first.front(), line, 1.5);
  EXPECT_NEAR(second.back() - first.back(), line, 1.5);
  EXPECT_GE(first.front(), first_top);
  // The glyphs start at the padding and are drawn in the text's colour.
  EXPECT_EQ(CountNear(pixels, {0, 0, 24, kHeight}, kWhite, 60), 24 * kHeight);
  EXPECT_GT(CountNear(pixels, {0, 0, kWidth, kHeight}, kRed, 40), 20);
  EXPECT_EQ(CountChangedOutside(pixels, AreaOf(text.GetBounds()), kWhite), 0);
}

}  // namespace
}  // namespace px::test

namespace px::test {
namespace {

// The PNG is deleted first so an old file cannot pass the test. The tag "asked" ends up in the
// file name.
TEST(RenderHarness, WritesThePictureAsPngWhenAsked) {
  const wchar_t* const kPath = L"render-output/RenderHarness.WritesThePictureAsPngWhenAsked.asked.png";
  DeleteFileW(kPath);
  const bool asked_before = std::getenv("PX_RENDER_PNG") != nullptr;
  _putenv("PX_RENDER_PNG=1");
  Render(30, 20, 0x80123456, [](Gdiplus::Graphics&) {}, "asked");
  // Assigning an empty value removes the variable again, but only if the test set it.
  if (!asked_before) _putenv("PX_RENDER_PNG=");
  Gdiplus::Bitmap written(kPath);
  ASSERT_EQ(written.GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(written.GetWidth(), 30u);
  EXPECT_EQ(written.GetHeight(), 20u);
  Gdiplus::Color colour;
  ASSERT_EQ(written.GetPixel(5, 5, &colour), Gdiplus::Ok);
  // The semi-transparent background must come back exactly, unpremultiplied.
  EXPECT_EQ(colour.GetValue(), 0x80123456u);
}

}  // namespace
}  // namespace px::test
