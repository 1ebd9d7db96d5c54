/*
 * Draws the pop-up item list onto a canvas from an ItemListView: background and border, then
 * either a centred placeholder when nothing is shown, or the items from `first` downward. Each
 * row's height comes from the view's ListMetrics. The running top edge starts at the margin plus
 * the scroll offset and stops the loop once it reaches the list's height. Line items become
 * separators; other items get an optional hover fill, an icon when one is set, their name and, for
 * folders, an arrow mark.
 */
#include "program/item_list_painter.h"

#include <algorithm>

#include "program/dialog_painter.h"

namespace px::program {
namespace {

constexpr uint32_t kListBackground = 0xFF2A3139;
constexpr uint32_t kListBorder = 0xFF4A5561;
constexpr uint32_t kFolderMark = 0xFF8A939C;

}  // namespace

void PaintItemList(os::Canvas& canvas, const ItemListView& view) {
  const ListMetrics& m = view.metrics;
  const os::RectF frame{0, 0, float(m.width), float(view.height)};
  canvas.Clear(kListBackground);
  canvas.DrawRectangle({kListBorder, 1}, {0.5f, 0.5f, frame.width - 1, frame.height - 1});
  // Text grows with the row height but never drops below 12: a 40-pixel row gives 14.4, a 20-pixel
  // row gives 12.
  const float text_size = std::max(12.0f, m.item_height * 0.36f);
  const os::FontSpec font{view.font_family.c_str(), text_size, false};
  if (view.shown == nullptr || view.shown->empty()) {
    canvas.DrawTextCentred(u"No item", font, colours::kDimText, {0, float(m.margin), frame.width, float(m.item_height)});
    return;
  }
  float top = float(m.margin + view.offset);
  // The first row whose top is at or below the frame height ends the loop, so rows further down
  // are never measured or drawn.
  for (size_t i = view.first; i < view.shown->size() && top < frame.height; ++i) {
    const config::QxItemListDB& item = (*view.shown)[i];
    const float height = float(m.HeightOf(item));
    if (item.kind == config::kItemLine) {
      canvas.DrawLine({kListBorder, 1}, {m.margin * 0.5f, top + height / 2}, {frame.width - m.margin * 0.5f,
                                                                             top + height / 2});
      top += height;
      continue;
    }
    // A hovered value of -1 matches no index, so no row is filled.
    if (static_cast<int>(i) == view.hovered) canvas.FillRectangle(colours::kHover, {2, top, frame.width - 4, height});
    const float icon = height * 0.6f;
    const float icon_left = m.margin * 0.5f + 4;
    if (item.image != nullptr) canvas.DrawPicture(*item.image, {icon_left, top + (height - icon) / 2, icon, icon});
    canvas.DrawText(config::FieldText(item.name), font, colours::kText,
                    {icon_left + icon + height * 0.2f, top + (height - text_size * 1.3f) / 2});
    if (item.kind == config::kItemFolder) {
      // The folder mark is a chevron pointing right, 0.35 row heights from the right edge; with
      // height 40, s is 4.8, and the points run from x-4.8 above the centre line to x on it and
      // back to x-4.8 below.
      const float x = frame.width - height * 0.35f, y = top + height / 2, s = height * 0.12f;
      const os::PointF arrow[] = {{x - s, y - s}, {x, y}, {x - s, y + s}};
      canvas.DrawLines({kFolderMark, 2}, arrow, 3);
    }
    top += height;
  }
}

}  // namespace px::program
