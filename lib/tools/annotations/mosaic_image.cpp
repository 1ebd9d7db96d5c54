// Block averages of a picture, one band of block rows at a time.
#include "tools/annotations/mosaic_image.h"

#include <algorithm>
#include <vector>

namespace px::ScreenCapturer {
namespace {

struct ColourSum {
  uint32_t blue = 0;
  uint32_t green = 0;
  uint32_t red = 0;
};

// Adds one row of pixels to the sums of the blocks it crosses.
void AddRow(const uint32_t* row, int width, std::vector<ColourSum>& sums) {
  int x = 0;
  for (ColourSum& sum : sums) {
    const int end = std::min(x + kMosaicBlock, width);
    uint32_t blue = 0, green = 0, red = 0;
    for (; x < end; ++x) {
      const uint32_t pixel = row[x];
      blue += pixel & 0xFF;
      green += (pixel >> 8) & 0xFF;
      red += (pixel >> 16) & 0xFF;
    }
    sum.blue += blue;
    sum.green += green;
    sum.red += red;
  }
}

uint32_t Average(const ColourSum& sum, uint32_t count) {
  return 0xFF000000u | (sum.red / count) << 16 | (sum.green / count) << 8 | (sum.blue / count);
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
  const int columns = (width + kMosaicBlock - 1) / kMosaicBlock;
  std::vector<ColourSum> sums(columns);
  std::vector<uint32_t> averages(columns);
  for (int top = 0; top < height; top += kMosaicBlock) {
    const int rows = std::min(kMosaicBlock, height - top);
    std::fill(sums.begin(), sums.end(), ColourSum{});
    for (int y = top; y < top + rows; ++y) AddRow(pixels + static_cast<size_t>(y) * stride, width, sums);
    for (int column = 0; column < columns; ++column) {
      const int block_width = std::min(kMosaicBlock, width - column * kMosaicBlock);
      averages[column] = Average(sums[column], static_cast<uint32_t>(rows * block_width));
    }
    for (int y = top; y < top + rows; ++y) {
      uint32_t* row = out.pixels.data() + static_cast<size_t>(y) * width;
      for (int column = 0; column < columns; ++column) {
        const int left = column * kMosaicBlock;
        std::fill_n(row + left, std::min(kMosaicBlock, width - left), averages[column]);
      }
    }
  }
}

}  // namespace px::ScreenCapturer
