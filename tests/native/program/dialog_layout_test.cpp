/*
 * Tests the dialog's geometry, its hit testing, its painting and the font choices behind them.
 * LayOutDialog turns a client size, a scale, an optional model with its picture size and the set
 * of shown slots into a DialogLayout of rectangles and points. HitDialog and PaintDialog both read
 * that layout, and the painter also takes a DialogView that holds the texts. MarkTexts,
 * ModelVersionLabel and the item-list painter are checked on their own. The font helpers pick a
 * face from what a predicate reports as installed, and a size from a screen width.
 */
#include <gtest/gtest.h>

#include <set>

#include "os/sim/sim_canvas.h"
#include "program/dialog_layout.h"
#include "program/dialog_painter.h"
#include "program/fonts.h"
#include "program/item_list_painter.h"
#include "program_fixture.h"

namespace px::program {
namespace {

// Every slot not listed stays false, so the layout reserves no label for it.
std::array<bool, config::kSlotCount> Shown(std::initializer_list<int> slots) {
  std::array<bool, config::kSlotCount> shown{};
  for (int slot : slots) shown[slot] = true;
  return shown;
}

// Hit tests aim at the centre of a rectangle, so the outcome does not hang on rounding at its
// edges.
os::PointF Centre(const os::RectF& box) { return {box.x + box.width / 2, box.y + box.height / 2}; }

TEST(ProgramDialogLayout, MarksFollowTheModelScaledWithItsPicture) {
  config::MODEL_DEF model = test::Model(17, 21);
  model.slots[1].x = 100, model.slots[1].y = 50;
  model.slots[2].x = 0, model.slots[2].y = 300;
  model.hid_num[0].x = 200, model.hid_num[0].y = 150;
  // Model coordinates are in picture pixels; the layout scales the picture to fit its area and
  // places each mark at picture origin + coordinate × fit.
  const DialogLayout layout = LayOutDialog(1152, 814, 0.48f, &model, {200, 300}, Shown({1, 2, 12}));
  // For example, if the picture is drawn 400 wide, fit is 2 and slot 1's mark lands 200 right and
  // 100 down from the picture's corner.
  const float fit = layout.picture.width / 200;
  EXPECT_NEAR(layout.picture.height, 300 * fit, 0.01);
  EXPECT_NEAR(layout.marks[1].x, layout.picture.x + 100 * fit, 0.01);
  EXPECT_NEAR(layout.marks[1].y, layout.picture.y + 50 * fit, 0.01);
  // A slot at y = 300 on a 300-high picture falls exactly on its bottom edge.
  EXPECT_NEAR(layout.marks[2].y, layout.picture.y + layout.picture.height, 0.01);
  EXPECT_NEAR(layout.marks[12].x, layout.picture.x + 200 * fit, 0.01);  // a report-number slot of a model without tilt
  // The picture stays inside its area, left of the label column; labels never overlap.
  EXPECT_LE(layout.picture.x + layout.picture.width, layout.labels[1].x);
  EXPECT_LE(layout.picture.y + layout.picture.height, layout.picture_area.y + layout.picture_area.height + 0.01);
  // Labels are stacked by mark height, which gives the order 1, 12, 2 (model y = 50, 150, 300),
  // not slot order.
  EXPECT_LE(layout.labels[1].y + layout.labels[1].height, layout.labels[12].y);
  EXPECT_LE(layout.labels[12].y + layout.labels[12].height, layout.labels[2].y);
}

// A side button on each side of a tall mouse, and one mark on the right.
config::MODEL_DEF TwoSidedModel() {
  // The picture is 100 wide in these tests, so slots 3 and 4 (x = 5 and −10) sit on its left half
  // and slots 1 and 5 (x = 80 and 95) on its right half.
  config::MODEL_DEF model = test::Model(17, 21);
  model.slots[1].x = 80, model.slots[1].y = 40;
  model.slots[3].x = 5, model.slots[3].y = 150;
  model.slots[4].x = -10, model.slots[4].y = 200;  // beside the picture
  model.slots[5].x = 95, model.slots[5].y = 150;
  return model;
}

TEST(ProgramDialogLayout, MarksOnThePicturesLeftHalfLabelOnTheLeftWhenThereIsRoom) {
  const config::MODEL_DEF model = TwoSidedModel();
  const DialogLayout layout = LayOutDialog(1152, 814, 0.48f, &model, {100, 300}, Shown({1, 3, 4, 5}));
  for (int slot : {3, 4}) {
    SCOPED_TRACE(slot);
    EXPECT_TRUE(layout.label_on_left[slot]);
    const os::RectF& label = layout.labels[slot];
    EXPECT_GE(label.x, layout.picture_area.x);
    EXPECT_LE(label.x + label.width, layout.marks[slot].x - layout.mark_radius);  // its line crosses nothing
    // Left labels also stay clear of the picture itself, not only of their mark.
    EXPECT_LE(label.x + label.width, layout.picture.x + 0.01);
  }
  EXPECT_LE(layout.labels[3].y + layout.labels[3].height, layout.labels[4].y);
  for (int slot : {1, 5}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(layout.label_on_left[slot]);
    EXPECT_GE(layout.labels[slot].x, layout.picture.x + layout.picture.width);
  }
  // Marks at the same height on both sides lead to labels on their own sides.
  EXPECT_LT(layout.labels[3].x + layout.labels[3].width, layout.marks[5].x);
  EXPECT_GT(layout.labels[5].x, layout.marks[3].x);

  // The painter's line from a left mark ends at its label's right edge.
  DialogView view;
  // Gives every shown slot a label text, so the painter draws a leader line for each of them.
  for (int slot : {1, 3, 4, 5}) view.labels[slot] = {true, u"Default"};
  sim::RecordingCanvas canvas;
  PaintDialog(canvas, layout, view);
  const os::RectF& label = layout.labels[3];
  bool line_found = false;
  for (const sim::CanvasCall& call : canvas.calls) {
    if (call.op != sim::CanvasOp::kLine || call.points.size() != 2) continue;
    // Picks out the line that starts at slot 3's mark; its end must meet the middle of the label's
    // right edge.
    if (call.points[0].x != layout.marks[3].x || call.points[0].y != layout.marks[3].y) continue;
    line_found = true;
    EXPECT_FLOAT_EQ(call.points[1].x, label.x + label.width);
    EXPECT_FLOAT_EQ(call.points[1].y, label.y + label.height / 2);
  }
  EXPECT_TRUE(line_found);
}

TEST(ProgramDialogLayout, WithoutRoomBesideThePictureEveryLabelStandsOnTheRight) {
  const config::MODEL_DEF model = TwoSidedModel();
  // A wide picture fills the room left of the right column.
  const DialogLayout layout = LayOutDialog(1152, 814, 0.48f, &model, {400, 300}, Shown({1, 3, 4, 5}));
  // The same model as above, but with a 400-wide picture, loses every left label.
  for (int slot : {1, 3, 4, 5}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(layout.label_on_left[slot]);
    EXPECT_GE(layout.labels[slot].x, layout.picture.x + layout.picture.width);
  }
}

TEST(ProgramDialogLayout, HitsMarksLabelsPanelItemsAndTitleMarks) {
  config::MODEL_DEF model = test::Model(17, 21);
  model.slots[1].x = 100, model.slots[1].y = 50;
  model.slots[3].x = 20, model.slots[3].y = 200;
  const DialogLayout layout = LayOutDialog(1152, 814, 0.48f, &model, {200, 300}, Shown({1, 3}));
  struct Case {
    os::PointF point;
    DialogHit::Kind kind;
    int index;
  };
  // Panel items are hit by their index as PanelItem, while a heading yields nothing; marks and
  // labels both report their slot.
  const Case cases[] = {
      {layout.marks[1], DialogHit::kSlot, 1},
      {Centre(layout.labels[3]), DialogHit::kSlot, 3},
      {layout.marks[2], DialogHit::kNothing, -1},  // not a slot of the model
      {Centre(layout.panel[size_t(PanelItem::kReset)]), DialogHit::kPanel, int(PanelItem::kReset)},
      {Centre(layout.panel[size_t(PanelItem::kGlobalHeading)]), DialogHit::kNothing, -1},
      {Centre(layout.hide_mark), DialogHit::kHide, -1},
      {Centre(layout.minimise_mark), DialogHit::kMinimise, -1},
      {{5, 400}, DialogHit::kNothing, -1},
  };
  for (const Case& c : cases) {
    const DialogHit hit = HitDialog(layout, c.point);
    EXPECT_EQ(hit.kind, c.kind) << c.point.x << "," << c.point.y;
    EXPECT_EQ(hit.index, c.index) << c.point.x << "," << c.point.y;
  }
}

TEST(ProgramDialogPainter, MarkNumbersRunOverShownSlotsUnlessTheModelNamesThem) {
  config::MODEL_DEF model = test::Model(17, 21);
  model.slots[4].numStr = u"F";
  SlotLabels labels;
  for (int slot : {1, 3, 4, 12}) labels[slot].shown = true;
  // Numbers count the shown slots in slot order, and a named slot still uses up its number.
  // Traced: 1 gives "1" and 3 gives "2", 4 shows "F" in place of 3, and 12 gets "4". Slot 2 is not
  // shown and gets no text.
  const auto texts = MarkTexts(&model, labels);
  EXPECT_EQ(texts[1], u"1");
  EXPECT_EQ(texts[3], u"2");
  EXPECT_EQ(texts[4], u"F");
  EXPECT_EQ(texts[12], u"4");
  EXPECT_EQ(texts[2], u"");
}

TEST(ProgramDialogPainter, WithoutAModelTheNotFoundTextAndDefaultLabelsShow) {
  SlotLabels labels;
  for (int slot = 0; slot < 5; ++slot) labels[slot] = {true, u"Default"};
  std::array<bool, config::kSlotCount> shown{};
  for (int slot = 0; slot < 5; ++slot) shown[slot] = true;
  // With no model and an empty picture size, the layout still gives the five shown slots their
  // label places.
  const DialogLayout layout = LayOutDialog(800, 640, 1 / 3.0f, nullptr, {}, shown);
  DialogView view;
  view.labels = labels;
  view.not_found = u"device not found";
  sim::RecordingCanvas canvas;
  PaintDialog(canvas, layout, view);
  std::multiset<os::Text> texts;
  // Gathering every call's text into a multiset counts how often each string was drawn, whatever
  // the order.
  for (const sim::CanvasCall& call : canvas.calls) texts.insert(call.text);
  EXPECT_EQ(texts.count(u"device not found"), 1u);
  EXPECT_EQ(texts.count(u"Default"), 5u);
  for (const sim::CanvasCall& call : canvas.calls) EXPECT_NE(call.op, sim::CanvasOp::kPicture);
}

TEST(ProgramDialogPainter, ModelVersionLabelTextAndWhenItHides) {
  struct Case {
    const char16_t* language_text;
    const char* package_version;
    bool has_model;
    const char16_t* label;
  };
  // An empty language text falls back to the short "Mod:" prefix; an empty package version or no
  // model blanks the whole label.
  const Case cases[] = {
      {u"Model version:", "25", true, u"Model version: 25"},
      {u"", "25", true, u"Mod: 25"},  // the language table has no such text
      {u"Model version:", "", true, u""},
      {u"Model version:", "25", false, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModelVersionLabel(c.language_text, c.package_version, c.has_model), c.label)
        << c.package_version << " " << c.has_model;
  }
}

TEST(ProgramDialogPainter, ModelVersionLabelSitsUnderThePictureAreaOnlyWhenItHasText) {
  config::MODEL_DEF model = test::Model(17, 21);
  const DialogLayout layout = LayOutDialog(1152, 814, 0.48f, &model, {200, 300}, Shown({1}));
  const os::RectF& area = layout.picture_area;
  // The version box lies between the bottom of the picture area and the client's bottom edge, and
  // left of the first panel item.
  EXPECT_GE(layout.model_version.y, area.y + area.height - 0.01);
  EXPECT_LE(layout.model_version.y + layout.model_version.height, layout.client.height + 0.01);
  EXPECT_LE(layout.model_version.x + layout.model_version.width, layout.panel[0].x);
  for (const bool shown : {true, false}) {
    DialogView view;
    view.model_version = shown ? u"Mod: 25" : u"";
    sim::RecordingCanvas canvas;
    PaintDialog(canvas, layout, view);
    int drawn = 0;
    for (const sim::CanvasCall& call : canvas.calls) {
      // Only the call that draws this text is checked; its anchor point must lie inside the
      // version box.
      if (call.text != u"Mod: 25") continue;
      ++drawn;
      ASSERT_FALSE(call.points.empty());
      EXPECT_GE(call.points[0].y, layout.model_version.y);
      EXPECT_LT(call.points[0].y, layout.model_version.y + layout.model_version.height);
      EXPECT_GE(call.points[0].x, layout.model_version.x);
    }
    EXPECT_EQ(drawn, shown ? 1 : 0);
  }
}

TEST(ProgramItemListPainter, EmptyListSaysNoItem) {
  const std::vector<config::QxItemListDB> none;
  ItemListView view;
  view.shown = &none;
  // The metrics come from ForScale at half scale; the view has no selection or scroll set, only
  // the empty list and a height.
  view.metrics = ListMetrics::ForScale(0.5, 0);
  view.height = 60;
  sim::RecordingCanvas canvas;
  PaintItemList(canvas, view);
  bool said = false;
  for (const sim::CanvasCall& call : canvas.calls) said = said || call.text == u"No item";
  EXPECT_TRUE(said);
}

TEST(ProgramFonts, FaceSizeAndPopupFace) {
  // A predicate that reports no face installed yields Tahoma. The next three cases show that each
  // of the second and third faces wins over the first one when both are present.
  EXPECT_EQ(DrawingFontFace([](const config::Text&) { return false; }), u"Tahoma");
  EXPECT_EQ(DrawingFontFace([](const config::Text& f) { return f == u"微軟雅黑" || f == u"Meiryo2"; }), u"Meiryo2");
  EXPECT_EQ(DrawingFontFace([](const config::Text& f) { return f == u"微軟雅黑" || f == u"微軟正黑體"; }),
            u"微軟正黑體");
  EXPECT_EQ(DrawingFontFace([](const config::Text& f) { return f == u"微軟雅黑"; }), u"微軟雅黑");
  // Each expected size equals width / 100 rounded down, raised to 14 where that is smaller; for
  // example 1280 gives 12, which becomes 14, while 1920 gives 19.
  const std::pair<int, int> sizes[] = {{800, 14}, {1280, 14}, {1400, 14}, {1920, 19}, {3840, 38}};
  for (const auto& [width, size] : sizes) EXPECT_EQ(DrawingFontSize(width), size) << width;
  // Two language codes swap in a fixed face whatever face is passed, while a third keeps the given
  // face.
  EXPECT_EQ(PopupFontFace(1042, u"Tahoma"), u"Malgun Gothic");
  EXPECT_EQ(PopupFontFace(1041, u"Tahoma"), u"Meiryo");
  EXPECT_EQ(PopupFontFace(1033, u"Meiryo2"), u"Meiryo2");
}

}  // namespace
}  // namespace px::program
