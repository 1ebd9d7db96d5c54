/*
 * Draws into the tools' ARGB pixel images, choosing pixels by their centres: a pixel belongs to a
 * shape when (x + 0.5, y + 0.5) lies inside it. FillCapsule, FillRect, FillPolygon and
 * FillRowsWithHole write colours outright. BlendDisc and BlendRing lay a colour over what is there
 * with Over. RoundedRowSpan is the rounded-box row test shared by FillRowsWithHole and
 * CopyScaledRounded. Every drawing routine clips its rows and columns to the image, so a shape
 * partly or wholly outside is cut.
 */
#include "tools/presentation/tool_pixels.h"

#include <algorithm>
#include <cmath>

namespace px::tools::presentation {
namespace {

struct Span {
  int from;
  int to;
};

// Columns [from, to) of `image` whose pixel centres lie in [left, right).
Span Columns(const os::PixelImage& image, float left, float right) {
  // ceil(edge - 0.5) finds the first column whose centre is at or past the edge. A left edge of
  // 2.3 gives column 2 (centre 2.5), 2.6 gives 3. A right edge of 5.5 stops before column 5, whose
  // centre is not below 5.5.
  return {std::max(0, static_cast<int>(std::ceil(left - 0.5f))),
          std::min(image.width, static_cast<int>(std::ceil(right - 0.5f)))};
}

Span Rows(const os::PixelImage& image, float top, float bottom) {
  return {std::max(0, static_cast<int>(std::ceil(top - 0.5f))),
          std::min(image.height, static_cast<int>(std::ceil(bottom - 0.5f)))};
}

// Straight-alpha source-over: the result's alpha is ta + ua(255 - ta) / 255, and each channel is
// the alpha-weighted mix divided by that alpha, rounded by adding half the divisor. Alpha 64 over
// an opaque pixel stays opaque: 64 + 191 = 255.
uint32_t Over(uint32_t top, uint32_t under) {
  const uint32_t ta = top >> 24, ua = under >> 24;
  const uint32_t out_a = ta + ua * (255 - ta) / 255;
  // Two fully transparent pixels give 0, which also keeps the division in mix from being by zero.
  if (out_a == 0) return 0;
  auto mix = [&](int shift) {
    const uint32_t t = top >> shift & 0xFF, u = under >> shift & 0xFF;
    return (t * ta * 255 + u * ua * (255 - ta) + out_a * 255 / 2) / (out_a * 255);
  };
  return out_a << 24 | mix(16) << 16 | mix(8) << 8 | mix(0);
}

// Lays `colour` over every pixel whose centre's distance r from `centre` satisfies
// inner <= r <= outer.
void BlendAnnulus(os::PixelImage& image, os::PointF centre, float inner, float outer, uint32_t colour) {
  // The + 1 widens the far bounds so a pixel centre exactly `outer` away still falls in the span;
  // the distance test makes the exact cut.
  const Span rows = Rows(image, centre.y - outer, centre.y + outer + 1);
  const Span columns = Columns(image, centre.x - outer, centre.x + outer + 1);
  for (int y = rows.from; y < rows.to; ++y) {
    for (int x = columns.from; x < columns.to; ++x) {
      const float r = std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y);
      if (r < inner || r > outer) continue;
      uint32_t& pixel = image.pixels[static_cast<size_t>(y) * image.width + x];
      pixel = Over(colour, pixel);
    }
  }
}

}  // namespace

void FillCapsule(os::PixelImage& image, os::PointF a, os::PointF b, float width, uint32_t colour) {
  const float half = width / 2;
  const Span rows = Rows(image, std::min(a.y, b.y) - half, std::max(a.y, b.y) + half + 1);
  const Span columns = Columns(image, std::min(a.x, b.x) - half, std::max(a.x, b.x) + half + 1);
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length2 = dx * dx + dy * dy;
  for (int y = rows.from; y < rows.to; ++y) {
    for (int x = columns.from; x < columns.to; ++x) {
      const float px = x + 0.5f - a.x, py = y + 0.5f - a.y;
      // t projects the pixel centre onto segment ab, clamped to its ends, so the test measures the
      // distance to the nearest point of the segment. A zero-length segment becomes a disc of
      // diameter `width`.
      const float t = length2 == 0 ? 0 : std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f);
      const float ex = px - t * dx, ey = py - t * dy;
      // Writing rather than blending keeps the overlaps where consecutive segments meet at one
      // shade, and lets the empty colour replace what was there.
      if (ex * ex + ey * ey <= half * half) image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
    }
  }
}

void BlendDisc(os::PixelImage& image, os::PointF centre, float diameter, uint32_t colour) {
  BlendAnnulus(image, centre, 0, diameter / 2, colour);
}

