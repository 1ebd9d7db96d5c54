/*
 * Paints one shade's dimmed picture with a rounded hole, repainting only the rows that change when
 * the size stays the same.
 */
#include "tools/presentation/spotlight_frame.h"

#include <algorithm>

#include "tools/presentation/tool_pixels.h"

namespace px::tools::presentation {

void SpotlightFrame::Paint(int width, int height, os::Point centre, int radius) {
  const os::Rect hole = Hole(centre, radius);
  const int corner = Corner(radius);
  int top = 0, bottom = height;
  // With the same size, only rows from the higher top to the lower bottom of the old and new holes
  // are repainted. An old hole on rows 100 to 300 and a new one on 120 to 320 repaint rows 100 to
  // 320.
  if (picture_.width == width && picture_.height == height) {
    top = std::min(hole.top, hole_.top);
    bottom = std::max(hole.bottom, hole_.bottom);
  } else {
    // A new size allocates a fresh picture and repaints every row.
    picture_ = {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  }
  FillRowsWithHole(picture_, top, bottom, kShadeColour, hole, corner, 0);
  hole_ = hole;
}

}  // namespace px::tools::presentation
