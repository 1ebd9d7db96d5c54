/*
 * Checks a packed bitmap's header against the block's own length and derives where its rows start
 * and how many bytes each row takes; DibPreview then samples pixels using only what that check
 * returned. No pixel byte is read until ReadDibShape has accepted the whole row area, so every
 * offset used in the preview lies inside the block.
 */
#include "clipboard/dib_picture.h"

#include <algorithm>
#include <cstring>

namespace px::clipboard {
namespace {

constexpr size_t kInfoHeaderBytes = 40;
constexpr uint32_t kPlainRows = 0;   // BI_RGB
constexpr uint32_t kBitMasks = 3;    // BI_BITFIELDS
constexpr int64_t kLargestSide = 1 << 16;

// memcpy avoids unaligned reads; the caller must ensure four bytes exist at `at`, which the
// 40-byte minimum guarantees for every offset read here (the furthest ends at 36).
uint32_t Word32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, sizeof(value));
  return value;
}

uint16_t Word16(const std::vector<uint8_t>& bytes, size_t at) {
  uint16_t value;
  std::memcpy(&value, bytes.data() + at, sizeof(value));
  return value;
}

// Bit masks are accepted only at 16 and 32 bits; any compression other than these two is refused.
bool KnownDepth(uint16_t bits, uint32_t compression) {
  if (compression == kBitMasks) return bits == 16 || bits == 32;
  if (compression != kPlainRows) return false;
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

bool ReadDibShape(const std::vector<uint8_t>& dib, DibShape* shape) {
  if (dib.size() < kInfoHeaderBytes) return false;
  // The first field is the header's own length; it must fit inside the block, because the table
  // and rows are located after it.
  const uint32_t header = Word32(dib, 0);
  if (header < kInfoHeaderBytes || header > dib.size()) return false;
  // Reading these as signed 32-bit values and widening to 64 bits keeps a negative height, which
  // marks rows stored top-down, and leaves room for the products below.
  const int64_t width = static_cast<int32_t>(Word32(dib, 4));
  const int64_t height = static_cast<int32_t>(Word32(dib, 8));
  const uint16_t planes = Word16(dib, 12);
  const uint16_t bits = Word16(dib, 14);
  const uint32_t compression = Word32(dib, 16);
  const uint32_t colours_used = Word32(dib, 32);
  if (width <= 0 || width > kLargestSide || height == 0 || height > kLargestSide || height < -kLargestSide ||
      planes != 1 || !KnownDepth(bits, compression)) {
    return false;
  }
  // The masks follow a 40-byte header; later headers hold them inside.
  uint64_t table = compression == kBitMasks && header == kInfoHeaderBytes ? 12 : 0;
  // At 8 bits or fewer, the colour table replaces any mask bytes, and 0 colours means a full
  // table. For example, 4 bits gives 16 entries, or 64 bytes. A count above what the depth can
  // index is refused.
  if (bits <= 8) {
    const uint64_t entries = colours_used != 0 ? colours_used : uint64_t{1} << bits;
    if (entries > (uint64_t{1} << bits)) return false;
    table = entries * 4;
  } else if (colours_used > 256) {
    return false;
  } else {
    table += uint64_t{colours_used} * 4;
  }
  const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
  // Rows are padded to whole 32-bit words: a width of 3 at 24 bits is 72 bits, which rounds up to
  // 3 words, or 12 bytes.
  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t pixel_offset = header + table;
  // Width and rows are each at most 65536 and bits at most 32, so this 64-bit sum cannot overflow;
  // the last row must end inside the block.
  if (pixel_offset + stride * rows > dib.size()) return false;
  shape->width = static_cast<int>(width);
  shape->height = static_cast<int>(rows);
  shape->bottom_up = height > 0;
  shape->bits = bits;
  shape->pixel_offset = static_cast<size_t>(pixel_offset);
  shape->stride = static_cast<size_t>(stride);
  return true;
}

bool DibPreview(const std::vector<uint8_t>& dib, int max_width, int max_height, os::PixelImage* preview) {
  DibShape shape;
  if (!ReadDibShape(dib, &shape) || (shape.bits != 24 && shape.bits != 32) || max_width <= 0 || max_height <= 0) {
    return false;
  }
  // The scale never exceeds 1, so small pictures are not enlarged: 800x600 fitted into 200x200
  // gives 0.25, which is 200x150.
  const double scale = std::min({1.0, double(max_width) / shape.width, double(max_height) / shape.height});
  const int width = std::max(1, static_cast<int>(shape.width * scale));
  const int height = std::max(1, static_cast<int>(shape.height * scale));
  const size_t bytes_per_pixel = shape.bits / 8;
  preview->width = width;
  preview->height = height;
  preview->pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Since y < height, source_y stays below shape.height, so the row read is always one that
    // ReadDibShape checked.
    const int source_y = static_cast<int>(static_cast<int64_t>(y) * shape.height / height);
    const int stored_row = shape.bottom_up ? shape.height - 1 - source_y : source_y;
    const uint8_t* row = dib.data() + shape.pixel_offset + shape.stride * stored_row;
    for (int x = 0; x < width; ++x) {
      const uint8_t* pixel = row + bytes_per_pixel * static_cast<size_t>(static_cast<int64_t>(x) * shape.width / width);
      // Each pixel's first three bytes are repacked with pixel[2] highest and an opaque top byte;
      // the fourth byte of a 32-bit pixel is ignored.
      preview->pixels[static_cast<size_t>(y) * width + x] =
          0xFF000000u | uint32_t{pixel[2]} << 16 | uint32_t{pixel[1]} << 8 | pixel[0];
    }
  }
  return true;
}

}  // namespace px::clipboard
