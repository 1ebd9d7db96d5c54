// Pictures and paths of the simulated platform: a picture is the size read from a PNG
// header (a decoded image of that size is fully transparent), a path the list of its
// segments.
#include <cstring>

#include "os/canvas.h"
#include "os/sim/sim_platform.h"

namespace px::os {
namespace {

uint32_t BigEndian32(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// The size in a PNG header; false when the bytes do not start one or it is empty.
bool PngSize(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  constexpr uint32_t kHeaderEnd = 24;  // signature, chunk length and type, width, height
  if (data == nullptr || size < kHeaderEnd || std::memcmp(data, kSignature, sizeof(kSignature)) != 0 ||
      std::memcmp(data + 12, "IHDR", 4) != 0) {
    return false;
  }
  *width = BigEndian32(data + 16);
  *height = BigEndian32(data + 20);
  return *width != 0 && *height != 0;
}

}  // namespace

PX_PICTURE* DecodePicture(const uint8_t* data, uint32_t size) {
  uint32_t width = 0, height = 0;
  if (!PngSize(data, size, &width, &height)) return nullptr;
  return new PX_PICTURE{width, height};
}

bool DecodeImage(const uint8_t* data, uint32_t size, PixelImage* image) {
  constexpr uint32_t kLargestSide = 1 << 14;  // a header may claim any size: no huge buffers
  uint32_t width = 0, height = 0;
  if (!PngSize(data, size, &width, &height) || width > kLargestSide || height > kLargestSide) return false;
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->pixels.assign(static_cast<size_t>(width) * height, 0);
  return true;
}

void AppendSegments(PX_PATH& path, const PathSegment* segments, int count) {
  path.segments.insert(path.segments.end(), segments, segments + count);
}

}  // namespace px::os
