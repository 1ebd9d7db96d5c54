// Pictures and paths: the platform's drawing types behind PX_PICTURE and PX_PATH.
#pragma once

#include <cstdint>

#include "os/platform.h"
#include "pxlib.h"

namespace px::os {

// One piece of an outline: a straight line from points[0] to points[1], or a cubic
// Bezier curve through points[0] to points[3].
struct PathSegment {
  bool bezier = false;
  Point points[4];
};

// Decodes an encoded picture (PNG); null when the bytes are not a picture.
PX_PICTURE* DecodePicture(const uint8_t* data, uint32_t size);

// Appends the segments to a drawing path, in order.
void AppendSegments(PX_PATH& path, const PathSegment* segments, int count);

}  // namespace px::os
