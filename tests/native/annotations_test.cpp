// Annotation objects: hit tests, bounds, moves, clones and what each one draws, on the
// recording canvas of the simulated platform.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <typeinfo>

#include "os/sim/sim_canvas.h"
#include "tools/annotations/annotations.h"

namespace px::ScreenCapturer {

// Lets gtest print an IntRect as (left, top, right, bottom) when a bounds check fails. It sits in
// the annotations' namespace, so argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const IntRect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

using sim::CanvasCall;
using sim::CanvasOp;
using sim::RecordingCanvas;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two different colours, so a check on a draw call can tell which one it received. The highlighter
// factory uses kBlue and the other coloured kinds use kRed.
constexpr uint32_t kRed = 0xFFEB2323;
constexpr uint32_t kBlue = 0xFF1E8CFF;

using Factory = std::function<std::unique_ptr<AnnotationObject>()>;

// Each factory captures its arguments by value and builds a new object on every call. A table can
// name a shape once, and every row or loop pass still gets its own object to move or clone.
Factory Rect(float width, float x, float y, float w, float h) {
  return [=] { return std::make_unique<RectAnnotation>(kRed, width, x, y, w, h); };
}
Factory Ellipse(float width, float x, float y, float w, float h) {
  return [=] { return std::make_unique<EllipseAnnotation>(kRed, width, x, y, w, h); };
}
// The pen constructor takes only colour and width, so the points are assigned afterwards. The
// highlighter and mosaic factories below do the same.
Factory Pen(float width, std::vector<PointF> points) {
  return [=] {
    auto pen = std::make_unique<PenAnnotation>(kRed, width);
    pen->points = points;
    return pen;
  };
}
Factory Highlighter(float half_width, std::vector<PointF> points) {
  return [=] {
    auto highlighter = std::make_unique<HighlighterAnnotation>(kBlue, half_width);
    highlighter->points = points;
    return highlighter;
  };
}
Factory Mosaic(float radius, std::vector<PointF> points) {
  return [=] {
    auto mosaic = std::make_unique<MosaicAnnotation>(radius);
    mosaic->points = points;
    return mosaic;
  };
}
Factory Arrow(float width, float x0, float y0, float x1, float y1) {
  return [=] { return std::make_unique<ArrowAnnotation>(kRed, width, x0, y0, x1, y1); };
}
// A text box as the editor makes it: at a point, 4 x 1.5 font sizes.
Factory Text(float font_size, float x, float y) {
  return [=] { return std::make_unique<TextAnnotation>(kRed, font_size, x, y); };
}

// ---------------------------------------------------------------------------
// HitTest

struct HitCase {
  // Printed with each failure so the failing row of the table can be found.
  const char* name;
  Factory make;
  int x, y;
  // Whether HitTest(x, y) must report a hit.
  bool hit;
};

// Rect with width 5 reaches max(5, 8) = 8: x 108 is 8 inside the left edge at 100 and hits, while
// 109 misses. (307, 207) is 7 past both the right and bottom edges, about 9.9 away in a straight
// line, yet it hits, so the band is measured per axis. Pen rows test only the stored points, not
// the segments between them: (70, 50) lies on the line from (50, 50) to (90, 50) but is 20 from
// each point and misses.
TEST(AnnotationHitTest, Table) {
  // The thin ellipse rows fit |(dx/a)² + (dy/b)² − 1| ≤ 0.2: (200, 105) gives 0.81 and hits, (200,
  // 106) gives 0.7744 and misses, (309, 150) gives 1.1881 and hits, (310, 150) gives 1.21 and
  // misses. The 20-wide stroke reaching the centre shows the stroke widens the band. For the arrow
  // of width 5 the reach is 10: (−6, −8) behind the start is exactly 10 from it, a 6-8-10
  // triangle, and ends under 3 pixels apart are never hit.
  const HitCase cases[] = {
      // Rectangle at (100, 100), 200 x 100: hit within max(stroke width, 8) of the outline.
      {"rect on the outline", Rect(5, 100, 100, 200, 100), 100, 150, true},
      {"rect 8 inside the outline", Rect(5, 100, 100, 200, 100), 108, 150, true},
      {"rect 9 inside the outline", Rect(5, 100, 100, 200, 100), 109, 150, false},
      {"rect centre", Rect(5, 100, 100, 200, 100), 200, 150, false},
      {"rect 8 outside", Rect(5, 100, 100, 200, 100), 92, 150, true},
      {"rect 9 outside", Rect(5, 100, 100, 200, 100), 91, 150, false},
      {"rect near a corner outside", Rect(5, 100, 100, 200, 100), 307, 207, true},
      {"rect far bottom edge", Rect(5, 100, 100, 200, 100), 200, 195, true},
      {"rect thick stroke reaches 12", Rect(12, 100, 100, 200, 100), 112, 150, true},
      {"rect thick stroke not 13", Rect(12, 100, 100, 200, 100), 113, 150, false},
      // Ellipse in the same box: centre (200, 150), a = 100, b = 50, band 0.2.
      {"ellipse right end", Ellipse(5, 100, 100, 200, 100), 300, 150, true},
      {"ellipse top", Ellipse(5, 100, 100, 200, 100), 200, 100, true},
      {"ellipse inner band edge", Ellipse(5, 100, 100, 200, 100), 200, 105, true},
      {"ellipse inside the band", Ellipse(5, 100, 100, 200, 100), 200, 106, false},
      {"ellipse centre", Ellipse(5, 100, 100, 200, 100), 200, 150, false},
      {"ellipse outer band", Ellipse(5, 100, 100, 200, 100), 309, 150, true},
      {"ellipse beyond the band", Ellipse(5, 100, 100, 200, 100), 310, 150, false},
      {"ellipse box corner", Ellipse(5, 100, 100, 200, 100), 100, 100, false},
      {"thick outline of a small ellipse reaches its centre", Ellipse(20, 0, 0, 100, 50), 50, 25, true},
      {"flat ellipse", Ellipse(5, 100, 100, 200, 0), 200, 100, false},
      // Pen: within stroke width / 2 + 4 of a point on both axes.
      {"pen of one point", Pen(12, {{50, 50}}), 60, 40, true},
      {"pen of one point, too far", Pen(12, {{50, 50}}), 61, 50, false},
      {"pen second point", Pen(12, {{50, 50}, {90, 50}}), 95, 55, true},
      {"pen between points", Pen(12, {{50, 50}, {90, 50}}), 70, 50, false},
      {"pen without points", Pen(12, {}), 0, 0, false},
      // Highlighter and mosaic: within the half-width or radius on both axes.
      {"highlighter of one point", Highlighter(12, {{50, 50}}), 62, 38, true},
      {"highlighter of one point, too far", Highlighter(12, {{50, 50}}), 63, 50, false},
      {"mosaic point", Mosaic(22, {{100, 100}, {140, 120}}), 162, 98, true},
      {"mosaic too far", Mosaic(22, {{100, 100}, {140, 120}}), 163, 120, false},
      // Arrow from (0, 0) to (10, 0): within max(2 x stroke width, 10) of the segment.
      {"arrow beside the shaft", Arrow(5, 0, 0, 10, 0), 5, 10, true},
      {"arrow too far beside", Arrow(5, 0, 0, 10, 0), 5, 11, false},
      {"arrow beyond the tip", Arrow(5, 0, 0, 10, 0), 20, 0, true},
      {"arrow too far beyond the tip", Arrow(5, 0, 0, 10, 0), 21, 0, false},
      {"arrow behind the start", Arrow(5, 0, 0, 10, 0), -6, -8, true},
      {"thick arrow", Arrow(9, 0, 0, 10, 0), 5, 18, true},
      {"arrow under 3 pixels", Arrow(5, 0, 0, 2, 2), 1, 1, false},
      {"arrow of zero length", Arrow(5, 7, 7, 7, 7), 7, 7, false},
      // Text box at (10, 10) with font size 20: 80 x 30, hit anywhere in it.
      {"text inside", Text(20, 10, 10), 50, 25, true},
      {"text top-left corner", Text(20, 10, 10), 10, 10, true},
      {"text bottom-right corner", Text(20, 10, 10), 90, 40, true},
      {"text right of the box", Text(20, 10, 10), 91, 40, false},
      {"text above the box", Text(20, 10, 10), 50, 9, false},
  };
  for (const HitCase& c : cases) {
    // Each row builds a fresh object through its factory, and streaming c.name labels a failing
    // row.
    EXPECT_EQ(c.make()->HitTest(c.x, c.y), c.hit) << c.name;
  }
}

// ---------------------------------------------------------------------------
// GetBounds

struct BoundsCase {
  // Printed with each failure to name the row.
  const char* name;
  Factory make;
  // Expected bounds as left, top, right, bottom, the order operator<< prints.
  IntRect bounds;
};

// Rect width 5 grows by 2.5 + 4 = 6.5, so 100 − 6.5 = 93.5 → 93 and 300 + 6.5 = 306.5 → 306. The
// box at (2, 2) gives 2 − 6.5 = −4.5 → −4, where flooring would give −5. The thick arrow grows by
// max(14, 3.5 × 5) = 17.5, so 20 − 17.5 = 2.5 → 2 and 100 + 17.5 = 117.5 → 117. Pen and
// highlighter without points give an all-zero rectangle.
TEST(AnnotationBounds, Table) {
  const BoundsCase cases[] = {
      // Boxes grow by stroke width / 2 + 4, then every value is truncated.
      {"rect", Rect(5, 100, 100, 200, 100), {93, 93, 306, 206}},
      {"ellipse", Ellipse(2.5f, 100, 100, 200, 100), {94, 94, 305, 205}},
      {"rect crossing zero truncates towards zero", Rect(5, 2, 2, 10, 10), {-4, -4, 18, 18}},
      // Pen: the points' box grown by stroke width / 2 + 6.
      {"pen", Pen(12, {{10, 20}, {50, 5}, {30, 40}}), {-2, -7, 62, 52}},
      {"pen of one point", Pen(12, {{50, 50}}), {38, 38, 62, 62}},
      {"pen without points", Pen(12, {}), {0, 0, 0, 0}},
      // Highlighter and mosaic: grown by the half-width or radius + 6.
      {"highlighter of one point", Highlighter(12, {{50, 50}}), {32, 32, 68, 68}},
      {"highlighter without points", Highlighter(12, {}), {0, 0, 0, 0}},
      {"mosaic", Mosaic(22, {{100, 100}, {140, 120}}), {72, 72, 168, 148}},
      // Arrow: the box of both ends grown by max(14, 3.5 x stroke width).
      {"thin arrow", Arrow(2.5f, 100, 50, 20, 80), {6, 36, 114, 94}},
      {"thick arrow", Arrow(5, 100, 50, 20, 80), {2, 32, 117, 97}},
      // Text: the box grown by 10.
      {"text", Text(20, 10, 10), {0, 0, 100, 50}},
  };
  for (const BoundsCase& c : cases) {
    EXPECT_EQ(c.make()->GetBounds(), c.bounds) << c.name;
  }
}

// The base class's own answers, seen through a class that overrides only what it must.
class BareAnnotation : public AnnotationObject {
 public:
  // Draw does nothing and Clone copies the object. HitTest, GetBounds and Move are left to
  // AnnotationObject, and the test below checks those.
  BareAnnotation() : AnnotationObject(0, kRed, 3) {}
  void Draw(Canvas&, const PixelImage*) const override {}
  std::unique_ptr<AnnotationObject> Clone() const override { return std::make_unique<BareAnnotation>(*this); }
};

// Even after Move(5, 5) the base reports no hit and an all-zero rectangle, so a kind that does not
// override these can never be hit.
TEST(AnnotationBase, IsNeverHitHasNoBoundsAndDoesNotMove) {
  BareAnnotation bare;
  bare.Move(5, 5);
  EXPECT_FALSE(bare.HitTest(0, 0));
  EXPECT_EQ(bare.GetBounds(), (IntRect{0, 0, 0, 0}));
}

// ---------------------------------------------------------------------------
// Move

TEST(AnnotationMove, EveryKindShiftsItsBoundsAndWhereItIsHit) {
  struct Case {
    const char* name;
    Factory make;
    // A point the object reports as hit before it moves.
    int hit_x, hit_y;
  } cases[] = {
      {"rect", Rect(5, 100, 100, 200, 100), 100, 150},
      {"ellipse", Ellipse(5, 100, 100, 200, 100), 300, 150},
      {"pen", Pen(12, {{50, 50}, {90, 60}}), 90, 60},
      {"highlighter", Highlighter(12, {{50, 50}, {90, 60}}), 50, 50},
      {"mosaic", Mosaic(22, {{50, 50}, {90, 60}}), 90, 60},
      {"arrow", Arrow(5, 40, 60, 90, 80), 40, 60},
      {"text", Text(20, 30, 30), 35, 35},
  };
  // 37 right and 23 up. For the rect, the left edge moves from 100 to 137, leaving the old point
  // (100, 150) 37 outside it and past the 8-pixel band. For the text box, the left edge moves from
  // 30 to 67, leaving (35, 35) 32 to its left.
  constexpr int kDx = 37, kDy = -23;
  for (const Case& c : cases) {
    std::unique_ptr<AnnotationObject> annotation = c.make();
    const IntRect before = annotation->GetBounds();
    annotation->Move(kDx, kDy);
    // Bounds must move by exactly the offset. With whole-number moves the truncation lands the
    // same way: rect left 93.5 + 37 = 130.5 → 130 = 93 + 37.
    EXPECT_EQ(annotation->GetBounds(),
              (IntRect{before.left + kDx, before.top + kDy, before.right + kDx, before.bottom + kDy}))
        << c.name;
    // Checking both the new and the old point shows Move shifts the geometry HitTest uses, not
    // only what GetBounds reports.
    EXPECT_TRUE(annotation->HitTest(c.hit_x + kDx, c.hit_y + kDy)) << c.name;
    EXPECT_FALSE(annotation->HitTest(c.hit_x, c.hit_y)) << c.name;
  }
}

TEST(AnnotationMove, ArrowMovesBothEndsAndStrokesEveryPoint) {
  ArrowAnnotation arrow(kRed, 5, 1, 2, 3, 4);
  arrow.Move(10, 20);
  EXPECT_EQ(arrow.start_x, 11);
  EXPECT_EQ(arrow.start_y, 22);
  EXPECT_EQ(arrow.end_x, 13);
  EXPECT_EQ(arrow.end_y, 24);

  PenAnnotation pen(kRed, 5);
  pen.points = {{1, 2}, {3, 4}, {5, 6}};
  pen.Move(-1, 1);
  EXPECT_THAT(pen.points, ElementsAre(::testing::FieldsAre(0, 3), ::testing::FieldsAre(2, 5),
                                      ::testing::FieldsAre(4, 7)));
}

// ---------------------------------------------------------------------------
// Clone

TEST(AnnotationClone, GivesAnIndependentCopyOfTheSameKind) {
  const Factory kinds[] = {
      Rect(5, 100, 100, 200, 100), Ellipse(5, 100, 100, 200, 100), Pen(12, {{50, 50}, {90, 60}}),
      Highlighter(12, {{50, 50}}), Mosaic(22, {{50, 50}}),         Arrow(5, 40, 40, 90, 60),
      Text(20, 30, 30),
  };
  for (const Factory& make : kinds) {
    std::unique_ptr<AnnotationObject> original = make();
    std::unique_ptr<AnnotationObject> copy = original->Clone();
    // ASSERT ends this test before a null copy is dereferenced below.
    ASSERT_NE(copy, nullptr);
    const AnnotationObject& copied = *copy;  // a named reference: typeid of the dynamic type
    const AnnotationObject& source = *original;
    EXPECT_EQ(typeid(copied), typeid(source));
    EXPECT_EQ(copy->type, original->type);
    EXPECT_EQ(copy->colour, original->colour);
    const IntRect bounds = original->GetBounds();
    // Moving the copy and then checking the original's bounds catches a clone that shares its
    // geometry with its source.
    copy->Move(50, 50);
    EXPECT_EQ(original->GetBounds(), bounds) << "type " << original->type;
  }
}

// Clone must carry the whole editing state, not only the geometry: text, the editing flag, caret,
// anchor and caret position.
TEST(AnnotationClone, CopiesTheTextAndItsEditingState) {
  TextAnnotation text(kBlue, 20, 10, 10);
  text.text = u"ab\ncd";
  text.editing = true;
  text.caret = 4;
  text.anchor = 1;
  text.caret_x = 33;
  text.caret_y = 44;
  std::unique_ptr<AnnotationObject> copy = text.Clone();
  // The typeid check in the test above covers TextAnnotation, so the cast reaches the copied
  // fields.
  auto& cloned = static_cast<TextAnnotation&>(*copy);
  EXPECT_EQ(cloned.text, u"ab\ncd");
  EXPECT_TRUE(cloned.editing);
  EXPECT_EQ(cloned.caret, 4u);
  EXPECT_EQ(cloned.anchor, 1u);
  EXPECT_EQ(cloned.caret_x, 33);
  EXPECT_EQ(cloned.caret_y, 44);
  EXPECT_EQ(cloned.font_size, 20);
  // Appending to the copy must leave the source's text as it was.
  cloned.text += u"e";
  EXPECT_EQ(text.text, u"ab\ncd");
}

// ---------------------------------------------------------------------------
// Draw

std::vector<CanvasCall> DrawnBy(const AnnotationObject& annotation, const PixelImage* mosaic = nullptr) {
  // The recording canvas stores each drawing call, and the list is returned so tests can compare
  // calls in order.
  RecordingCanvas canvas;
  // The mosaic image defaults to null and matters only to MosaicAnnotation.
  annotation.Draw(canvas, mosaic);
  return canvas.calls;
}

// Keeps only each call's operation, so ElementsAre can check which calls came and in what order
// before any field is read.
std::vector<CanvasOp> Ops(const std::vector<CanvasCall>& calls) {
  std::vector<CanvasOp> ops;
  for (const CanvasCall& call : calls) ops.push_back(call.op);
  return ops;
}

// Matches a point within 1e-3 on each axis, since arrow and text positions are computed in float.
// An exact compare could fail on rounding, for example 31.6 in the diagonal arrow.
MATCHER_P2(At, x, y, "") { return std::fabs(arg.x - x) < 1e-3f && std::fabs(arg.y - y) < 1e-3f; }

// The recorded box equals the constructor's x, y, width and height. A rect or ellipse passes its
// own box to the canvas, without the growth that GetBounds adds.
TEST(AnnotationDraw, BoxesOutlineTheirBoxWithTheirPen) {
  const auto rect = DrawnBy(*Rect(5, 10, 20, 30, 40)());
  ASSERT_THAT(Ops(rect), ElementsAre(CanvasOp::kRectangle));
  EXPECT_EQ(rect[0].stroke.colour, kRed);
  EXPECT_EQ(rect[0].stroke.width, 5);
  EXPECT_THAT(rect[0].box, ::testing::FieldsAre(10, 20, 30, 40));

  const auto ellipse = DrawnBy(*Ellipse(9, 10, 20, 30, 40)());
  ASSERT_THAT(Ops(ellipse), ElementsAre(CanvasOp::kEllipse));
  EXPECT_EQ(ellipse[0].stroke.width, 9);
  EXPECT_THAT(ellipse[0].box, ::testing::FieldsAre(10, 20, 30, 40));
}

// A single point can be hit and has bounds, as the tables above show, but it draws nothing. From
// two points on, a pen draws one kLines call carrying every point, with round caps and joins.
TEST(AnnotationDraw, StrokesNeedTwoPoints) {
  EXPECT_THAT(DrawnBy(*Pen(12, {{50, 50}})()), IsEmpty());
  EXPECT_THAT(DrawnBy(*Highlighter(12, {{50, 50}})()), IsEmpty());
  EXPECT_THAT(DrawnBy(*Pen(12, {})()), IsEmpty());

  const auto pen = DrawnBy(*Pen(12, {{1, 2}, {3, 4}, {5, 6}})());
  ASSERT_THAT(Ops(pen), ElementsAre(CanvasOp::kLines));
  EXPECT_EQ(pen[0].points.size(), 3u);
  EXPECT_EQ(pen[0].stroke.colour, kRed);
  EXPECT_EQ(pen[0].stroke.width, 12);
  EXPECT_EQ(pen[0].stroke.start_cap, os::LineCap::kRound);
  EXPECT_EQ(pen[0].stroke.end_cap, os::LineCap::kRound);
  EXPECT_TRUE(pen[0].stroke.round_joins);
}

// The highlighter draws with twice its stored half-width, 12 → 24. The test expects the colour's
// top byte to become 0x80 while the low 24 bits, 0x12AB34, pass through.
TEST(AnnotationDraw, HighlighterHalvesTheAlphaAndDoublesTheHalfWidth) {
  auto highlighter = Highlighter(12, {{1, 2}, {3, 4}})();
  highlighter->colour = 0x3312AB34;
  const auto calls = DrawnBy(*highlighter);
  ASSERT_THAT(Ops(calls), ElementsAre(CanvasOp::kLines));
  EXPECT_EQ(calls[0].stroke.colour, 0x8012AB34u);
  EXPECT_EQ(calls[0].stroke.width, 24);
  EXPECT_TRUE(calls[0].stroke.round_joins);
}

struct ArrowCase {
  const char* name;
  float width;
  PointF start, end;
  float head;                 // 0: nothing drawn
  // shaft_end is where the stroked shaft stops. left and right are the head's corners beside it,
  // and the tip is the arrow's end.
  PointF shaft_end, left, right;
};

// The rows fit head = min(0.7 × length, max(14, 3 × width + 6)), with corners 0.55 × head to each
// side of the shaft end. Diagonal: length 50, direction (0.6, 0.8), so head = min(35, max(14,
// 13.5)) = 14. The shaft end is (40 − 8.4, 50 − 11.2) = (31.6, 38.8), and adding 7.7 × (−0.8, 0.6)
// gives the left corner (25.44, 43.42). Below a length of 3 nothing is drawn.
TEST(AnnotationDraw, ArrowHeadAndShaft) {
  const ArrowCase cases[] = {
      {"short arrow: head 0.7 of the length", 5, {0, 0}, {10, 0}, 7, {3, 0}, {3, 3.85f}, {3, -3.85f}},
      {"thick arrow: head 3w + 6", 5, {0, 0}, {100, 0}, 21, {79, 0}, {79, 11.55f}, {79, -11.55f}},
      {"thin arrow: head at least 14", 2.5f, {0, 0}, {0, 100}, 14, {0, 86}, {-7.7f, 86}, {7.7f, 86}},
      {"diagonal", 2.5f, {10, 10}, {40, 50}, 14, {31.6f, 38.8f}, {25.44f, 43.42f}, {37.76f, 34.18f}},
      {"exactly 3 pixels", 5, {0, 0}, {3, 0}, 2.1f, {0.9f, 0}, {0.9f, 1.155f}, {0.9f, -1.155f}},
      {"under 3 pixels", 5, {0, 0}, {2, 2}, 0, {}, {}, {}},
      {"zero length", 5, {4, 4}, {4, 4}, 0, {}, {}, {}},
  };
  for (const ArrowCase& c : cases) {
    ArrowAnnotation arrow(kRed, c.width, c.start.x, c.start.y, c.end.x, c.end.y);
    const auto calls = DrawnBy(arrow);
    if (c.head == 0) {
      EXPECT_THAT(calls, IsEmpty()) << c.name;
      continue;
    }
    // Shape() exposes the computed head length, checked apart from the drawn points.
    EXPECT_FLOAT_EQ(arrow.Shape().head_length, c.head) << c.name;
    // The shaft comes first and then the filled head, so the head paints over the shaft's end.
    ASSERT_THAT(Ops(calls), ElementsAre(CanvasOp::kLine, CanvasOp::kFillPolygon)) << c.name;
    EXPECT_THAT(calls[0].points, ElementsAre(At(c.start.x, c.start.y), At(c.shaft_end.x, c.shaft_end.y))) << c.name;
    EXPECT_EQ(calls[0].stroke.width, c.width);
    EXPECT_EQ(calls[0].stroke.start_cap, os::LineCap::kRound);
    // A flat end cap stops the shaft at the shaft end, where a round cap would reach half the
    // width further, into the head.
    EXPECT_EQ(calls[0].stroke.end_cap, os::LineCap::kFlat);
    EXPECT_EQ(calls[1].colour, kRed);
    EXPECT_THAT(calls[1].points,
                ElementsAre(At(c.end.x, c.end.y), At(c.left.x, c.left.y), At(c.right.x, c.right.y)))
        << c.name;
  }
}

// Without a mosaic image, or without points, nothing is drawn. Otherwise the image is drawn
// through a clip between save and restore, so the clip ends with the call. One point clips to a
// circle whose size is the radius (22), and several points clip to a stroke twice the radius wide
// (12 → 24).
TEST(AnnotationDraw, MosaicClipsTheMosaicImageToItsStroke) {
  // A 2 x 2 image whose address alone is checked, against the image call.
  const PixelImage image{2, 2, {1, 2, 3, 4}};
  EXPECT_THAT(DrawnBy(*Mosaic(22, {{50, 60}})(), nullptr), IsEmpty());
  EXPECT_THAT(DrawnBy(*Mosaic(22, {})(), &image), IsEmpty());

  const auto disc = DrawnBy(*Mosaic(22, {{50, 60}})(), &image);
  ASSERT_THAT(Ops(disc), ElementsAre(CanvasOp::kSave, CanvasOp::kClipCircle, CanvasOp::kImage, CanvasOp::kRestore));
  EXPECT_THAT(disc[1].points, ElementsAre(At(50, 60)));
  EXPECT_EQ(disc[1].size, 22);
  EXPECT_EQ(disc[2].image, &image);

  const auto stroke = DrawnBy(*Mosaic(12, {{50, 60}, {80, 60}, {80, 90}})(), &image);
  ASSERT_THAT(Ops(stroke), ElementsAre(CanvasOp::kSave, CanvasOp::kClipStroke, CanvasOp::kImage, CanvasOp::kRestore));
  EXPECT_THAT(stroke[1].points, ElementsAre(At(50, 60), At(80, 60), At(80, 90)));
  EXPECT_EQ(stroke[1].size, 24);
}

// The recording canvas measures each character as half the font size: 10 pixels at 20.
constexpr float kFont = 20, kChar = 10, kLine = 27;

// Sets caret and anchor directly, without Layout, so Draw sees them as given. The box is at (100,
// 200).
TextAnnotation MakeText(const char16_t* content, bool editing, uint32_t caret, uint32_t anchor) {
  TextAnnotation text(kBlue, kFont, 100, 200);
  text.text = content;
  text.editing = editing;
  text.caret = caret;
  text.anchor = anchor;
  return text;
}

// Text starts 6 right of and 4 below the box corner, at (106, 204). The empty middle line of
// "ab\n\ncde" draws nothing but still takes its height, so "cde" sits at 204 + 2 × 27 = 258. Empty
// text draws no call, even while editing.
TEST(AnnotationDraw, TextDrawsEachLineOneLineHeightApart) {
  const auto calls = DrawnBy(MakeText(u"ab\n\ncde", false, 0, 0));
  ASSERT_THAT(Ops(calls), ElementsAre(CanvasOp::kText, CanvasOp::kText));
  EXPECT_EQ(calls[0].text, u"ab");
  EXPECT_THAT(calls[0].points, ElementsAre(At(106, 204)));
  EXPECT_EQ(calls[0].size, kFont);
  EXPECT_EQ(calls[0].colour, kBlue);
  EXPECT_EQ(calls[1].text, u"cde");
  EXPECT_THAT(calls[1].points, ElementsAre(At(106, 204 + 2 * kLine)));

  EXPECT_THAT(DrawnBy(MakeText(u"", false, 0, 0)), IsEmpty());
  EXPECT_THAT(DrawnBy(MakeText(u"", true, 0, 0)), IsEmpty());
}

// The selection runs from the smaller of caret and anchor to the larger, so caret 6 with anchor 1
// covers b, c, the newline, d and e. Each line's part gets one rectangle, shifted right by the
// characters before it (1 × 10 on the first line) and one line height tall. The rectangles come
// first, so the text draws over them.
TEST(AnnotationDraw, TextSelectionIsFilledBehindEachLinesPart) {
  // "abc\ndef" with characters 1 to 6 selected: "bc" on the first line, "de" on the second.
  const auto calls = DrawnBy(MakeText(u"abc\ndef", true, 6, 1));
  ASSERT_THAT(Ops(calls), ElementsAre(CanvasOp::kFillRectangle, CanvasOp::kFillRectangle, CanvasOp::kText,
                                      CanvasOp::kText));
  EXPECT_EQ(calls[0].colour, TextAnnotation::kSelectionColour);
  EXPECT_THAT(calls[0].box, ::testing::FieldsAre(106 + kChar, 204, 2 * kChar, kLine));
  EXPECT_THAT(calls[1].box, ::testing::FieldsAre(106, 204 + kLine, 2 * kChar, kLine));

  // Not while the edit is over, nor without a selection.
  EXPECT_THAT(Ops(DrawnBy(MakeText(u"abc", false, 3, 0))), ElementsAre(CanvasOp::kText));
  // Caret and anchor both at 2 form an empty range, so no rectangle is drawn.
  EXPECT_THAT(Ops(DrawnBy(MakeText(u"abc", true, 2, 2))), ElementsAre(CanvasOp::kText));
  // Indices past the end of the text are cut to it.
  EXPECT_THAT(Ops(DrawnBy(MakeText(u"abc", true, 90, 2))), ElementsAre(CanvasOp::kFillRectangle, CanvasOp::kText));
}

// ---------------------------------------------------------------------------
// Text layout

struct LayoutCase {
  const char16_t* text;
  uint32_t caret;
  // The caret position and box size expected after Layout.
  float caret_x, caret_y, width, height;
};

// The rows fit height = lines × 27 + 12 and width = max(80, 1.2 × font + widest line + 20):
// "abcdefghij" gives 24 + 100 + 20 = 144, while "abc" gives 74 and so 80. A caret at a newline's
// index stays at the end of its line (caret 3 at 106 + 30). The next index starts the next line at
// x 106, a trailing newline adds a line, and caret 99 is cut to the text's end.
TEST(TextLayout, CaretAndBoxFollowTheLines) {
  // Box at (100, 200), font 20: line height 27, minimum box 80 x 30.
  const LayoutCase cases[] = {
      {u"", 0, 106, 204, 80, 39},
      {u"abc\nde", 6, 106 + 2 * kChar, 204 + kLine, 80, 2 * kLine + 12},
      {u"abc\nde", 2, 106 + 2 * kChar, 204, 80, 2 * kLine + 12},
      {u"abc\nde", 3, 106 + 3 * kChar, 204, 80, 2 * kLine + 12},
      {u"abc\nde", 4, 106, 204 + kLine, 80, 2 * kLine + 12},
      {u"abcdefghij", 10, 106 + 10 * kChar, 204, 1.2f * kFont + 10 * kChar + 20, 39},
      {u"a\n", 2, 106, 204 + kLine, 80, 2 * kLine + 12},
      {u"abc", 99, 106 + 3 * kChar, 204, 80, 39},
  };
  // Layout needs a canvas to measure text, and one recording canvas serves every row.
  RecordingCanvas measurer;
  for (const LayoutCase& c : cases) {
    TextAnnotation text = MakeText(c.text, true, c.caret, c.caret);
    text.Layout(measurer);
    // Casts each UTF-16 unit to char for the failure message. The rows are ASCII, so they print as
    // written.
    const std::string name(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_FLOAT_EQ(text.caret_x, c.caret_x) << name << " caret " << c.caret;
    EXPECT_FLOAT_EQ(text.caret_y, c.caret_y) << name << " caret " << c.caret;
    EXPECT_FLOAT_EQ(text.width, c.width) << name;
    EXPECT_FLOAT_EQ(text.height, c.height) << name;
  }
}

}  // namespace
}  // namespace px::ScreenCapturer
