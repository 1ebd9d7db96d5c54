// The capture editor's toolbar: metrics, button rectangles, hit test, which buttons can
// be used, what each does, and where the toolbar is placed.
#include <gmock/gmock.h>

#include "editor_fixture.h"
#include "tools/annotations/annotation_styles.h"
#include "tools/editor/editor_cursors.h"
#include "tools/editor/toolbar_layout.h"
#include "tools/editor/toolbar_painter.h"

namespace px::ScreenCapturer {
namespace {

// In these rows, button is the primary width divided by 30, but never under 30. height is button +
// 8. width is grip + 18 buttons + 8, e.g. 28 + 1152 + 8 = 1188.
TEST(EditorToolbar, MetricsByPrimaryWidth) {
  struct Case {
    int primary_width;
    int button, grip, width, height;
  };
  const Case cases[] = {
      {1920, 64, 28, 1188, 72},
      {800, 30, 13, 561, 38},    // never under 30
      {3840, 128, 57, 2369, 136},
      {1366, 45, 20, 838, 53},
  };
  for (const Case& c : cases) {
    const ToolbarMetrics m = MetricsFor(c.primary_width);
    EXPECT_EQ(std::vector<int>({m.button, m.grip, m.width, m.height}),
              std::vector<int>({c.button, c.grip, c.width, c.height}))
        << c.primary_width;
  }
}

// Rectangles are left, top, right, bottom. Button 2 starts at 32 + 2 * 64 = 160. Buttons 13 to 18
// are half height, in two rows of three: 13 to 15 on top (y 4 to 36) and 16 to 18 below (36 to
// 68). Close and confirm end the strip at 1184.
TEST(EditorToolbar, ButtonRectanglesAt64) {
  const ToolbarMetrics m = MetricsFor(1920);
  struct Case {
    int index;
    IntRect rect;
  };
  const Case cases[] = {
      {kButtonUndo, {32, 4, 96, 68}},     {kButtonRedo, {96, 4, 160, 68}},
      {kFirstToolButton, {160, 4, 224, 68}}, {9, {608, 4, 672, 68}},
      {10, {672, 4, 736, 68}},            {12, {800, 4, 864, 68}},
      {13, {864, 4, 928, 36}},            {15, {992, 4, 1056, 36}},
      {16, {864, 36, 928, 68}},           {18, {992, 36, 1056, 68}},
      {kButtonClose, {1056, 4, 1120, 68}}, {kButtonConfirm, {1120, 4, 1184, 68}},
  };
  for (const Case& c : cases) EXPECT_EQ(ButtonRect(m, c.index), c.rect) << "button " << c.index;
}

// Right and bottom edges belong to the next button or to nothing. So (95, 67) is undo and (96, 4)
// is redo, while (50, 68) and (1184, 30) hit no button. The x from 29 to 31 is neither grip nor
// button.
TEST(EditorToolbar, HitTestAt64) {
  const ToolbarMetrics m = MetricsFor(1920);
  struct Case {
    int x, y;
    int button;
  };
  const Case cases[] = {
      {32, 4, kButtonUndo},  {95, 67, kButtonUndo}, {96, 4, kButtonRedo}, {31, 30, kNoButton},
      {50, 3, kNoButton},    {50, 68, kNoButton},   {200, 30, 2},        {640, 30, 9},
      {700, 30, 10},         {870, 10, 13},         {870, 35, 13},       {870, 36, 16},
      {1000, 67, 18},        {1056, 30, kButtonClose}, {1183, 30, kButtonConfirm},
      {1184, 30, kNoButton}, {10, 30, kNoButton},
  };
  for (const Case& c : cases) EXPECT_EQ(ButtonAt(m, c.x, c.y), c.button) << c.x << ", " << c.y;
  // With grip 28, x = 28 still counts as the grip and 29 does not.
  EXPECT_TRUE(OnGrip(m, 28));
  EXPECT_FALSE(OnGrip(m, 29));
}

// The second and third arguments say whether an undo step and a redo step exist. Without steps,
// only undo and redo are inactive, and kNoButton is never active.
TEST(EditorToolbar, UndoAndRedoAreActiveWithAStepOnly) {
  for (int index = 0; index < kButtonCount; ++index) {
    const bool stack_bound = index == kButtonUndo || index == kButtonRedo;
    EXPECT_EQ(ButtonActive(index, false, false), !stack_bound) << index;
    EXPECT_TRUE(ButtonActive(index, true, true)) << index;
  }
  EXPECT_TRUE(ButtonActive(kButtonUndo, true, false));
  EXPECT_FALSE(ButtonActive(kButtonRedo, true, false));
  EXPECT_FALSE(ButtonActive(kNoButton, true, true));
}

// screen is x, y, width, height, and region is left, top, right, bottom. The toolbar's right edge
// aligns with the region's right edge, 10 pixels below it. Example: 1700 - 1188 = 512 and 500 + 10
// = 510.
TEST(EditorToolbar, Placement) {
  const ToolbarMetrics m = MetricsFor(1920);  // 1188 x 72
  struct Case {
    const char* name;
    os::Rect screen;
    IntRect region;  // in editor coordinates
    os::Point at;
  };
  const os::Rect one{0, 0, 1920, 1080};
  // A second monitor left of and above the primary: the virtual screen starts at a
  // negative origin and editor coordinates are shifted by it.
  const os::Rect two{-1280, -200, 1920, 1080};
  // Worked cases: when the region reaches the bottom, y = 1080 - 72 - 10 = 998. A toolbar past the
  // left edge is pushed to 5. A region past the right edge gives 1920 - 1188 - 5 = 727. With the
  // negative origin, the same rules are shifted by (-1280, -200), e.g. -1280 + 5 = -1275.
  const Case cases[] = {
      {"below the region, right-aligned", one, {400, 100, 1700, 500}, {512, 510}},
      {"pushed right of the screen's left edge", one, {100, 100, 600, 500}, {5, 510}},
      {"above the bottom edge: inside the region", one, {400, 100, 1700, 1080}, {512, 998}},
      {"a region past the right edge", one, {400, 100, 2000, 500}, {727, 510}},
      {"a tall region: at the top", one, {400, 20, 1700, 1080}, {512, 998}},
      {"negative origin, below", two, {1680, 300, 3000, 700}, {-1280 + 3000 - 1188, -200 + 710}},
      {"negative origin, left edge", two, {10, 300, 500, 700}, {-1275, 510}},
      {"negative origin, bottom", two, {1680, 300, 3000, 1280}, {532, 998}},
  };
  for (const Case& c : cases) {
    const os::Point at = ToolbarPlacement(m, c.region, c.screen);
    EXPECT_EQ(std::vector<int>({at.x, at.y}), std::vector<int>({c.at.x, c.at.y})) << c.name;
  }
}

TEST(EditorToolbar, ARegionWhoseToolbarFitsNowhereKeepsItOnScreen) {
  const ToolbarMetrics m = MetricsFor(1920);
  const os::Point at = ToolbarPlacement(m, {0, 0, 1920, 1080}, {0, 0, 1920, 1080});
  // Here x = 1920 - 1188 and y = 1080 - 72 - 10.
  EXPECT_EQ(at.x, 732);
  EXPECT_EQ(at.y, 998);
}

// ---------------------------------------------------------------------------
// Activation

TEST_F(EditorTest, ButtonsCallTheirOperations) {
  ChooseRegion();
  model.Activate(kFirstToolButton + kEllipseTool);
  EXPECT_EQ(model.tool(), kEllipseTool);
  model.Activate(kFirstSizeButton + 2);
  EXPECT_EQ(model.size_level(), 2);
  // Button 17 is colour index 4, counting the colour buttons from 13.
  model.Activate(17);
  EXPECT_EQ(model.colour_index(), 4);
  DragOut(150, 150, 250, 250);
  EXPECT_EQ(model.annotations()[0]->colour, kPalette[4]);
  // Size level 2 makes this ellipse 9 wide.
  EXPECT_EQ(model.annotations()[0]->stroke_width, 9);
  model.Activate(kButtonUndo);
  EXPECT_TRUE(model.annotations().empty());
  model.Activate(kButtonRedo);
  EXPECT_EQ(model.annotations().size(), 1u);
  model.Activate(kButtonConfirm);
  EXPECT_TRUE(model.confirm_requested());
  model.Activate(kButtonClose);
  EXPECT_TRUE(model.close_requested());
}

TEST_F(EditorTest, AnEmptyUndoButtonDoesNothing) {
  ChooseRegion();
  // The flag is read once first to clear it, so the second read shows whether the undo press set
  // it again.
  model.TakeToolbarDirty();
  model.Activate(kButtonUndo);
  EXPECT_FALSE(model.TakeToolbarDirty());
}

TEST_F(EditorTest, SizeAndColourButtonsKeepATextEdit) {
  ChooseRegion();
  model.SetTool(kTextTool);
  model.Press(200, 200);
  model.Release();
  Type(u"ab");
  // This covers the size and colour buttons, up to but not including close; none of them may end
  // the edit. The tool button after the loop does end it, and the non-empty text stays as one
  // annotation.
  for (int button = kFirstSizeButton; button < kButtonClose; ++button) {
    model.Activate(button);
    ASSERT_NE(model.editing(), nullptr) << "button " << button;
  }
  model.Activate(kFirstToolButton + kPenTool);
  EXPECT_EQ(model.editing(), nullptr);
  EXPECT_EQ(model.annotations().size(), 1u);
}

}  // namespace
}  // namespace px::ScreenCapturer

