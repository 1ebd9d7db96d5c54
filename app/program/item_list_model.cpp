/*
 * Pure computation behind the pop-up list. ShownItems filters and renumbers items, ListMetrics
 * sizes rows at a scale, and PlaceList and ItemAt use those heights to size the frame and find the
 * item under a point. ItemClick, SmoothScroll and FadeIn keep the press, the scroll and the
 * opacity between mouse and timer calls.
 */
#include "program/item_list_model.h"

#include <algorithm>
#include <cstdlib>

namespace px::program {

std::vector<config::QxItemListDB> ShownItems(const std::vector<config::QxItemListDB>& source,
                                             const ItemFilter& filter) {
  std::vector<config::QxItemListDB> shown;
  for (const config::QxItemListDB& item : source) {
    // Level must match exactly; mask 0 leaves out nothing by disableMask.
    if (item.level != filter.level || (item.disableMask & filter.mask) != 0) continue;
    if (filter.exclude_type != 0 && item.type == filter.exclude_type) continue;
    shown.push_back(item);
    // Position is the index among the shown items, not in the source.
    shown.back().position = static_cast<int32_t>(shown.size() - 1);
  }
  return shown;
}

ListMetrics ListMetrics::ForScale(double scale, int width) {
  ListMetrics metrics;
  // At scale 0.5: item 48, separator 12, margin 12, and width 300 when 0 is given. Heights are at
  // least 1; the margin may be 0.
  metrics.item_height = std::max(1, static_cast<int>(96 * scale));
  metrics.separator_height = std::max(1, static_cast<int>(24 * scale));
  metrics.margin = static_cast<int>(24 * scale);
  metrics.width = width > 0 ? width : static_cast<int>(600 * scale);
  return metrics;
}

int ListMetrics::HeightOf(const config::QxItemListDB& item) const {
  return item.kind == config::kItemLine ? separator_height : item_height;
}

ListFrame PlaceList(const std::vector<config::QxItemListDB>& shown, const ListMetrics& metrics, os::Point at,
                    const os::Rect& work_area) {
  ListFrame placed;
  int height = metrics.margin;
  for (const config::QxItemListDB& item : shown) {
    // The margin is counted once, at the top. Adding stops at the first item that does not fit
    // whole, so any later, shorter items are not counted.
    if (height + metrics.HeightOf(item) > work_area.height()) break;
    height += metrics.HeightOf(item);
    ++placed.visible_items;
  }
  // An empty list is margin plus one item height tall.
  if (shown.empty()) height += metrics.item_height;
  const int width = std::min(metrics.width, work_area.width());
  int x = std::min(at.x, work_area.right - width);
  int y = std::min(at.y, work_area.bottom - height);
  // Left and top are applied last, so they win when the frame cannot fit both ways.
  x = std::max(x, work_area.left);
  y = std::max(y, work_area.top);
  placed.frame = {x, y, x + width, y + height};
  return placed;
}

int ItemAt(const std::vector<config::QxItemListDB>& shown, const ListMetrics& metrics, size_t first_visible,
           int y) {
  // Rows are counted from first_visible at the top margin; the scroll offset is not applied.
  int top = metrics.margin;
  for (size_t i = first_visible; i < shown.size(); ++i) {
    const int bottom = top + metrics.HeightOf(shown[i]);
    if (y >= top && y < bottom) return static_cast<int>(i);
    top = bottom;
  }
  return -1;
}

int ItemClick::Release(int item) {
  const int pressed = pressed_;
  pressed_ = -1;
  // Press 3 then release on 3 gives 3; a release with no press gives -1.
  return item >= 0 && item == pressed ? item : -1;
}

void SmoothScroll::Reset() { first_ = target_ = 0, offset_ = 0; }

void SmoothScroll::Wheel(int direction, size_t item_count, size_t visible_items) {
  // The target stops where the last item is whole in view: with 10 items and 6 visible it goes up
  // to 4.
  if (direction > 0 && target_ + visible_items < item_count) ++target_;
  if (direction < 0 && target_ > 0) --target_;
}

bool SmoothScroll::Step(const std::vector<config::QxItemListDB>& shown, const ListMetrics& metrics) {
  if (first_ != target_ && target_ < shown.size()) {
    if (target_ > first_) {
      // first moves one item per step, and offset is set to that item's height, so the rows are
      // then slid back by the steps below.
      offset_ = metrics.HeightOf(shown[first_]);
      ++first_;
    } else {
      --first_;
      offset_ = -metrics.HeightOf(shown[first_]);
    }
    return true;
  }
  if (offset_ == 0) return false;
  const int remaining = std::abs(offset_);
  // The offset shrinks by 4 px per step, or 2 below 6 px: 10, 6, 2, 0.
  const int step = std::min(remaining < 6 ? 2 : 4, remaining);
  offset_ += offset_ > 0 ? -step : step;
  return true;
}

bool FadeIn::Step() {
  // Opacity goes 0, 90, 180, 255; the third step returns false.
  alpha_ = std::min(255, alpha_ + 90);
  return alpha_ < 255;
}

}  // namespace px::program
