// The main dialog's size, place and drawing scale, from the work area of the monitor
// that holds the mouse pointer.
#pragma once

#include "os/window.h"

namespace px::program {

constexpr int kDesignWidth = 2400;  // the width the model coordinates are drawn for
constexpr int kDesignHeight = 2000;
constexpr int kSmallestWidth = 800;
constexpr int kSmallestHeight = 640;

struct DialogPlacement {
  os::Rect frame;      // in screen coordinates
  double scale = 1.0;  // frame width / kDesignWidth
};

// Width 0.6 of the work area, height 2.12 / 3 of that (never more than the work area
// less 40 pixels), kept between 800 x 640 and 2400 x 2000; then never larger than the
// work area itself, centred inside it (the work area need not start at the origin).
DialogPlacement PlaceDialog(const os::Rect& work_area);

// After a drag onto a monitor of another scale: the size the system suggests, made
// smaller with its proportions kept until it is no wider than 2400 and fits the new
// work area, then moved inside that work area from the suggested place.
DialogPlacement PlaceAfterScaleChange(const os::Rect& suggested, const os::Rect& work_area);

}  // namespace px::program
