/*
 * Computes every rectangle and point of the settings dialog from its size and scale, and maps a
 * click back to what it hit. LayOutDialog fits the model picture beside the right-hand label
 * column and places each slot's mark on it. It may move left-half labels into a column on the
 * picture's left, then stacks labels so they never overlap and lays out the panel rows and version
 * lines. HitDialog reads only the DialogLayout it is given, so size, scale or shown-slot changes
 * reach hit tests only through a new layout.
 */
#include "program/dialog_layout.h"

#include <algorithm>

namespace px::program {
namespace {

// Design units, multiplied by the scale (the dialog is 2400 units wide).
constexpr float kTitleHeight = 120;
constexpr float kTitleMark = 72;
constexpr float kPanelWidth = 760;
constexpr float kPadding = 60;
constexpr float kLabelWidth = 560;
constexpr float kLabelHeight = 70;
constexpr float kMarkRadius = 28;
constexpr float kPanelRow = 110;
constexpr float kTextSize = 34;
constexpr float kTitleSize = 40;
constexpr float kLeftLabelWidth = 300;
constexpr float kLeftColumnLeastFit = 0.6f;  // of the picture's size without the column

bool Inside(const os::RectF& box, os::PointF point) {
  // The box is half-open: a point on its right or bottom edge lies outside.
  return point.x >= box.x && point.x < box.x + box.width && point.y >= box.y && point.y < box.y + box.height;
}

os::PointF ModelPoint(const config::MODEL_DEF& model, int slot) {
  // The last two slots take tilt marks on a tilting model and report-number entries otherwise.
  if (slot < config::kSlotCount - 2) return {float(model.slots[slot].x), float(model.slots[slot].y)};
  const int extra = slot - (config::kSlotCount - 2);
  if (model.tilt > 0) return {float(model.tilt_marks[extra].x), float(model.tilt_marks[extra].y)};
  return {float(model.hid_num[extra].x), float(model.hid_num[extra].y)};
}

void PlaceMarks(DialogLayout& layout, const config::MODEL_DEF& model, float fit) {
  for (int slot = 0; slot < config::kSlotCount; ++slot) {
    const os::PointF at = ModelPoint(model, slot);
    // Model coordinates are in picture units, so they are scaled by the same fit as the picture.
    layout.marks[slot] = {layout.picture.x + at.x * fit, layout.picture.y + at.y * fit};
  }
}

// Labels in a column at `left`, in mark order from the top, never overlapping.
void StackLabels(DialogLayout& layout, std::vector<int> slots, float left, float width, float height) {
  // The sort is stable so that marks at equal heights keep slot order.
  std::stable_sort(slots.begin(), slots.end(), [&](int a, int b) { return layout.marks[a].y < layout.marks[b].y; });
  float next_top = layout.picture_area.y;
  for (int slot : slots) {
    // Each label is centred on its mark unless it would overlap the one above: with height 70 and
    // scale 1, marks at y 200 and 210 get tops 165 and 243.
    const float top = std::max(next_top, layout.marks[slot].y - height / 2);
    layout.labels[slot] = {left, top, width, height};
    next_top = top + height + 8 * layout.scale;
  }
}

// Marks on the left half of the picture take labels in a column on its left, so that
// their lines never cross the picture, when the picture, made smaller and moved right
// against the right column until its leftmost mark clears the column, keeps most of its
// size. Returns the column's width, 0 for no column.
float PlaceLeftColumn(DialogLayout& layout, const config::MODEL_DEF& model, PictureSize picture, float room_width,
                      float fit) {
  const float centre = layout.picture.x + layout.picture.width / 2;
  float leftmost = static_cast<float>(picture.width);  // the leftmost mark, in picture units
  for (int slot = 0; slot < config::kSlotCount; ++slot) {
    layout.label_on_left[slot] = layout.slot_shown[slot] && layout.marks[slot].x < centre;
    // The leftmost mark is taken from the model's own coordinates, so it stays in picture units.
    if (layout.label_on_left[slot]) leftmost = std::min(leftmost, ModelPoint(model, slot).x);
  }
  const float column = kLeftLabelWidth * layout.scale;
  const float gap = kPadding * layout.scale / 2 + 1.5f * layout.mark_radius;
  const float room = room_width - column - gap;
  const bool any = leftmost < picture.width;
  // The scale at which the strip from the leftmost mark to the right edge fits in `room`, never
  // above the current fit.
  const float smaller = any ? std::min(room / (picture.width - leftmost), fit) : 0;
  // Width 1000, leftmost 200, room 600 and fit 1 give 0.75, which is kept because it reaches 0.6;
  // a failing case drops the column and keeps every label on the right.
  if (!any || room <= 0 || smaller < kLeftColumnLeastFit * fit) {
    layout.label_on_left.fill(false);
    return 0;
  }
  // Right-aligning the picture in the room puts its leftmost mark at least column plus gap from
  // the area's left edge.
  layout.picture = {layout.picture_area.x + room_width - picture.width * smaller, layout.picture_area.y,
                    picture.width * smaller, picture.height * smaller};
  PlaceMarks(layout, model, smaller);
  return column;
}

}  // namespace

bool IsHeading(PanelItem item) { return item == PanelItem::kButtonHeading || item == PanelItem::kGlobalHeading; }
bool IsCheck(PanelItem item) { return item == PanelItem::kLeftHand || item == PanelItem::kSlowdownEnable; }

DialogLayout LayOutDialog(int width, int height, float scale, const config::MODEL_DEF* model, PictureSize picture,
                          const std::array<bool, config::kSlotCount>& shown) {
  DialogLayout layout;
  layout.client = {0, 0, float(width), float(height)};
  layout.scale = scale;
  // Text never shrinks below 12 and titles never below 14, however small the scale.
  layout.text_size = std::max(12.0f, kTextSize * scale);
  layout.title_size = std::max(14.0f, kTitleSize * scale);
  const float title = kTitleHeight * scale;
  const float mark = kTitleMark * scale;
  layout.title_bar = {0, 0, float(width), title};
  // The hide mark sits at the right end of the title bar, with minimise just left of it.
  layout.minimise_mark = {width - 2 * (mark + 16 * scale), (title - mark) / 2, mark, mark};
  layout.hide_mark = {width - (mark + 16 * scale), (title - mark) / 2, mark, mark};

  const float padding = kPadding * scale;
  const float panel_left = width - kPanelWidth * scale;
  // The picture area takes what the right-hand panel leaves, inset by padding on every side.
  layout.picture_area = {padding, title + padding, panel_left - 2 * padding, height - title - 2 * padding};
  layout.mark_radius = kMarkRadius * scale;
  layout.slot_shown = shown;

  const float label_width = kLabelWidth * scale;
  const float label_height = std::max(kLabelHeight * scale, layout.text_size * 1.6f);
  const float label_left = layout.picture_area.x + layout.picture_area.width - label_width;
  // Kept at least 1 so the fit below stays positive even when labels take the whole width.
  const float room_width = std::max(1.0f, layout.picture_area.width - label_width - padding);
  float left_column_width = 0;
  if (model != nullptr && picture.width > 0 && picture.height > 0) {
    // The tighter of the width and height ratios, so the picture fits both ways; it starts centred
    // in the room and top-aligned.
    const float fit = std::min(room_width / picture.width, layout.picture_area.height / picture.height);
    layout.picture = {layout.picture_area.x + (room_width - picture.width * fit) / 2, layout.picture_area.y,
                      picture.width * fit, picture.height * fit};
    PlaceMarks(layout, *model, fit);
    left_column_width = PlaceLeftColumn(layout, *model, picture, room_width, fit);
  } else {
    // Without a model or picture, the marks form a column near the left edge, one label height
    // apart.
    for (int slot = 0; slot < config::kSlotCount; ++slot) {
      layout.marks[slot] = {layout.picture_area.x + layout.mark_radius * 2,
                            layout.picture_area.y + label_height * (slot + 1)};
    }
  }
  // The left column is narrower: its labels have room for two lines.
  std::vector<int> right, left;
  for (int slot = 0; slot < config::kSlotCount; ++slot) {
    if (shown[slot]) (layout.label_on_left[slot] ? left : right).push_back(slot);
  }
  StackLabels(layout, right, label_left, label_width, label_height);
  StackLabels(layout, left, layout.picture_area.x, left_column_width, label_height * 1.7f);

  float row = title + padding;
  for (size_t i = 0; i < kPanelItemCount; ++i) {
    // Items are spaced a row apart and fill 80% of that row.
    layout.panel[i] = {panel_left, row, kPanelWidth * scale - padding, kPanelRow * scale * 0.8f};
    row += kPanelRow * scale;
  }
  layout.version = {panel_left, height - padding - label_height, kPanelWidth * scale - padding, label_height};
  layout.model_version = {layout.picture_area.x, layout.picture_area.y + layout.picture_area.height,
                          layout.picture_area.width - label_width, padding};
  return layout;
}

DialogHit HitDialog(const DialogLayout& layout, os::PointF point) {
  DialogHit hit;
  if (Inside(layout.hide_mark, point)) return {DialogHit::kHide, -1};
  if (Inside(layout.minimise_mark, point)) return {DialogHit::kMinimise, -1};
  for (int slot = 0; slot < config::kSlotCount; ++slot) {
    if (!layout.slot_shown[slot]) continue;
    const os::PointF centre = layout.marks[slot];
    const float dx = point.x - centre.x, dy = point.y - centre.y;
    const float r = layout.mark_radius * 1.5f;
    // A slot is hit within 1.5 mark radii of its mark or inside its label; the lowest-numbered
    // shown slot wins, after the title-bar marks.
    if (dx * dx + dy * dy <= r * r || Inside(layout.labels[slot], point)) return {DialogHit::kSlot, slot};
  }
  for (size_t i = 0; i < kPanelItemCount; ++i) {
    // Headings never take a click.
    if (!IsHeading(PanelItem(i)) && Inside(layout.panel[i], point)) return {DialogHit::kPanel, int(i)};
  }
  return hit;
}

}  // namespace px::program
