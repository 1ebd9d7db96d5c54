/*
 * Computes the main dialog's screen frame and its drawing scale, which is the frame width over
 * kDesignWidth. It does this either for a first show in a work area or from the size the system
 * suggests after a scale change.
 */
#include "program/dialog_placement.h"

#include <algorithm>

namespace px::program {

DialogPlacement PlaceDialog(const os::Rect& work_area) {
  const int area_width = work_area.width();
  const int area_height = work_area.height();
  int width = static_cast<int>(area_width * 0.6);
  // For a 1920 x 1040 work area: width 1152, height min(1000, 814) = 814. This lies within the
  // bounds, so the result is 1152 x 814 at scale 0.48.
  int height = std::min(area_height - 40, static_cast<int>(width * 2.12 / 3.0));
  // Either clamp sets both sides to a fixed pair, dropping the 2.12 / 3 proportion.
  if (width > kDesignWidth) {
    width = kDesignWidth;
    height = kDesignHeight;
  } else if (width < kSmallestWidth) {
    width = kSmallestWidth;
    height = kSmallestHeight;
  }
  width = std::min(width, area_width);
  height = std::min(height, area_height);
  DialogPlacement placement;
  placement.scale = width / static_cast<double>(kDesignWidth);
  placement.frame.left = work_area.left + (area_width - width) / 2;
  placement.frame.top = work_area.top + (area_height - height) / 2;
  placement.frame.right = placement.frame.left + width;
  placement.frame.bottom = placement.frame.top + height;
  return placement;
}

DialogPlacement PlaceAfterScaleChange(const os::Rect& suggested, const os::Rect& work_area) {
  // Raising the size to at least 1 keeps the divisions below from dividing by zero.
  const double width = std::max(1, suggested.width()), height = std::max(1, suggested.height());
  // The factor is never over 1, so the size only shrinks: a 3000 x 2500 suggestion in a large
  // enough work area becomes 2400 x 2000.
  const double shrink = std::min({1.0, kDesignWidth / width, work_area.width() / width, work_area.height() / height});
  const int new_width = static_cast<int>(width * shrink), new_height = static_cast<int>(height * shrink);
  DialogPlacement placement;
  placement.scale = new_width / static_cast<double>(kDesignWidth);
  // The frame is moved left until its right edge fits, then no further left than the work area's
  // left; the same holds vertically.
  placement.frame.left = std::max(work_area.left, std::min(suggested.left, work_area.right - new_width));
  placement.frame.top = std::max(work_area.top, std::min(suggested.top, work_area.bottom - new_height));
  placement.frame.right = placement.frame.left + new_width;
  placement.frame.bottom = placement.frame.top + new_height;
  return placement;
}

}  // namespace px::program
