/*
 * Keeps the selection as a list of client points: Begin starts it, Extend adds lasso points or
 * moves a rectangle's second corner, and Finish ends it. CaptureOf turns those points into
 * physical screen pixels for a copy. MaskOutside clears a copied picture outside the lasso.
 * FillSnapOverlay, then DrawSnapMarks, paint the overlay's frame from the same selection; the fill
 * must come first because it rewrites every pixel.
 */
#include "tools/snap/snap_selection.h"

#include <algorithm>

#include "tools/presentation/tool_geometry.h"
#include "tools/presentation/tool_pixels.h"

namespace px::tools::snap {
namespace {

using presentation::kEmptyColour;

constexpr int kCrosshairArm = 16;

bool Same(os::Point a, os::Point b) { return a.x == b.x && a.y == b.y; }

os::Point Offset(os::Point point, int dx, int dy) { return {point.x + dx, point.y + dy}; }

os::PointF F(os::Point point) { return {static_cast<float>(point.x), static_cast<float>(point.y)}; }

}  // namespace

void SnapSelection::Reset(SnapMode mode) {
  mode_ = mode;
  selecting_ = false;
  points_.clear();
}

void SnapSelection::Begin(os::Point point) {
  points_.assign(1, point);
  selecting_ = true;
}

bool SnapSelection::Extend(os::Point point) {
  // Moves before Begin are ignored, and so is a repeat of the last point, so a still pointer adds
  // no duplicate lasso point.
  if (!selecting_ || Same(points_.back(), point)) return false;
  // A rectangle keeps only the start and the latest corner: the first move appends, and later
  // moves overwrite the second point.
  if (mode_ == SnapMode::kRectangle && points_.size() == 2) {
    points_.back() = point;
  } else {
    points_.push_back(point);
  }
  return true;
}

void SnapSelection::Finish(os::Point point) {
  // Extend may refuse the last point when it repeats; selecting ends either way.
  Extend(point);
  selecting_ = false;
}

bool SnapSelection::HasRegion() const {
  // A rectangle needs two points and a lasso three before it can enclose anything; the box test
  // then rejects a drag that stays in one row or one column.
  const size_t needed = mode_ == SnapMode::kRectangle ? 2 : 3;
  const os::Rect box = Bounds();
  return points_.size() >= needed && box.width() > 0 && box.height() > 0;
}

os::Rect SnapSelection::Bounds() const {
  // With no points, HasRegion fails on its point count.
  if (points_.empty()) return {};
  // Starts from the first point so that min and max see only real points: for (10, 40) and (30,
  // 5), the box is left 10, top 5, right 30, bottom 40.
  os::Rect box{points_[0].x, points_[0].y, points_[0].x, points_[0].y};
  for (const os::Point& point : points_) {
    box.left = std::min(box.left, point.x);
    box.top = std::min(box.top, point.y);
    box.right = std::max(box.right, point.x);
    box.bottom = std::max(box.bottom, point.y);
  }
  return box;
}

SnapCapture CaptureOf(const SnapSelection& selection, const os::Monitor& monitor) {
  SnapCapture capture;
  // Adding the monitor's corner turns client points into screen coordinates, which PhysicalRect
  // and PhysicalPoint then map to physical pixels.
  const os::Point origin{monitor.area.left, monitor.area.top};
  if (!selection.HasRegion()) {
    capture.area = presentation::PhysicalRect(monitor.area, monitor);
    return capture;
  }
  const os::Rect box = selection.Bounds();
  capture.area = presentation::PhysicalRect(
      {box.left + origin.x, box.top + origin.y, box.right + origin.x, box.bottom + origin.y}, monitor);
  // A rectangle leaves the lasso empty, which Capture reads as no mask.
  if (selection.mode() != SnapMode::kFreeHand) return capture;
  for (const os::Point& point : selection.points()) {
    // Each point is mapped on its own, then made relative to the physical area's corner, so the
    // lasso lines up with the copied picture's pixel (0, 0).
    const os::Point physical = presentation::PhysicalPoint(Offset(point, origin.x, origin.y), monitor);
    capture.lasso.push_back(Offset(physical, -capture.area.left, -capture.area.top));
  }
  return capture;
}

void MaskOutside(os::PixelImage& image, const std::vector<os::Point>& lasso) {
  // A scratch picture of zeros the image's size: FillPolygon writes 1 into each covered pixel,
  // which makes it a mask.
  os::PixelImage inside{image.width, image.height, std::vector<uint32_t>(image.pixels.size(), 0)};
  presentation::FillPolygon(inside, lasso, 1);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    // Zeroing clears alpha as well, so the outside becomes fully transparent.
    if (inside.pixels[i] == 0) image.pixels[i] = 0;
  }
}

void FillSnapOverlay(os::PixelImage& frame, const SnapSelection& selection) {
  // While the button is down the frame stays undimmed and the outline shows over the bare screen;
  // dimming starts only once a region is made.
  const bool dimmed = !selection.selecting() && selection.HasRegion();
  // Every pixel is rewritten on each frame, which wipes the previous outline and crosshair before
  // DrawSnapMarks paints them again.
  std::fill(frame.pixels.begin(), frame.pixels.end(), dimmed ? kDimColour : kEmptyColour);
  if (dimmed && selection.mode() == SnapMode::kRectangle) presentation::FillRect(frame, selection.Bounds(), kEmptyColour);
  if (dimmed && selection.mode() == SnapMode::kFreeHand) {
    // FillPolygon sets the lasso's pixels rather than blending over them, which cuts the region
    // clear of the dim.
    presentation::FillPolygon(frame, selection.points(), kEmptyColour);
  }
}

void DrawSnapMarks(os::Canvas& canvas, const SnapSelection& selection, os::Point cursor, bool crosshair) {
  // Each mark is drawn twice: the 1-wide inner line over the 3-wide outline, which leaves a border
  // on each side.
  const os::Stroke outline[] = {{kOutlineColour, 3}, {kOutlineInnerColour, 1}};
  // A single point has nothing to outline; the first accepted Extend makes two.
  if (selection.selecting() && selection.points().size() >= 2) {
    for (const os::Stroke& pen : outline) {
      if (selection.mode() == SnapMode::kRectangle) {
        const os::Rect box = selection.Bounds();
        canvas.DrawRectangle(pen, {static_cast<float>(box.left), static_cast<float>(box.top),
                                   static_cast<float>(box.width()), static_cast<float>(box.height())});
      } else {
        std::vector<os::PointF> line;
        for (const os::Point& point : selection.points()) line.push_back(F(point));
        canvas.DrawLines(pen, line.data(), line.size());
      }
    }
  }
  if (!crosshair) return;
  const os::Stroke cross_pens[] = {{0x80000000, 3}, {0xC8FF1919, 1}};
  for (const os::Stroke& pen : cross_pens) {
    // Each arm reaches kCrosshairArm both ways: at cursor (100, 50), the lines run from x 84 to
    // 116 and from y 34 to 66.
    canvas.DrawLine(pen, F(Offset(cursor, -kCrosshairArm, 0)), F(Offset(cursor, kCrosshairArm, 0)));
    canvas.DrawLine(pen, F(Offset(cursor, 0, -kCrosshairArm)), F(Offset(cursor, 0, kCrosshairArm)));
  }
}

}  // namespace px::tools::snap
