/*
 * Paints the main dialog from a DialogLayout's rectangles and a DialogView's texts and flags, back
 * to front, so each later call draws over what came before. The order is background, title bar,
 * picture or its not-found text, model version label, slot marks with their labels, then the
 * settings panel. MarkTexts and ModelVersionLabel build two of the view's texts ahead of painting.
 * PaintDialog only reads the layout and the view and keeps nothing between calls.
 */
#include "program/dialog_painter.h"

#include <algorithm>
#include <string>

namespace px::program {
namespace {

// The digits are ASCII, so each char widens to one text unit: 12 gives the two units '1' and '2'.
os::Text Number(int value) {
  const std::string digits = std::to_string(value);
  return os::Text(digits.begin(), digits.end());
}

// Every side moves in by `by`, so width and height lose twice that: a box at x 0, 40 wide, inset
// by 10 starts at x 10 and is 20 wide.
os::RectF Inset(const os::RectF& box, float by) {
  return {box.x + by, box.y + by, box.width - 2 * by, box.height - 2 * by};
}

void PaintTitle(os::Canvas& canvas, const DialogLayout& layout, const DialogView& view, const os::FontSpec& font) {
  canvas.FillRectangle(colours::kTitleBar, layout.title_bar);
  // The title starts 0.4 bar heights from the left and is vertically centred, taking a line as 1.3
  // times the font size.
  canvas.DrawText(view.title, font, colours::kText,
                  {layout.title_bar.height * 0.4f, (layout.title_bar.height - font.size * 1.3f) / 2});
  // The pen grows with scale but keeps at least 1.5 px: scale 0.4 gives 1.2, which is raised to
  // 1.5.
  const os::Stroke pen{colours::kText, std::max(1.5f, 3 * layout.scale)};
  // Both marks are drawn in their box inset by a quarter of its width: minimise as one line along
  // the inset bottom edge, hide as the inset box's two diagonals.
  const os::RectF minimise = Inset(layout.minimise_mark, layout.minimise_mark.width * 0.25f);
  canvas.DrawLine(pen, {minimise.x, minimise.y + minimise.height}, {minimise.x + minimise.width,
                                                                      minimise.y + minimise.height});
  const os::RectF hide = Inset(layout.hide_mark, layout.hide_mark.width * 0.25f);
  canvas.DrawLine(pen, {hide.x, hide.y}, {hide.x + hide.width, hide.y + hide.height});
  canvas.DrawLine(pen, {hide.x + hide.width, hide.y}, {hide.x, hide.y + hide.height});
}

void PaintSlots(os::Canvas& canvas, const DialogLayout& layout, const DialogView& view, const os::FontSpec& font) {
  // Mark numbers are bold and sized from the circle, 1.1 times the radius: radius 10 gives size
  // 11.
  const os::FontSpec number_font{font.family, layout.mark_radius * 1.1f, true};
  const os::FontSpec label_font{font.family, font.size, false};
  for (int slot = 0; slot < config::kSlotCount; ++slot) {
    if (!layout.slot_shown[slot]) continue;
    const bool selected = slot == view.selected_slot;
    const os::PointF centre = layout.marks[slot];
    const os::RectF& label = layout.labels[slot];
    // The leader line ends at the label's edge facing the picture, at mid height: the right edge
    // for a label in the left column, the left edge otherwise.
    const float line_end = layout.label_on_left[slot] ? label.x + label.width : label.x;
    // The line goes first, then the label, then the circle, so the filled circle covers the line's
    // start at the mark's centre.
    canvas.DrawLine({colours::kDimText, std::max(1.0f, 2 * layout.scale)}, centre, {line_end, label.y + label.height / 2});
    canvas.FillRectangle(selected ? colours::kHover : colours::kLabel, label);
    canvas.DrawTextCentred(view.labels[slot].text, label_font, colours::kText, Inset(label, 4 * layout.scale));
    const float r = layout.mark_radius;
    const os::RectF circle{centre.x - r, centre.y - r, 2 * r, 2 * r};
    // The fill is a rectangle clipped to the circle; restoring the state keeps that clip off the
    // outline and everything painted after it.
    canvas.SaveState();
    canvas.ClipToCircle(centre, r);
    canvas.FillRectangle(selected ? colours::kSelected : colours::kAccent, circle);
    canvas.RestoreState();
    canvas.DrawEllipse({colours::kText, std::max(1.0f, 2 * layout.scale)}, circle);
    canvas.DrawTextCentred(view.mark_texts[slot], number_font, colours::kText, circle);
  }
}

void PaintPanel(os::Canvas& canvas, const DialogLayout& layout, const DialogView& view, const os::FontSpec& font) {
  // The panel background runs from 20 scaled pixels left of item 0 to the client's right edge, and
  // from under the title bar to the bottom.
  const os::RectF& first = layout.panel[0];
  canvas.FillRectangle(colours::kPanel, {first.x - 20 * layout.scale, layout.title_bar.height,
                                         layout.client.width - first.x + 20 * layout.scale,
                                         layout.client.height - layout.title_bar.height});
  for (size_t i = 0; i < kPanelItemCount; ++i) {
    // Index i is the PanelItem of that value; panel, captions, enabled and checked are all indexed
    // alike.
    const PanelItem item = PanelItem(i);
    const os::RectF& box = layout.panel[i];
    const uint32_t text = view.enabled[i] ? colours::kText : colours::kDimText;
    // Headings get no box: larger bold accent text, a quarter of the box height down.
    if (IsHeading(item)) {
      canvas.DrawText(view.captions[i], {font.family, font.size * 1.1f, true}, colours::kAccent,
                      {box.x, box.y + box.height * 0.25f});
      continue;
    }
    if (IsCheck(item)) {
      // The check square is half the item's height and vertically centred at the box's left. When
      // checked, an inner square inset by a fifth of the side is filled. The caption starts 1.6
      // sides in, leaving a gap of 0.6 side.
      const float side = box.height * 0.5f;
      const os::RectF check{box.x, box.y + (box.height - side) / 2, side, side};
      canvas.DrawRectangle({text, std::max(1.0f, 2 * layout.scale)}, check);
      if (view.checked[i]) canvas.FillRectangle(colours::kAccent, Inset(check, side * 0.2f));
      canvas.DrawText(view.captions[i], {font.family, font.size, false}, text,
                      {box.x + side * 1.6f, box.y + (box.height - font.size * 1.3f) / 2});
      continue;
    }
    canvas.FillRectangle(colours::kButton, box);
    canvas.DrawTextCentred(view.captions[i], {font.family, font.size, false}, text, box);
  }
  canvas.DrawTextCentred(view.version, {font.family, font.size * 0.8f, false}, colours::kDimText, layout.version);
}

}  // namespace

std::array<config::Text, config::kSlotCount> MarkTexts(const config::MODEL_DEF* model, const SlotLabels& labels) {
  std::array<config::Text, config::kSlotCount> texts;
  int running = 0;
  for (int slot = 0; slot < config::kSlotCount; ++slot) {
    // Only shown slots count, so with slots 0, 2 and 5 shown and no own texts they read 1, 2 and
    // 3; hidden slots keep an empty text. A model's own numStr replaces the number but still
    // advances the count.
    if (!labels[slot].shown) continue;
    ++running;
    const bool own = model != nullptr && slot < config::kSlotCount && !model->slots[slot].numStr.empty();
    texts[slot] = own ? model->slots[slot].numStr : Number(running);
  }
  return texts;
}

config::Text ModelVersionLabel(const config::Text& model_version_text, const std::string& package_version,
                               bool has_model) {
  // With no model or no package version the result is empty, whatever the caption.
  if (!has_model || package_version.empty()) return {};
  const config::Text caption = model_version_text.empty() ? config::Text(u"Mod:") : model_version_text;
  // With caption "Mod:" and package version "1.2" the label reads "Mod: 1.2"; the UTF-8 version is
  // converted to UTF-16 first.
  return caption + u" " + config::Utf16FromUtf8(package_version);
}

void PaintDialog(os::Canvas& canvas, const DialogLayout& layout, const DialogView& view) {
  // font.family points into view.font_family, which lives for this call.
  const os::FontSpec font{view.font_family.c_str(), layout.text_size, false};
  canvas.FillRectangle(colours::kBackground, layout.client);
  PaintTitle(canvas, layout, view, {view.font_family.c_str(), layout.title_size, true});
  if (view.picture != nullptr) {
    canvas.DrawPicture(*view.picture, layout.picture);
    // The model name sits at the bottom of the picture area, its baseline box 1.5 font sizes up
    // from the area's bottom.
    canvas.DrawText(view.model_name, {font.family, font.size, true}, colours::kDimText,
                    {layout.picture_area.x, layout.picture_area.y + layout.picture_area.height - font.size * 1.5f});
  } else if (!view.not_found.empty()) {
    const os::RectF& area = layout.picture_area;
    // The not-found text is centred in a box 0.6 of the area's width and 0.2 of its height,
    // starting 0.75 of the way down.
    canvas.DrawTextCentred(view.not_found, {font.family, font.size * 1.4f, true}, colours::kDimText,
                           {area.x, area.y + area.height * 0.75f, area.width * 0.6f, area.height * 0.2f});
  }
  if (!view.model_version.empty()) {
    const os::RectF& box = layout.model_version;
    // This centres one line of the 0.8-size font in the box, again taking a line as 1.3 times the
    // font size.
    canvas.DrawText(view.model_version, {font.family, font.size * 0.8f, false}, colours::kDimText,
                    {box.x, box.y + (box.height - font.size * 0.8f * 1.3f) / 2});
  }
  PaintSlots(canvas, layout, view, font);
  PaintPanel(canvas, layout, view, font);
}

}  // namespace px::program
