// The mosaic image: 12 x 12 block averages, edge blocks at their remaining size.
#include <gtest/gtest.h>

#include "tools/annotations/mosaic_image.h"

namespace px::ScreenCapturer {
namespace {

// A picture whose blue value is the column, green the row and red 7, with padding
// pixels of another colour between the rows.
std::vector<uint32_t> Gradient(int width, int height, int stride) {
  std::vector<uint32_t> pixels(static_cast<size_t>(stride) * height, 0xFFFFFFFF);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[y * stride + x] = 0x00070000u | (y << 8) | x;
  }
  return pixels;
}

// The average of the integers first to last, truncated.
uint32_t Mean(int first, int last) { return static_cast<uint32_t>((first + last) / 2); }

TEST(MosaicImage, BlocksHoldTheTruncatedAverageOfTheirPixels) {
  struct Case {
    int width, height, stride;
  } cases[] = {{24, 24, 24}, {14, 13, 14}, {14, 13, 20}, {5, 3, 5}, {12, 25, 16}};
  for (const Case& c : cases) {
    const std::vector<uint32_t> source = Gradient(c.width, c.height, c.stride);
    os::PixelImage mosaic;
    BuildMosaicImage(source.data(), c.width, c.height, c.stride, mosaic);
    ASSERT_EQ(mosaic.width, c.width);
    ASSERT_EQ(mosaic.height, c.height);
    ASSERT_EQ(mosaic.pixels.size(), static_cast<size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const int left = x / kMosaicBlock * kMosaicBlock, top = y / kMosaicBlock * kMosaicBlock;
        const int right = std::min(left + kMosaicBlock, c.width) - 1;
        const int bottom = std::min(top + kMosaicBlock, c.height) - 1;
        const uint32_t expected = 0xFF070000u | Mean(top, bottom) << 8 | Mean(left, right);
        ASSERT_EQ(mosaic.pixels[y * c.width + x], expected)
            << c.width << "x" << c.height << " stride " << c.stride << " at " << x << "," << y;
      }
    }
  }
}

TEST(MosaicImage, AnEmptyPictureGivesAnEmptyImage) {
  os::PixelImage mosaic{3, 3, std::vector<uint32_t>(9, 1)};
  BuildMosaicImage(nullptr, 0, 0, 0, mosaic);
  EXPECT_EQ(mosaic.width, 0);
  EXPECT_EQ(mosaic.height, 0);
  EXPECT_TRUE(mosaic.pixels.empty());
}

}  // namespace
}  // namespace px::ScreenCapturer
