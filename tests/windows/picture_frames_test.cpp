// The frame delays of animated model pictures, read through GDI+ from small GIFs.
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <vector>

#include "gdiplus_session.h"
#include "program/win32/picture_frames.h"

namespace px::program::win32 {
namespace {

// A 1 x 1 GIF with one frame per delay value (hundredths of a second), each frame behind
// its graphic control extension.
std::vector<uint8_t> Gif(const std::vector<int>& delays) {
  std::vector<uint8_t> bytes = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                                0, 0, 0, 0xFF, 0xFF, 0xFF};  // two-colour table
  for (int delay : delays) {
    const uint8_t control[] = {0x21, 0xF9, 4, 0, uint8_t(delay & 0xFF), uint8_t(delay >> 8), 0, 0};
    const uint8_t image[] = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0};
    bytes.insert(bytes.end(), std::begin(control), std::end(control));
    bytes.insert(bytes.end(), std::begin(image), std::end(image));
  }
  bytes.push_back(0x3B);
  return bytes;
}

TEST(PictureFrames, DelaysOfEachFrameAndNoneForAStillPicture) {
  const std::vector<std::vector<int>> cases = {{5, 20, 3}, {0, 7}, {9}};
  for (const std::vector<int>& delays : cases) {
    const std::vector<uint8_t> bytes = Gif(delays);
    IStream* stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_NE(stream, nullptr);
    {
      Gdiplus::Bitmap picture(stream);
      ASSERT_EQ(picture.GetLastStatus(), Gdiplus::Ok) << delays.size();
      const std::vector<int> expected = delays.size() > 1 ? delays : std::vector<int>{};
      EXPECT_EQ(FrameDelays(picture), expected) << delays.size();
    }
    stream->Release();
  }
}

}  // namespace
}  // namespace px::program::win32
