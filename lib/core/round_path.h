// The outline of a rectangle with rounded corners, shared by every rounded shape the
// library and the settings program draw.
#pragma once

#include "os/drawing.h"

namespace px::core {

enum RoundKind { kRoundBottom = 1, kRoundTop = 2 };  // any other value rounds all corners

constexpr int kMaxRoundSegments = 8;

// Writes the outline's segments in drawing order and returns how many there are.
int RoundOutline(int x, int y, int width, int height, int radius, int kind,
                 os::PathSegment (&segments)[kMaxRoundSegments]);

}  // namespace px::core
