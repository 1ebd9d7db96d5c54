/*
 * Paints the panel into a canvas of its size. It clears the canvas, fills and outlines a rounded
 * background square, then paints each segment as a rounded square: the fill, then its picture
 * scaled into it, then an outline on top. The hovered segment gets the lighter fill and a thicker,
 * opaque outline. The rounded outlines come from core::RoundOutline, which writes path segments
 * into a fixed array and returns how many it wrote.
 */
#include "actions/panel/panel_painter.h"

#include "core/round_path.h"

namespace px::actions::panel {
namespace {

constexpr int kAllCorners = 0;

struct RoundSquare {
  os::PathSegment segments[core::kMaxRoundSegments];
  int count = 0;
};

RoundSquare RoundSquareAt(int x, int y, int side, int radius) {
  RoundSquare square;
  square.count = core::RoundOutline(x, y, side, side, radius, kAllCorners, square.segments);
  return square;
}

os::Stroke Pen(uint32_t colour, float width) {
  os::Stroke stroke;
  stroke.colour = colour;
  stroke.width = width;
  return stroke;
}

void PaintSegment(os::Canvas& canvas, const os::Rect& box, int radius, bool hovered, const os::PixelImage* picture) {
  const RoundSquare square = RoundSquareAt(box.left, box.top, box.width(), radius);
  canvas.FillPath(hovered ? kHoveredFill : kBackgroundFill, square.segments, square.count);
  if (picture != nullptr) {
    const os::RectF where{static_cast<float>(box.left), static_cast<float>(box.top), static_cast<float>(box.width()),
                          static_cast<float>(box.height())};
    canvas.DrawImageScaled(*picture, where);
  }
  // The outline is drawn after the picture, so it stays visible over the picture's edges.
  const os::Stroke outline = hovered ? Pen(kHoveredOutline, 2) : Pen(kSegmentOutline, 1);
  canvas.DrawPath(outline, square.segments, square.count);
}

}  // namespace

void PaintPanel(os::Canvas& canvas, const PanelLayout& layout, int hovered, const SegmentPictures& pictures) {
  const int p = layout.side;
  canvas.Clear(0);
  // The background square is p - 2 wide; e.g. p 137 gives it a radius of 137 / 15 + 1 = 10, and
  // each segment a radius of 137 / 16 + 1 = 9.
  const RoundSquare background = RoundSquareAt(0, 0, p - 2, p / 15 + 1);
  canvas.FillPath(kBackgroundFill, background.segments, background.count);
  canvas.DrawPath(Pen(kBackgroundOutline, 2), background.segments, background.count);
  for (int i = 0; i < kSegments; ++i) {
    PaintSegment(canvas, layout.segments[i], p / 16 + 1, i == hovered, pictures.segment[i]);
  }
}

}  // namespace px::actions::panel
