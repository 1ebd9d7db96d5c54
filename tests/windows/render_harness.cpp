// Rendering into ARGB bitmaps with GDI+, and probes of the result.
#include "render_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "gdiplus_session.h"
#include "os/win32/win32_canvas.h"

namespace px::test {
namespace {

// Picks one 8-bit channel from packed ARGB: shift 24 gives alpha, 16 red, 8 green and 0 blue.
int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// Writes a PNG only when PX_RENDER_PNG is set; the file is named suite.test or suite.test.tag.
void SaveIfAsked(Gdiplus::Bitmap& bitmap, const std::string& tag) {
  if (std::getenv("PX_RENDER_PNG") == nullptr) return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "rendering";
  if (!tag.empty()) name += "." + tag;
  for (char& c : name) {
    if (c == '/') c = '_';  // parameterised names carry slashes
  }
  // The path is relative to the current directory; CreateDirectoryW simply fails if the folder
  // already exists.
  name = "render-output/" + name + ".png";
  CreateDirectoryW(L"render-output", nullptr);
  // Widens byte by byte, which keeps ASCII test names intact.
  const std::wstring path(name.begin(), name.end());
  EXPECT_TRUE(os::win32::SavePng(bitmap, path.c_str())) << "could not write " << name;
}

}  // namespace

Pixels Render(int width, int height, uint32_t background, const std::function<void(Gdiplus::Graphics&)>& draw,
              const std::string& tag) {
  Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics graphics(&bitmap);
    graphics.Clear(Gdiplus::Color(background));
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    draw(graphics);
    graphics.Flush(Gdiplus::FlushIntentionSync);
  }
  // The product is computed in size_t, so width × height cannot overflow int.
  Pixels pixels{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  Gdiplus::BitmapData data{};
  data.Width = width;
  data.Height = height;
  data.Stride = width * 4;
  data.PixelFormat = PixelFormat32bppARGB;
  data.Scan0 = pixels.argb.data();
  Gdiplus::Rect all(0, 0, width, height);
  const Gdiplus::Status read = bitmap.LockBits(
      &all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppARGB, &data);
  EXPECT_EQ(read, Gdiplus::Ok) << "reading the rendering";
  // Unlocks only after a successful lock.
  if (read == Gdiplus::Ok) bitmap.UnlockBits(&data);
  SaveIfAsked(bitmap, tag);
  return pixels;
}

// Every channel, alpha included, must lie within tolerance; 0xFF102030 is near 0xFF122030 at
// tolerance 2 but not at 1.
bool Near(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) return false;
  }
  return true;
}

// The area is half-open: left and top are included, right and bottom excluded.
int CountNear(const Pixels& pixels, const Area& area, uint32_t colour, int tolerance) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) count += Near(pixels.At(x, y), colour, tolerance) ? 1 : 0;
  }
  return count;
}

int CountChangedOutside(const Pixels& pixels, const Area& keep, uint32_t colour) {
  int count = 0;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const bool inside = x >= keep.left && x < keep.right && y >= keep.top && y < keep.bottom;
      // Outside keep, any pixel that differs at all from colour is counted; there is no tolerance.
      count += !inside && pixels.At(x, y) != colour ? 1 : 0;
    }
  }
  return count;
}

std::string Hex(uint32_t argb) {
  // Eight hex digits plus the terminating null.
  char text[9];
  std::snprintf(text, sizeof(text), "%08X", static_cast<unsigned>(argb));
  return text;
}

}  // namespace px::test
