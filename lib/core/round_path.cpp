/*
 * Writes a rounded rectangle's outline clockwise from the top edge as line segments and cubic
 * Bézier corners into a fixed eight-slot array, through OutlineWriter, which counts what it
 * writes. `kind` picks the rounded corners: bottom only or top only gives six segments, anything
 * else eight. A radius of zero or less drops the corner segments and leaves four lines. The
 * array's eight slots match the largest case, so no write overruns it.
 */
#include "core/round_path.h"

namespace px::core {
namespace {

class OutlineWriter {
 public:
  OutlineWriter(int radius, os::PathSegment (&segments)[kMaxRoundSegments]) : radius_(radius), segments_(segments) {}

  void Line(os::Point from, os::Point to) {
    os::PathSegment& segment = segments_[count_++];
    segment.bezier = false;
    segment.points[0] = from;
    segment.points[1] = to;
  }

  // A corner from `from` to `to`; the control points lie on the two edges.
  void Corner(os::Point from, os::Point control1, os::Point control2, os::Point to) {
    // With a zero radius the neighbouring lines already meet at the corner, so skipping the curve
    // keeps the outline closed.
    if (radius_ <= 0) return;
    os::PathSegment& segment = segments_[count_++];
    segment.bezier = true;
    segment.points[0] = from;
    segment.points[1] = control1;
    segment.points[2] = control2;
    segment.points[3] = to;
  }

  int count() const { return count_; }

 private:
  int radius_;
  os::PathSegment (&segments_)[kMaxRoundSegments];
  int count_ = 0;
};

}  // namespace

int RoundOutline(int x, int y, int width, int height, int radius, int kind,
                 os::PathSegment (&segments)[kMaxRoundSegments]) {
  const int R = x + width;
  const int B = y + height;
  const int r = radius;
  // Control points sit half a radius in from the corner along each edge: radius 10 puts them 5
  // from the corner.
  const int g = r / 2;
  OutlineWriter out(radius, segments);
  switch (kind) {
    case kRoundBottom:
      // Square corners need no segment of their own: the edges run corner to corner.
      out.Line({x, y}, {R, y});
      out.Line({R, y}, {R, B - r});
      out.Corner({R, B - r}, {R, B - g}, {R - g, B}, {R - r, B});
      out.Line({R - r, B}, {x + r, B});
      out.Corner({x + r, B}, {x + g, B}, {x, B - g}, {x, B - r});
      out.Line({x, B - r}, {x, y});
      break;
    case kRoundTop:
      out.Line({x + r, y}, {R - r, y});
      out.Corner({R - r, y}, {R - g, y}, {R, y + g}, {R, y + r});
      out.Line({R, y + r}, {R, B});
      out.Line({R, B}, {x, B});
      out.Line({x, B}, {x, y + r});
      out.Corner({x, y + r}, {x, y + g}, {x + g, y}, {x + r, y});
      break;
    default:
      out.Line({x + r, y}, {R - r, y});
      out.Corner({R - r, y}, {R - g, y}, {R, y + g}, {R, y + r});
      out.Line({R, y + r}, {R, B - r});
      out.Corner({R, B - r}, {R, B - g}, {R - g, B}, {R - r, B});
      out.Line({R - r, B}, {x + r, B});
      out.Corner({x + r, B}, {x + g, B}, {x, B - g}, {x, B - r});
      out.Line({x, B - r}, {x, y + r});
      out.Corner({x, y + r}, {x, y + g}, {x + g, y}, {x + r, y});
      break;
  }
  return out.count();
}

}  // namespace px::core
