// screen_tools_timing: a spotlight frame and a magnifier frame as the tools' threads
// make them under Wine, against a bare BitBlt of the monitor's size from the screen in
// the same run. The spotlight frame moves its hole by one mouse step and premultiplies
// the shade for the layered window; the magnifier frame copies the square around the
// cursor from the screen, paints the lens and premultiplies it. Medians of 31 frames.
//
//   PX_WINE_DISPLAY=screen1 scripts/wine-run.sh build/windows/bin/screen_tools_timing.exe
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "os/win32/win32_dib.h"
#include "tools/presentation/lens_picture.h"
#include "tools/presentation/spotlight_frame.h"
#include "tools/presentation/tool_geometry.h"

namespace {

using namespace px::tools::presentation;

constexpr int kRuns = 31;

double MedianMs(const std::function<void(int)>& frame) {
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    QueryPerformanceCounter(&start);
    frame(i);
    QueryPerformanceCounter(&end);
    times.push_back(1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart);
  }
  std::sort(times.begin(), times.end());
  return times[kRuns / 2];
}

uint32_t Premultiplied(uint32_t argb) {
  const uint32_t alpha = argb >> 24;
  if (alpha == 0xFF) return argb;
  auto scale = [&](int shift) { return ((argb >> shift & 0xFF) * alpha + 127) / 255 << shift; };
  return alpha << 24 | scale(16) | scale(8) | scale(0);
}

void Premultiply(const px::os::PixelImage& picture, px::os::win32::DibSection& surface) {
  for (size_t i = 0; i < picture.pixels.size(); ++i) surface.bits()[i] = Premultiplied(picture.pixels[i]);
}

void ScreenCopy(px::os::win32::DibSection& into, int x, int y, int width, int height) {
  HDC screen = GetDC(nullptr);
  BitBlt(into.dc(), 0, 0, width, height, screen, x, y, SRCCOPY | CAPTUREBLT);
  ReleaseDC(nullptr, screen);
  GdiFlush();
}

void TimeSize(int width, int height) {
  px::os::win32::DibSection bare(width, height);
  const double blit = MedianMs([&](int) { ScreenCopy(bare, 0, 0, width, height); });

  const int radius = StartRadius(SpotlightRange(height));
  SpotlightFrame shade;
  shade.Paint(width, height, {width / 2, height / 2}, radius);
  px::os::win32::DibSection shade_surface(width, height);
  const double spotlight = MedianMs([&](int i) {
    shade.Paint(width, height, {width / 2 + (i % 2) * 8, height / 2}, radius);
    Premultiply(shade.picture(), shade_surface);
  });

  const int lens = LensSize(width), side = lens / 2;
  px::os::win32::DibSection copy_surface(side, side);
  px::os::PixelImage copy{side, side, std::vector<uint32_t>(static_cast<size_t>(side) * side)};
  px::os::PixelImage picture;
  px::os::win32::DibSection lens_surface(lens, lens);
  const double magnifier = MedianMs([&](int) {
    ScreenCopy(copy_surface, 100, 100, side, side);
    for (size_t p = 0; p < copy.pixels.size(); ++p) copy.pixels[p] = copy_surface.bits()[p] | 0xFF000000u;
    PaintLens(picture, lens, copy);
    Premultiply(picture, lens_surface);
  });
  std::printf("| %d x %d | %.2f ms | %.2f ms (%.2f) | %.2f ms (%.2f) |\n", width, height, blit, spotlight,
              spotlight / blit, magnifier, magnifier / blit);
}

}  // namespace

int main() {
  std::printf("| size | bare BitBlt | spotlight frame (ratio) | magnifier frame (ratio) |\n|---|---|---|---|\n");
  TimeSize(1920, 1080);
  TimeSize(3840, 2160);
  return 0;
}
