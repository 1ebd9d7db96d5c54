// The rounded outlines that the library's labels and panels draw, built the way the
// library builds them, to compare with what a recording canvas saw.
#pragma once

#include <vector>

#include "core/round_path.h"
#include "os/drawing.h"

namespace px::test {

inline std::vector<os::PathSegment> Outline(int x, int y, int width, int height, int radius) {
  os::PathSegment segments[core::kMaxRoundSegments];
  const int count = core::RoundOutline(x, y, width, height, radius, 0, segments);
  return {segments, segments + count};
}

inline bool SameSegments(const std::vector<os::PathSegment>& a, const std::vector<os::PathSegment>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].bezier != b[i].bezier) return false;
    for (int p = 0; p < 4; ++p) {
      if (a[i].points[p].x != b[i].points[p].x || a[i].points[p].y != b[i].points[p].y) return false;
    }
  }
  return true;
}

}  // namespace px::test
