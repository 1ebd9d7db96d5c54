/*
 * Builds the clipboard's packed bitmap by writing header fields little-endian into a zeroed
 * buffer, then copying the pixels with the rows in reverse order, so the picture's top row comes
 * last.
 */
#include "tools/snap/dib_block.h"

namespace px::tools::snap {
namespace {

// Lowest byte first: 40 is written as 28 00 00 00 in hex.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> DibBlock(const os::PixelImage& image) {
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  // Zero-filled, so the header fields left unwritten and the 12 trailing bytes stay 0.
  std::vector<uint8_t> bytes(kDibHeaderBytes + pixels * 4 + kDibTrailingBytes, 0);
  Put32(bytes, 0, kDibHeaderBytes);
  Put32(bytes, 4, static_cast<uint32_t>(image.width));
  Put32(bytes, 8, static_cast<uint32_t>(image.height));  // positive: the last row comes first
  bytes[12] = 1;                                         // planes
  bytes[14] = 32;                                        // bits a pixel
  size_t at = kDibHeaderBytes;
  for (int row = image.height - 1; row >= 0; --row) {
    // A pixel held as 0xAARRGGBB comes out as its blue, green, red and alpha bytes, in that order.
    for (int x = 0; x < image.width; ++x, at += 4) Put32(bytes, at, image.pixels[static_cast<size_t>(row) * image.width + x]);
  }
  return bytes;
}

}  // namespace px::tools::snap
