// The pop-up item list without its window: which items it shows, its size and place,
// the item under the pointer, the smooth scroll and the fade-in.
#pragma once

#include <cstddef>
#include <vector>

#include "config/function_catalogue.h"
#include "os/window.h"

namespace px::program {

struct ItemFilter {
  int level = 0;
  int exclude_type = 0;  // 0: no type is left out
  int mask = 0;          // items whose disableMask shares a bit with it are left out
};

// The items that pass the filter, in source order, each with its position among them.
std::vector<config::QxItemListDB> ShownItems(const std::vector<config::QxItemListDB>& source,
                                             const ItemFilter& filter);

struct ListMetrics {
  int item_height = 96;
  int separator_height = 24;
  int margin = 24;
  int width = 600;

  // Sizes at the drawing scale; `width` 0 takes the default width.
  static ListMetrics ForScale(double scale, int width);
  int HeightOf(const config::QxItemListDB& item) const;
};

struct ListFrame {
  os::Rect frame;
  size_t visible_items = 0;  // the items that fit whole, from the first
};

// The list's frame with its top-left corner at `at`, moved left or up to stay inside the
// work area; a list taller than the work area is cut to whole items. An empty list has
// the room of one item for its "No item" text.
ListFrame PlaceList(const std::vector<config::QxItemListDB>& shown, const ListMetrics& metrics, os::Point at,
                    const os::Rect& work_area);

// The shown item under a point given in list coordinates, or -1.
int ItemAt(const std::vector<config::QxItemListDB>& shown, const ListMetrics& metrics, size_t first_visible,
           int y);

// A pick takes the press and the release on the same item of the list. A release
// without a press in the list picks nothing: the click on a mark opens the list on the
// press, and the list may lie under the pointer when the button comes up.
class ItemClick {
 public:
  void Press(int item) { pressed_ = item; }
  // The item to pick, or -1. Each press serves one release.
  int Release(int item);
  void Reset() { pressed_ = -1; }

 private:
  int pressed_ = -1;
};

// The list's smooth scroll: the first shown item moves one item at a time toward its
// target, and the pixel offset shrinks to 0 on every 10 ms step.
class SmoothScroll {
 public:
  void Reset();
  // The wheel: +1 down (while the last item is not whole in view), -1 up (while the
  // first item is not the first). `visible_items` is what the frame holds whole.
  void Wheel(int direction, size_t item_count, size_t visible_items);
  // One step; true when something moved and the list is to be repainted.
  bool Step(const std::vector<config::QxItemListDB>& shown, const ListMetrics& metrics);

  size_t first() const { return first_; }
  int offset() const { return offset_; }
  size_t target() const { return target_; }

 private:
  size_t first_ = 0;
  size_t target_ = 0;
  int offset_ = 0;
};

// The fade-in: opacity 0 to 255 in steps of 90.
class FadeIn {
 public:
  static constexpr int kFirstDelayMs = 5;
  static constexpr int kStepMs = 30;
  void Start(bool at_once) { alpha_ = at_once ? 255 : 0; }
  // True while more steps follow.
  bool Step();
  int alpha() const { return alpha_; }

 private:
  int alpha_ = 255;
};

}  // namespace px::program
