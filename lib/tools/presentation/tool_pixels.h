// Pixel work of the presentation tools and the snap overlay on a straight-ARGB picture:
// shapes that replace what is under them (strokes, holes, cut-outs), translucent discs
// laid over it, and rounded rectangles row by row. Pixel (x, y) is the square from
// (x, y) to (x + 1, y + 1); a shape covers it when it covers the square's centre.
#pragma once

#include <cstdint>
#include <vector>

#include "os/canvas.h"
#include "os/window.h"

namespace px::tools::presentation {

// Sets every pixel within width / 2 of the segment from `a` to `b` to `colour`: a stroke
// with round caps that replaces what is under it. a == b gives a disc.
void FillCapsule(os::PixelImage& image, os::PointF a, os::PointF b, float width, uint32_t colour);

// Lays `colour` (straight alpha) over every pixel of the disc, source over.
void BlendDisc(os::PixelImage& image, os::PointF centre, float diameter, uint32_t colour);
// Lays `colour` over the ring of `width` centred on the circle of `diameter`.
void BlendRing(os::PixelImage& image, os::PointF centre, float diameter, float width, uint32_t colour);

// The part of pixel row `y` inside the rectangle `box` whose corners are quarters of
// ellipses `corner` wide and high: pixels [*from, *to). False when the row misses it.
bool RoundedRowSpan(const os::Rect& box, int corner, int y, int* from, int* to);

// Sets every pixel of rows [top, bottom) to `colour`, then those inside the rounded
// rectangle `hole` to `hole_colour`.
void FillRowsWithHole(os::PixelImage& image, int top, int bottom, uint32_t colour, const os::Rect& hole, int corner,
                      uint32_t hole_colour);

// Sets every pixel inside the polygon (alternate rule: a pixel inside an even number of
// its loops is outside) to `colour`.
void FillPolygon(os::PixelImage& image, const std::vector<os::Point>& points, uint32_t colour);
void FillRect(os::PixelImage& image, const os::Rect& area, uint32_t colour);

// Copies `source` into `box` of `image`, scaled to the box's size (nearest pixel), only
// where the rounded rectangle `box` with `corner` covers it.
void CopyScaledRounded(os::PixelImage& image, const os::Rect& box, int corner, const os::PixelImage& source);

}  // namespace px::tools::presentation