namespace px::ScreenCapturer {
namespace {

using sim::CanvasCall;
using sim::CanvasOp;

// Collects fill-rectangle calls in exactly the given colour, in paint order.
std::vector<CanvasCall> FillsOf(const std::vector<CanvasCall>& calls, uint32_t colour) {
  std::vector<CanvasCall> fills;
  for (const CanvasCall& call : calls) {
    if (call.op == CanvasOp::kFillRectangle && call.colour == colour) fills.push_back(call);
  }
  return fills;
}

// The undo arrow is picked out as a polyline of 17 points in the given colour.
bool UndoArrowIn(const std::vector<CanvasCall>& calls, uint32_t colour) {
  for (const CanvasCall& call : calls) {
    if (call.op == CanvasOp::kLines && call.stroke.colour == colour && call.points.size() == 17) return true;
  }
  return false;
}

TEST(EditorToolbarPainting, CurrentHoveredAndInactiveButtons) {
  const ToolbarMetrics m = MetricsFor(1920);
  constexpr uint32_t kCurrent = 0xE6D7EBFF, kHover = 0xC8E6E6E6, kIcon = 0xFF323232, kGrey = 0xFFBEBEBE;
  {
    sim::RecordingCanvas canvas;
    // The state has the ellipse tool, size 2 and colour 4, no undo or redo step, and the pointer
    // over undo. The undo button gets no hover fill and its arrow is drawn grey.
    PaintToolbar(canvas, m, {kEllipseTool, 2, 4, false, false, kButtonUndo});
    const std::vector<CanvasCall> current = FillsOf(canvas.calls, kCurrent);
    ASSERT_EQ(current.size(), 3u) << "the tool, the size and the colour";
    EXPECT_EQ(current[0].box.x, ButtonRect(m, kFirstToolButton + kEllipseTool).left);
    EXPECT_EQ(current[1].box.x, ButtonRect(m, kFirstSizeButton + 2).left);
    EXPECT_EQ(current[2].box.y, 36) << "colour 4 sits in the lower row";
    EXPECT_TRUE(FillsOf(canvas.calls, kHover).empty()) << "an empty undo is never lit";
    EXPECT_TRUE(UndoArrowIn(canvas.calls, kGrey));
    EXPECT_FALSE(UndoArrowIn(canvas.calls, kIcon));
  }
  {
    sim::RecordingCanvas canvas;
    // With an undo step, hovering fills undo's rectangle 32..96 inset by one pixel: x 33, y 5,
    // width 62.
    PaintToolbar(canvas, m, {kEllipseTool, 2, 4, true, false, kButtonUndo});
    const std::vector<CanvasCall> hover = FillsOf(canvas.calls, kHover);
    ASSERT_EQ(hover.size(), 1u);
    EXPECT_EQ(std::vector<float>({hover[0].box.x, hover[0].box.y, hover[0].box.width}),
              std::vector<float>({33, 5, 62}));
    EXPECT_TRUE(UndoArrowIn(canvas.calls, kIcon));
  }
}

TEST(EditorCursors, SidesAndDrawings) {
  EXPECT_EQ(CursorSide(CrosshairReach(72)), 52);
  EXPECT_EQ(CursorSide(CrosshairReach(38)), 36) << "the crosshair reaches at least 10";
  EXPECT_EQ(CursorSide(RingRadius(EditorCursor::kPenRing, 0)), 28);
  EXPECT_EQ(CursorSide(12.5f), 42) << "rounded up to an even side";
  EXPECT_EQ(RingRadius(EditorCursor::kHighlighterRing, 2), 36);

  sim::RecordingCanvas crosshair;
  DrawCursor(crosshair, EditorCursor::kCrosshair, 18, 52);
  ASSERT_EQ(crosshair.calls.size(), 4u);
  EXPECT_EQ(crosshair.calls[0].stroke.width, 5);
  EXPECT_EQ(crosshair.calls[0].stroke.colour, 0xFF000000u);
  EXPECT_EQ(crosshair.calls[3].stroke.width, 3);
  EXPECT_EQ(crosshair.calls[0].points[0].x, 8);  // 26 - 18
  EXPECT_EQ(crosshair.calls[0].points[1].x, 44);

  sim::RecordingCanvas ring;
  DrawCursor(ring, EditorCursor::kPenRing, 11, 38);
  ASSERT_EQ(ring.calls.size(), 2u);
  // The outer black ring has radius 11 + 1, giving a box of 24. The inner ring has radius 11,
  // giving 22, with a 1.5 stroke.
  EXPECT_EQ(ring.calls[0].box.width, 24) << "black ring of radius r + 1";
  EXPECT_EQ(ring.calls[0].stroke.width, 3);
  EXPECT_EQ(ring.calls[1].box.width, 22);
  EXPECT_EQ(ring.calls[1].stroke.width, 1.5f);
}

}  // namespace
}  // namespace px::ScreenCapturer
