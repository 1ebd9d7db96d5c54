// Block averages of a picture, one band of block rows at a time: the band's pixel
// columns are summed first (a loop over whole rows), then each block sums its columns.
#include "tools/annotations/mosaic_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace px::ScreenCapturer {
namespace {

// Red and blue are summed side by side in the two 16-bit halves of one word: a block
// adds up at most 144 values of 255, 36720, which fits in 16 bits.
constexpr uint32_t kRedBlue = 0x00FF00FF;

struct ColumnSums {
  std::vector<uint32_t> red_blue;
  std::vector<uint32_t> green;
};

void AddRow(const uint32_t* row, int width, ColumnSums& sums) {
  uint32_t* red_blue = sums.red_blue.data();
  uint32_t* green = sums.green.data();
  for (int x = 0; x < width; ++x) {
    red_blue[x] += row[x] & kRedBlue;
    green[x] += (row[x] >> 8) & 0xFF;
  }
}

// The average colour of the block whose columns start at `left`.
uint32_t BlockAverage(const ColumnSums& sums, int left, int block_width, int rows) {
  uint32_t red_blue = 0, green = 0;
  for (int x = left; x < left + block_width; ++x) {
    red_blue += sums.red_blue[x];
    green += sums.green[x];
  }
  const uint32_t count = static_cast<uint32_t>(block_width * rows);
  return 0xFF000000u | ((red_blue >> 16) / count) << 16 | (green / count) << 8 | ((red_blue & 0xFFFF) / count);
}

}  // namespace

void BuildMosaicImage(const uint32_t* pixels, int width, int height, int stride, os::PixelImage& out) {
  if (width <= 0 || height <= 0) {
    out = {};
    return;
  }
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<size_t>(width) * height);
  ColumnSums sums{std::vector<uint32_t>(width), std::vector<uint32_t>(width)};
  for (int top = 0; top < height; top += kMosaicBlock) {
    const int rows = std::min(kMosaicBlock, height - top);
    std::fill(sums.red_blue.begin(), sums.red_blue.end(), 0);
    std::fill(sums.green.begin(), sums.green.end(), 0);
    for (int y = top; y < top + rows; ++y) AddRow(pixels + static_cast<size_t>(y) * stride, width, sums);
    uint32_t* first_row = out.pixels.data() + static_cast<size_t>(top) * width;
    for (int left = 0; left < width; left += kMosaicBlock) {
      const int block_width = std::min(kMosaicBlock, width - left);
      std::fill_n(first_row + left, block_width, BlockAverage(sums, left, block_width, rows));
    }
    for (int y = 1; y < rows; ++y) std::memcpy(first_row + static_cast<size_t>(y) * width, first_row, width * 4u);
  }
}

}  // namespace px::ScreenCapturer
