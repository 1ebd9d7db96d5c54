// Paints the pop-up item list: each shown item with its icon and name, separators as
// lines, the hovered item highlighted, "No item" for an empty list.
#pragma once

#include <vector>

#include "config/function_catalogue.h"
#include "os/canvas.h"
#include "program/item_list_model.h"

namespace px::program {

struct ItemListView {
  const std::vector<config::QxItemListDB>* shown = nullptr;
  ListMetrics metrics;
  size_t first = 0;
  int offset = 0;
  int hovered = -1;
  int height = 0;
  config::Text font_family = u"Tahoma";
};

void PaintItemList(os::Canvas& canvas, const ItemListView& view);

}  // namespace px::program