void BlendRing(os::PixelImage& image, os::PointF centre, float diameter, float width, uint32_t colour) {
  // The width straddles the circle: diameter 20 and width 4 cover distances 8 to 12.
  BlendAnnulus(image, centre, diameter / 2 - width / 2, diameter / 2 + width / 2, colour);
}

bool RoundedRowSpan(const os::Rect& box, int corner, int y, int* from, int* to) {
  if (y < box.top || y >= box.bottom || box.width() <= 0) return false;
  // corner is a diameter capped by the box size. For a spotlight hole of radius 100, the box is
  // 200 square, corner is 150, and both radii are 75.
  const float radius_x = std::min(corner, box.width()) / 2.0f;
  const float radius_y = std::min(corner, box.height()) / 2.0f;
  const float centre_y = y + 0.5f;
  float inset = 0;  // how far the corner pulls this row in from each side
  const float from_top = centre_y - box.top, from_bottom = box.bottom - centre_y;
  // into_corner is positive only in the rows within radius_y of the top or bottom. There, the
  // ellipse pulls the row in: with radius 75, the top row (centre 0.5) is inset about 66.4 from
  // each side.
  const float into_corner = radius_y - std::min(from_top, from_bottom);
  if (into_corner > 0 && radius_y > 0) {
    const float v = into_corner / radius_y;
    inset = radius_x * (1 - std::sqrt(std::max(0.0f, 1 - v * v)));
  }
  *from = static_cast<int>(std::ceil(box.left + inset - 0.5f));
  *to = static_cast<int>(std::ceil(box.right - inset - 0.5f));
  // False when the insets meet, leaving no pixel centre between them in that row.
  return *to > *from;
}

void FillRowsWithHole(os::PixelImage& image, int top, int bottom, uint32_t colour, const os::Rect& hole, int corner,
                      uint32_t hole_colour) {
  top = std::max(top, 0);
  bottom = std::min(bottom, image.height);
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
    // The whole row is reset to the shade first, so rows the old hole covered lose it before the
    // new hole span is cut.
    std::fill(row, row + image.width, colour);
    int from = 0, to = 0;
    if (!RoundedRowSpan(hole, corner, y, &from, &to)) continue;
    from = std::max(from, 0);
    to = std::min(to, image.width);
    if (to > from) std::fill(row + from, row + to, hole_colour);
  }
}

void FillPolygon(os::PixelImage& image, const std::vector<os::Point>& points, uint32_t colour) {
  // Fewer than three points enclose no area.
  if (points.size() < 3) return;
  std::vector<float> crossings;
  for (int y = 0; y < image.height; ++y) {
    const float centre_y = y + 0.5f;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const os::Point& p = points[i];
      const os::Point& q = points[(i + 1) % points.size()];
      // Row centres lie at .5 and vertices on integers, so no vertex sits exactly on a centre.
      // Horizontal edges are skipped, which also keeps q.y - p.y from being zero.
      if ((p.y <= centre_y) == (q.y <= centre_y)) continue;
      crossings.push_back(p.x + (centre_y - p.y) * (q.x - p.x) / static_cast<float>(q.y - p.y));
    }
    std::sort(crossings.begin(), crossings.end());
    uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
    // Even-odd rule: sorted crossings pair up into the spans inside the polygon.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const Span columns = Columns(image, crossings[i], crossings[i + 1]);
      if (columns.to > columns.from) std::fill(row + columns.from, row + columns.to, colour);
    }
  }
}

void FillRect(os::PixelImage& image, const os::Rect& area, uint32_t colour) {
  // Clipped to the image; an area wholly outside or empty fills nothing.
  const int left = std::max(area.left, 0), right = std::min(area.right, image.width);
  for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.height); ++y) {
    uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
    if (right > left) std::fill(row + left, row + right, colour);
  }
}

void CopyScaledRounded(os::PixelImage& image, const os::Rect& box, int corner, const os::PixelImage& source) {
  // An empty source or box draws nothing, which also keeps the divisions below from being by zero.
  if (source.width <= 0 || source.height <= 0 || box.width() <= 0 || box.height() <= 0) return;
  for (int y = std::max(box.top, 0); y < std::min(box.bottom, image.height); ++y) {
    int from = 0, to = 0;
    if (!RoundedRowSpan(box, corner, y, &from, &to)) continue;
    // Nearest-neighbour scaling: with a box 272 high over a source 136 high, row top + 5 reads
    // source row 2.
    const int source_y = (y - box.top) * source.height / box.height();
    const uint32_t* source_row = source.pixels.data() + static_cast<size_t>(source_y) * source.width;
    uint32_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
    for (int x = std::max(from, 0); x < std::min(to, image.width); ++x) {
      row[x] = source_row[(x - box.left) * source.width / box.width()];
    }
  }
}

}  // namespace px::tools::presentation
