// The capture editor's rules without a window: the region, its handles, what a press
// does with each tool, the width table, undo and redo, cursors, repaint areas and what
// is painted.
#include <gmock/gmock.h>

#include "editor_fixture.h"
#include "tools/annotations/annotation_styles.h"
#include "tools/editor/editor_painter.h"

namespace px::ScreenCapturer {
namespace {

using sim::CanvasCall;
using sim::CanvasOp;

// ---------------------------------------------------------------------------
// Region

struct RegionCase {
  // One drag and what the model should hold after it: the phase (0 when no region is kept, 1 once
  // one is), the region with left and top as the smaller coordinates, all zero for a discarded
  // drag, and the case name that SCOPED_TRACE shows in failures.
  const char* name;
  int x0, y0, x1, y1;
  int phase;
  IntRect region;
};

// The cases set the size rule: a region is kept only when both sides are at least 16, so 10 x 200
// and 200 x 15 are dropped while 16 x 16 is kept, and ends given in any order come out with left <
// right and top < bottom.
TEST_F(EditorTest, RegionRules) {
  const RegionCase cases[] = {
      {"10 x 200 is discarded", 100, 100, 110, 300, 0, {0, 0, 0, 0}},
      {"200 x 15 is discarded", 100, 100, 300, 115, 0, {0, 0, 0, 0}},
      {"16 x 16 is taken", 100, 100, 116, 116, 1, {100, 100, 116, 116}},
      {"right to left, upwards", 500, 400, 100, 100, 1, {100, 100, 500, 400}},
      {"right to left, downwards", 500, 100, 100, 400, 1, {100, 100, 500, 400}},
  };
  for (const RegionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reopens the model so that no region or phase is left over from the previous case;
    // otherwise the next press would be read as a phase-1 press on a handle or inside the region,
    // not as a new region.
    model.Open(1920, 1080, kToolbarHeight, &measurer);
    DragOut(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(model.phase(), c.phase);
    EXPECT_EQ(model.region(), c.region);
    // The toolbar is asked for exactly when a region was kept, and never after a discarded drag.
    EXPECT_EQ(model.toolbar_wanted(), c.phase == 1);
  }
}

// The discarded drag leaves the model in phase 0, so the second drag makes a region of its own;
// its ends (700, 600) and (640, 500) are ordered into (640, 500, 700, 600), which is 60 x 100 and
// so passes the 16-pixel rule.
TEST_F(EditorTest, ADiscardedRegionLetsTheNextDragStartAfresh) {
  DragOut(100, 100, 110, 300);
  ASSERT_EQ(model.phase(), 0);
  DragOut(700, 600, 640, 500);
  EXPECT_EQ(model.phase(), 1);
  EXPECT_EQ(model.region(), (IntRect{640, 500, 700, 600}));
}

// Close clears the phase, the annotations, the undo history and the region, while the tool, size
// level and colour index stay as they were set.
TEST_F(EditorTest, ClosingKeepsToolSizeAndColourOnly) {
  ChooseRegion();
  Draw(kEllipseTool, 150, 150, 250, 250);
  model.SetSizeLevel(2);
  model.SetColour(4);
  model.Close();
  EXPECT_EQ(model.phase(), 0);
  EXPECT_TRUE(model.annotations().empty());
  EXPECT_FALSE(model.can_undo());
  EXPECT_EQ(model.region(), (IntRect{}));
  EXPECT_EQ(model.tool(), kEllipseTool);
  EXPECT_EQ(model.size_level(), 2);
  EXPECT_EQ(model.colour_index(), 4);
}

// ---------------------------------------------------------------------------
// Handles

struct HandleCase {
  int x, y;
  int handle;
};

// Handle numbers: 2 top-left, 4 top-right, 6 bottom-right, 8 bottom-left, 0 out of reach. Reach is
// 10 pixels: (108, 125) is 9 below the bottom edge and gets 8, while (108, 127) is 11 below and
// gets 0.
TEST(EditorHandles, PrecedenceOnA16By16Region) {
  // Every point within reach of a middle handle is also within reach of a corner:
  // corners come first, so the middles and the inside cannot be reached.
  const IntRect region{100, 100, 116, 116};
  const HandleCase cases[] = {
      {100, 100, 2}, {116, 100, 4}, {100, 116, 8}, {116, 116, 6},
      {108, 100, 2},  // the top middle, but top-left comes first
      {108, 108, 2},  // the centre
      {112, 112, 6}, {113, 103, 4}, {103, 113, 8},
      {108, 125, 8},  // below: still within reach of bottom-left
      {125, 108, 4},
      {108, 127, 0}, {127, 108, 0}, {80, 80, 0},
  };
  for (const HandleCase& c : cases) {
    EXPECT_EQ(HandleAt(region, c.x, c.y), c.handle) << c.x << ", " << c.y;
  }
}

// With 400 x 300 the middles come free: 3 top, 5 right, 7 bottom, 9 left, 1 inside. A middle is
// taken within 10 of its point, as (310, 110) gives 3, while (200, 105), far along the top edge,
// is just inside. One pixel past the reach, as (300, 89) or (89, 250), gives 0.
TEST(EditorHandles, MiddlesAndInsideOfALargeRegion) {
  const IntRect region{100, 100, 500, 400};
  const HandleCase cases[] = {
      {300, 100, 3}, {300, 400, 7}, {100, 250, 9}, {500, 250, 5},   {300, 90, 3},  {310, 110, 3},
      {300, 89, 0},  {300, 250, 1}, {101, 250, 9}, {120, 250, 1},   {300, 105, 3}, {200, 105, 1},
      {90, 90, 2},   {510, 90, 4},  {510, 410, 6}, {90, 410, 8},    {89, 250, 0},  {520, 250, 0},
  };
  for (const HandleCase& c : cases) {
    EXPECT_EQ(HandleAt(region, c.x, c.y), c.handle) << c.x << ", " << c.y;
  }
}

// Each case drags by (+10, +5). Handle 1 moves the whole region; a corner moves the two edges that
// meet there, e.g. 2 takes left 100 to 110 and top 100 to 105; a middle moves only its own edge,
// e.g. 5 takes right to 510.
TEST(EditorHandles, DraggingMovesTheEdgesOfEachHandle) {
  struct Case {
    int handle;
    IntRect result;
  };
  const Case cases[] = {
      {1, {110, 105, 510, 405}}, {2, {110, 105, 500, 400}}, {3, {100, 105, 500, 400}},
      {4, {100, 105, 510, 400}}, {5, {100, 100, 510, 400}}, {6, {100, 100, 510, 405}},
      {7, {100, 100, 500, 405}}, {8, {110, 100, 500, 405}}, {9, {110, 100, 500, 400}},
  };
  for (const Case& c : cases) {
    IntRect region{100, 100, 500, 400};
    DragHandle(region, c.handle, 10, 5);
    EXPECT_EQ(region, c.result) << "handle " << c.handle;
  }
}

// ---------------------------------------------------------------------------
// Presses in phase 1

struct PressCase {
  const char* name;
  int tool;
  int x, y;             // the press; the drag then moves by (+20, +10)
  IntRect region;       // afterwards
  size_t annotations;   // afterwards (one rectangle exists before)
  int selected_type;    // 0 = none
  bool undo;            // an undo step was taken
};

// Worked cases: the press (105, 95) is within 10 of the top-left corner, so the +20, +10 drag
// moves left and top to (120, 110); (300, 405) is near the bottom middle, so bottom goes to 410.
// Handles win over drawing and text, while the select tool moves a shape it is on, the region when
// only inside it, and takes a step but changes nothing outside.
TEST_F(EditorTest, PressPrecedenceByToolAndPosition) {
  const IntRect unchanged{100, 100, 500, 400};
  const PressCase cases[] = {
      {"rectangle tool near a corner resizes", kRectTool, 105, 95, {120, 110, 500, 400}, 1, 0, false},
      {"rectangle tool near an edge's middle resizes", kRectTool, 300, 405, {100, 100, 500, 410}, 1, 0, false},
      {"rectangle tool inside draws", kRectTool, 300, 300, unchanged, 2, 0, true},
      {"rectangle tool on a shape draws", kRectTool, 200, 220, unchanged, 2, 0, true},
      {"rectangle tool outside draws", kRectTool, 700, 700, unchanged, 2, 0, true},
      {"select tool inside moves the region", kSelectTool, 300, 300, {120, 110, 520, 410}, 1, 0, false},
      {"select tool on a shape moves it", kSelectTool, 200, 220, unchanged, 1, kRectType, true},
      {"select tool outside takes a step and draws nothing", kSelectTool, 700, 700, unchanged, 1, 0, true},
      {"text tool inside starts a text", kTextTool, 300, 300, unchanged, 2, kTextType, true},
      {"text tool near a handle resizes", kTextTool, 500, 400, {100, 100, 520, 410}, 1, 0, false},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reopening before each case leaves exactly one rectangle and one undo step behind the press
    // being tested, which the Undo check below relies on.
    model.Open(1920, 1080, kToolbarHeight, &measurer);
    ChooseRegion();
    Draw(kRectTool, 200, 200, 260, 240);
    model.SetTool(c.tool);
    ASSERT_EQ(model.annotations().size(), 1u);
    model.Press(c.x, c.y);
    model.Drag(c.x + 20, c.y + 10);
    // The selection is read before Release, while the gesture is still under way.
    const int selected = model.selected() ? model.selected()->type : 0;
    model.Release();
    EXPECT_EQ(model.region(), c.region);
    EXPECT_EQ(model.annotations().size(), c.annotations);
    EXPECT_EQ(selected, c.selected_type);
    // With a step of its own, undo brings back the one rectangle as it was; without
    // one, undo takes back the rectangle's drawing.
    model.Undo();
    if (c.undo) {
      ASSERT_EQ(model.annotations().size(), 1u);
      // In the select case the rectangle was dragged to (220, 210); its own undo step must put it
      // back at (200, 200).
      const auto& rect = static_cast<const RectAnnotation&>(*model.annotations()[0]);
      EXPECT_EQ(rect.x, 200);
      EXPECT_EQ(rect.y, 200);
    } else {
      EXPECT_TRUE(model.annotations().empty());
    }
  }
}

// The shape follows the total offset from the press, not the sum of the drag steps: the last drag
// (240, 250) minus the press (200, 220) is (+40, +30), so x 200 becomes 240 and y 200 becomes 230,
// while the width stays 60.
TEST_F(EditorTest, MovingASelectedShapeFollowsTheCursor) {
  ChooseRegion();
  Draw(kRectTool, 200, 200, 260, 240);
  model.SetTool(kSelectTool);
  model.Press(200, 220);
  model.Drag(230, 260);
  model.Drag(240, 250);
  model.Release();
  const auto& rect = static_cast<const RectAnnotation&>(*model.annotations()[0]);
  EXPECT_EQ(rect.x, 240);
  EXPECT_EQ(rect.y, 230);
  EXPECT_EQ(rect.width, 60);
}

// A press that starts nothing must not let the following drag add points to the last drawing, so
// the pen stroke's point count stays the same.
TEST_F(EditorTest, AfterAPressThatDrawsNothingTheLastShapeStaysPut) {
  ChooseRegion();
  Draw(kPenTool, 150, 150, 200, 200);
  const size_t points = static_cast<const PenAnnotation&>(*model.annotations()[0]).points.size();
  model.SetTool(kSelectTool);
  model.Press(700, 700);  // outside the region: no shape, no handle
  model.Drag(720, 720);
  model.Release();
  EXPECT_EQ(static_cast<const PenAnnotation&>(*model.annotations()[0]).points.size(), points);
}

// ---------------------------------------------------------------------------
// New annotations: one per tool, with the size level's width

TEST(EditorTools, WidthTable) {
  // Widths for size levels 0, 1 and 2: outline tools use stroke_width 2.5, 5 and 9; the pen uses
  // stroke_width 12, 22 and 36; the highlighter keeps the same numbers in half_width and the
  // mosaic in radius.
  struct Case {
    int tool;
    int type;
    float widths[3];
  };
  const Case cases[] = {
      {kRectTool, kRectType, {2.5f, 5, 9}},       {kEllipseTool, kEllipseType, {2.5f, 5, 9}},
      {kPenTool, kPenType, {12, 22, 36}},         {kArrowTool, kArrowType, {2.5f, 5, 9}},
      {kHighlighterTool, kHighlighterType, {12, 22, 36}}, {kMosaicTool, kMosaicType, {12, 22, 36}},
  };
  for (const Case& c : cases) {
    for (int level = 0; level < 3; ++level) {
      SCOPED_TRACE(testing::Message() << "tool " << c.tool << " level " << level);
      const auto annotation = NewAnnotation(c.tool, level, kPalette[2], 40, 50);
      ASSERT_NE(annotation, nullptr);
      EXPECT_EQ(annotation->type, c.type);
      float width = annotation->stroke_width;
      if (c.type == kHighlighterType) width = static_cast<const HighlighterAnnotation&>(*annotation).half_width;
      if (c.type == kMosaicType) width = static_cast<const MosaicAnnotation&>(*annotation).radius;
      EXPECT_EQ(width, c.widths[level]);
      // A mosaic takes kNoColour and not the palette colour it was given.
      EXPECT_EQ(annotation->colour, c.type == kMosaicType ? MosaicAnnotation::kNoColour : kPalette[2]);
    }
  }
  // The select and text tools make no annotation here; a text is started by the phase-1 press
  // instead, as the press cases show.
  EXPECT_EQ(NewAnnotation(kSelectTool, 1, kPalette[0], 0, 0), nullptr);
  EXPECT_EQ(NewAnnotation(kTextTool, 1, kPalette[0], 0, 0), nullptr);
}

// DragOut sends a press, a midpoint drag and the end drag, so the mosaic holds three points, (150,
// 300), (175, 325) and (200, 350). The rectangle from (300, 300) to (250, 200) is stored as x 250,
// y 200, 50 x 100, while the arrow keeps its start and end in the order drawn.
TEST_F(EditorTest, EachToolFollowsTheDrag) {
  ChooseRegion();
  Draw(kRectTool, 300, 300, 250, 200);  // right to left: the box is normalised
  Draw(kArrowTool, 150, 150, 180, 260);
  Draw(kMosaicTool, 150, 300, 200, 350);
  const auto& rect = static_cast<const RectAnnotation&>(*model.annotations()[0]);
  EXPECT_EQ(std::vector<float>({rect.x, rect.y, rect.width, rect.height}), std::vector<float>({250, 200, 50, 100}));
  const auto& arrow = static_cast<const ArrowAnnotation&>(*model.annotations()[1]);
  EXPECT_EQ(std::vector<float>({arrow.start_x, arrow.start_y, arrow.end_x, arrow.end_y}),
            std::vector<float>({150, 150, 180, 260}));
  const auto& mosaic = static_cast<const MosaicAnnotation&>(*model.annotations()[2]);
  EXPECT_EQ(mosaic.points.size(), 3u);
  EXPECT_EQ(mosaic.points.back().x, 200);
}

// ---------------------------------------------------------------------------
// Undo and redo

TEST_F(EditorTest, UndoAndRedoOfADrawing) {
  // Choosing the region takes no undo step; only the drawing does.
  ChooseRegion();
  EXPECT_FALSE(model.can_undo());
  Draw(kRectTool, 150, 150, 250, 250);
  EXPECT_TRUE(model.can_undo());
  model.Undo();
  EXPECT_TRUE(model.annotations().empty());
  EXPECT_TRUE(model.can_redo());
  model.Redo();
  ASSERT_EQ(model.annotations().size(), 1u);
  EXPECT_EQ(model.annotations()[0]->type, kRectType);
  EXPECT_FALSE(model.can_redo());
  // The undo puts the rectangle back into redo, and the new ellipse drawing that follows must
  // empty redo again.
  model.Undo();
  Draw(kEllipseTool, 150, 150, 250, 250);
  EXPECT_FALSE(model.can_redo()) << "a new drawing empties redo";
  model.Undo();
  EXPECT_TRUE(model.annotations().empty());
  EXPECT_FALSE(model.can_undo());
  model.Undo();  // nothing left: nothing happens
  EXPECT_TRUE(model.annotations().empty());
}

TEST_F(EditorTest, RecolouringASelectedShapeIsUndoable) {
  ChooseRegion();
  model.SetColour(0);
  Draw(kRectTool, 150, 150, 250, 250);
  model.SetTool(kSelectTool);
  // (150, 200) lies on the rectangle's left edge, so the select tool picks the shape; press and
  // release with no drag still record a move step, which is why three undos are needed below.
  model.Press(150, 200);
  model.Release();
  model.SetColour(3);
  EXPECT_EQ(model.annotations()[0]->colour, kPalette[3]);
  model.Undo();  // the recolouring
  EXPECT_EQ(model.annotations()[0]->colour, kPalette[0]);
  model.Undo();  // the selection's move step
  model.Undo();  // the drawing
  EXPECT_TRUE(model.annotations().empty());
}

// Selecting a shape copies its colour index into the toolbar (2 here, though 5 was chosen) and
// marks the toolbar dirty.
TEST_F(EditorTest, SelectingAShapeTakesItsColour) {
  ChooseRegion();
  model.SetColour(2);
  Draw(kRectTool, 150, 150, 250, 250);
  model.SetColour(5);
  // Clears the dirty flag left by SetColour, so the check below sees only what the selection did.
  model.TakeToolbarDirty();
  model.SetTool(kSelectTool);
  model.Press(150, 200);
  EXPECT_EQ(model.colour_index(), 2);
  EXPECT_TRUE(model.TakeToolbarDirty());
}

// While a text is being edited, SetColour recolours it in place without a step, so the only step
// left is the text's own and a single undo removes it.
TEST_F(EditorTest, RecolouringATextBeingEditedTakesNoStep) {
  ChooseRegion();
  model.SetColour(0);
  model.SetTool(kTextTool);
  model.Press(200, 200);
  model.Release();
  Type(u"hi");
  model.SetColour(2);
  ASSERT_NE(Editing(), nullptr) << "the edit goes on";
  EXPECT_EQ(Editing()->colour, kPalette[2]);
  model.Undo();  // the step before the text: it goes, it was not recoloured back
  EXPECT_TRUE(model.annotations().empty());
}

// Delete removes only the selected rectangle, clears the selection and takes one step, so one undo
// brings back both shapes.
TEST_F(EditorTest, DeletingTheSelectedShape) {
  ChooseRegion();
  Draw(kRectTool, 150, 150, 250, 250);
  Draw(kArrowTool, 300, 300, 350, 350);
  model.SetTool(kSelectTool);
  model.Press(150, 200);
  model.Release();
  model.Key(keys::kDelete, 0);
  ASSERT_EQ(model.annotations().size(), 1u);
  EXPECT_EQ(model.annotations()[0]->type, kArrowType);
  EXPECT_EQ(model.selected(), nullptr);
  model.Undo();
  EXPECT_EQ(model.annotations().size(), 2u);
}

// 150 drawings against a history of kMaxUndoSteps: only that many can be undone, and the drawings
// from older steps stay, 150 - kMaxUndoSteps of them.
TEST_F(EditorTest, UndoKeepsABoundedNumberOfSteps) {
  ChooseRegion();
  for (int i = 0; i < 150; ++i) Draw(kRectTool, 150, 150, 160 + i, 200);
  int undone = 0;
  while (model.can_undo()) {
    model.Undo();
    ++undone;
  }
  EXPECT_EQ(undone, static_cast<int>(kMaxUndoSteps));
  EXPECT_EQ(model.annotations().size(), 150u - kMaxUndoSteps);
}

// Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y both redo; Return asks to confirm, and Escape asks to
// close.
TEST_F(EditorTest, KeysForUndoRedoConfirmAndClose) {
  ChooseRegion();
  Draw(kRectTool, 150, 150, 250, 250);
  model.Key(keys::kZ, kModifierControl);
  EXPECT_TRUE(model.annotations().empty());
  model.Key(keys::kZ, kModifierControl | kModifierShift);
  EXPECT_EQ(model.annotations().size(), 1u);
  model.Key(keys::kZ, kModifierControl);
  // Ctrl+Y redoes the Ctrl+Z just made, so the count is back to one.
  model.Key(keys::kY, kModifierControl);
  EXPECT_EQ(model.annotations().size(), 1u);
  EXPECT_FALSE(model.confirm_requested());
  model.Key(keys::kReturn, 0);
  EXPECT_TRUE(model.confirm_requested());
  model.Key(keys::kEscape, 0);
  EXPECT_TRUE(model.close_requested());
}

// In phase 0 there is no region, so Return asks for nothing, while Escape still asks to close.
TEST_F(EditorTest, EnterConfirmsInPhase1Only) {
  model.Key(keys::kReturn, 0);
  EXPECT_FALSE(model.confirm_requested());
  model.Key(keys::kEscape, 0);
  EXPECT_TRUE(model.close_requested());
}

// ---------------------------------------------------------------------------
// Cursors

TEST_F(EditorTest, CursorTable) {
  // With no region chosen, the crosshair is shown at (300, 300).
  EXPECT_EQ(model.CursorAt(300, 300), EditorCursor::kCrosshair);  // phase 0
  ChooseRegion();
  Draw(kRectTool, 200, 200, 260, 240);
  struct Case {
    int tool;
    int x, y;
    EditorCursor cursor;
  };
  // The pen ring shows even over the top-left handle at (100, 100), and the mosaic shares the
  // highlighter ring. Other tools show resize cursors on handles: NWSE on top-left and
  // bottom-right, NESW on the other corners, NS on top and bottom middles, WE on left and right.
  // The select tool shows the move cursor on a shape or inside, and a crosshair outside.
  const Case cases[] = {
      {kPenTool, 300, 300, EditorCursor::kPenRing},
      {kPenTool, 100, 100, EditorCursor::kPenRing},
      {kHighlighterTool, 300, 300, EditorCursor::kHighlighterRing},
      {kMosaicTool, 300, 300, EditorCursor::kHighlighterRing},
      {kSelectTool, 200, 220, EditorCursor::kSizeAll},   // on the rectangle
      {kSelectTool, 300, 300, EditorCursor::kSizeAll},   // inside
      {kTextTool, 300, 300, EditorCursor::kIBeam},
      {kRectTool, 300, 300, EditorCursor::kCrosshair},
      {kRectTool, 200, 220, EditorCursor::kCrosshair},   // shapes count for the select tool only
      {kRectTool, 100, 100, EditorCursor::kSizeNWSE},
      {kRectTool, 500, 400, EditorCursor::kSizeNWSE},
      {kRectTool, 500, 100, EditorCursor::kSizeNESW},
      {kRectTool, 100, 400, EditorCursor::kSizeNESW},
      {kTextTool, 300, 100, EditorCursor::kSizeNS},
      {kTextTool, 300, 400, EditorCursor::kSizeNS},
      {kArrowTool, 100, 250, EditorCursor::kSizeWE},
      {kArrowTool, 500, 250, EditorCursor::kSizeWE},
      {kSelectTool, 700, 700, EditorCursor::kCrosshair},
  };
  for (const Case& c : cases) {
    model.SetTool(c.tool);
    EXPECT_EQ(model.CursorAt(c.x, c.y), c.cursor) << "tool " << c.tool << " at " << c.x << ", " << c.y;
  }
}

// ---------------------------------------------------------------------------
// Repaint areas

TEST_F(EditorTest, ADragStepRepaintsTheOldAndNewAreaGrownBy12) {
  ChooseRegion();
  model.SetTool(kRectTool);
  model.Press(200, 200);
  model.Drag(250, 250);
  // TakeDirty hands back and clears the area gathered so far, so this drops what the press and the
  // first drag marked.
  model.TakeDirty();
  model.Drag(260, 270);
  // Bounds: the box grown by 5 / 2 + 4, truncated; old (193, 193, 256, 256), new
  // (193, 193, 266, 276).
  EXPECT_EQ(model.TakeDirty(), (IntRect{181, 181, 278, 288}));
  // Once taken, the area is empty until the next change.
  EXPECT_EQ(model.TakeDirty(), (IntRect{}));
}

// The press marks the whole screen because everything is dimmed. Then old (100, 100, 200, 150) and
// new (100, 100, 220, 160) join into (100, 100, 220, 160), which grown by 12 gives (88, 88, 232,
// 172).
TEST_F(EditorTest, ARegionDragRepaintsAroundTheRegionOnly) {
  model.Press(100, 100);
  EXPECT_EQ(model.TakeDirty(), (IntRect{0, 0, 1920, 1080})) << "everything dims at the press";
  model.Drag(200, 150);
  model.TakeDirty();
  model.Drag(220, 160);
  EXPECT_EQ(model.TakeDirty(), (IntRect{88, 88, 232, 172}));
}

// ---------------------------------------------------------------------------
// Painting

std::vector<CanvasOp> Ops(const std::vector<CanvasCall>& calls) {
  // Keeps only the kind of each call, so tests compare the sequence and ignore geometry and
  // colour.
  std::vector<CanvasOp> ops;
  for (const CanvasCall& call : calls) ops.push_back(call.op);
  return ops;
}

// Drawn in the order rectangle, highlighter, mosaic, arrow, mosaic; painting must bring both
// mosaics first, then the highlighter, then the rest in the order drawn.
TEST_F(EditorTest, PaintOrderIsMosaicsThenHighlightersThenTheRest) {
  ChooseRegion();
  Draw(kRectTool, 150, 150, 250, 250);
  Draw(kHighlighterTool, 150, 300, 250, 300);
  Draw(kMosaicTool, 300, 150, 350, 200);
  Draw(kArrowTool, 300, 300, 350, 350);
  Draw(kMosaicTool, 300, 250, 350, 260);
  sim::RecordingCanvas canvas;
  // A screen-sized image with no pixels stands as the mosaic's source; this test only counts which
  // calls are made.
  const PixelImage mosaic{1920, 1080, {}};
  PaintAnnotations(canvas, model.annotations(), &mosaic, {0, 0, 1920, 1080});
  // Each kind by a call only it makes.
  std::vector<int> drawn;
  for (const CanvasCall& call : canvas.calls) {
    if (call.op == CanvasOp::kRectangle) drawn.push_back(kRectType);
    if (call.op == CanvasOp::kLines) drawn.push_back(kHighlighterType);
    if (call.op == CanvasOp::kFillPolygon) drawn.push_back(kArrowType);
    if (call.op == CanvasOp::kClipStroke) drawn.push_back(kMosaicType);
  }
  EXPECT_EQ(drawn, std::vector<int>({kMosaicType, kMosaicType, kHighlighterType, kRectType, kArrowType}));
}

// The repaint area (300, 280, 500, 400) holds the ellipse (350, 300)-(450, 380), while the
// rectangle ends at 250 plus its margin of 6, short of 300, so only the ellipse is painted.
TEST_F(EditorTest, AnnotationsOutsideTheRepaintAreaAreLeftOut) {
  ChooseRegion();
  Draw(kRectTool, 150, 150, 250, 250);
  Draw(kEllipseTool, 350, 300, 450, 380);
  sim::RecordingCanvas canvas;
  PaintAnnotations(canvas, model.annotations(), nullptr, {300, 280, 500, 400});
  EXPECT_EQ(Ops(canvas.calls), std::vector<CanvasOp>({CanvasOp::kEllipse}));
}

// Picks the rectangle fills in one colour, which tells dim bands, handle squares and their white
// insides apart.
std::vector<CanvasCall> Fills(const std::vector<CanvasCall>& calls, uint32_t colour) {
  std::vector<CanvasCall> fills;
  for (const CanvasCall& call : calls) {
    if (call.op == CanvasOp::kFillRectangle && call.colour == colour) fills.push_back(call);
  }
  return fills;
}

// Before any press nothing is painted. After the press the region is empty, so one dim fill covers
// the repaint area, 110 - 10 = 100 wide. With (100, 100, 500, 400) the bands are top 1920 x 100,
// bottom from 400 down by 680, and left and right beside the region, 300 high, 100 and 1420 wide.
TEST_F(EditorTest, DimBandsAroundTheRegion) {
  sim::RecordingCanvas canvas;
  PaintEditor(canvas, model, nullptr, {0, 0, 1920, 1080});
  EXPECT_TRUE(canvas.calls.empty()) << "phase 0 before a press: the frozen screen alone";

  model.Press(100, 100);
  canvas.calls.clear();
  PaintEditor(canvas, model, nullptr, {10, 20, 110, 220});
  ASSERT_EQ(Fills(canvas.calls, kDimColour).size(), 1u) << "an empty region: the whole repaint area";
  EXPECT_EQ(Fills(canvas.calls, kDimColour)[0].box.width, 100);
  model.Drag(500, 400);
  model.Release();

  canvas.calls.clear();
  PaintEditor(canvas, model, nullptr, {0, 0, 1920, 1080});
  const std::vector<CanvasCall> bands = Fills(canvas.calls, kDimColour);
  ASSERT_EQ(bands.size(), 4u);
  const float expected[4][4] = {{0, 0, 1920, 100}, {0, 400, 1920, 680}, {0, 100, 100, 300}, {500, 100, 1420, 300}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(std::vector<float>({bands[i].box.x, bands[i].box.y, bands[i].box.width, bands[i].box.height}),
              std::vector<float>(expected[i], expected[i] + 4));
  }
  // The border, and eight handles of 7 x 7 with 5 x 5 white inside.
  EXPECT_EQ(Fills(canvas.calls, kRegionColour).size(), 8u);
  EXPECT_EQ(Fills(canvas.calls, 0xFFFFFFFF).size(), 8u);
  EXPECT_EQ(Fills(canvas.calls, kRegionColour)[0].box.width, 7);
  // A 7-wide handle starts at 97 = 100 - 3, so it is centred on the region's corner.
  EXPECT_EQ(Fills(canvas.calls, kRegionColour)[0].box.x, 97);

  canvas.calls.clear();
  // The area (450, 350, 700, 600) meets the bottom band (from y 400) and the right band (from x
  // 500, for y 100 to 400), but not the top or left bands.
  PaintEditor(canvas, model, nullptr, {450, 350, 700, 600});
  EXPECT_EQ(Fills(canvas.calls, kDimColour).size(), 2u) << "only the bands that meet the repaint area";
}

// Typing keeps the caret timer wanted; each CaretTick flips the caret between shown and hidden,
// and EndTextEdit stops the need for the timer.
TEST_F(EditorTest, TheCaretShowsWhileATextIsEditedAndBlinks) {
  ChooseRegion();
  model.SetTool(kTextTool);
  model.Press(200, 200);
  model.Release();
  Type(u"ab");
  auto caret_lines = [&] {
    sim::RecordingCanvas canvas;
    PaintEditor(canvas, model, nullptr, {0, 0, 1920, 1080});
    int lines = 0;
    for (const CanvasCall& call : canvas.calls) {
      lines += call.op == CanvasOp::kLine && call.stroke.width == 2 && call.stroke.colour == kPalette[0];
    }
    return lines;
  };
  EXPECT_TRUE(model.caret_timer_wanted());
  EXPECT_EQ(caret_lines(), 1);
  model.CaretTick();
  EXPECT_EQ(caret_lines(), 0);
  model.CaretTick();
  EXPECT_EQ(caret_lines(), 1);
  model.EndTextEdit();
  EXPECT_FALSE(model.caret_timer_wanted());
}

}  // namespace
}  // namespace px::ScreenCapturer
