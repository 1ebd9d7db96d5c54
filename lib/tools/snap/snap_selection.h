// The region snap's selection: a rectangle dragged from a start point, or a free-hand
// lasso, in the overlay's client coordinates; what a capture of it takes; and the
// overlay's picture of it.
#pragma once

#include <vector>

#include "os/canvas.h"
#include "os/window.h"

namespace px::tools::snap {

enum class SnapMode { kFreeHand, kRectangle };

class SnapSelection {
 public:
  // Forgets the selection (the overlay shows anew) and takes the mode.
  void Reset(SnapMode mode);
  // The left button went down: a new selection starts at `point`.
  void Begin(os::Point point);
  // The pointer moved while selecting; false when nothing changed.
  bool Extend(os::Point point);
  // The button came up at `point`: the selection is made.
  void Finish(os::Point point);

  bool selecting() const { return selecting_; }
  SnapMode mode() const { return mode_; }
  // The lasso's points in order (free-hand), or the start and the last point.
  const std::vector<os::Point>& points() const { return points_; }
  // True when the selection encloses pixels: a rectangle with a width and a height, or a
  // lasso of three points or more whose box has both. Only such a selection is cut clear
  // of the dimming and captured alone; any other captures the whole monitor.
  bool HasRegion() const;
  // The rectangle from the start to the last point, or the lasso's bounding box.
  os::Rect Bounds() const;

 private:
  SnapMode mode_ = SnapMode::kRectangle;
  bool selecting_ = false;
  std::vector<os::Point> points_;
};

// What a capture copies, in physical pixels of the virtual screen: the selection's box
// on the monitor under the overlay (or the whole monitor), and for a lasso its points
// relative to that box.
struct SnapCapture {
  os::Rect area;
  std::vector<os::Point> lasso;
};
// `monitor` is the monitor the overlay covers; the overlay's client origin is its area's
// top-left corner.
SnapCapture CaptureOf(const SnapSelection& selection, const os::Monitor& monitor);

// Makes every pixel outside the lasso fully transparent (0).
void MaskOutside(os::PixelImage& image, const std::vector<os::Point>& lasso);

// The overlay's colours.
constexpr uint32_t kDimColour = 0xB4000000;
constexpr uint32_t kOutlineColour = 0xFFFF2020;
constexpr uint32_t kOutlineInnerColour = 0xB4000000;

// The overlay's frame (its monitor's size): undimmed while idle or selecting, dimmed
// with the region cut clear once a region is made.
void FillSnapOverlay(os::PixelImage& frame, const SnapSelection& selection);
// Over the filled frame: the outline of the selection while selecting, and with
// `crosshair` (no cut cursor shows) a crosshair at `cursor` (client coordinates).
void DrawSnapMarks(os::Canvas& canvas, const SnapSelection& selection, os::Point cursor, bool crosshair);

}  // namespace px::tools::snap
