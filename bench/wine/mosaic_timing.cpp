// mosaic_timing: the mosaic image in the real Windows build, timed against the bare
// system copy of the same pixels (a BitBlt between two 32-bit DIB sections) in the
// same run: into a new image each time, and into one image reused. Prints the medians
// of 15 runs and the ratio of the reused case to the copy.
//
//   scripts/wine-run.sh build/windows/bin/mosaic_timing.exe
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "os/win32/win32_dib.h"
#include "tools/annotations/mosaic_image.h"

namespace {

constexpr int kRuns = 15;

double MedianMs(const std::function<void()>& work) {
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    QueryPerformanceCounter(&start);
    work();
    QueryPerformanceCounter(&end);
    times.push_back(1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart);
  }
  std::sort(times.begin(), times.end());
  return times[kRuns / 2];
}

bool TimeSize(int width, int height) {
  px::os::win32::DibSection screen(width, height), copy(width, height);
  if (!screen.ok() || !copy.ok()) return false;
  uint32_t seed = 7;
  for (int i = 0; i < width * height; ++i) screen.bits()[i] = seed = seed * 1664525u + 1013904223u;
  const double blit = MedianMs([&] {
    BitBlt(copy.dc(), 0, 0, width, height, screen.dc(), 0, 0, SRCCOPY);
    GdiFlush();
  });
  const double mosaic = MedianMs([&] {
    px::os::PixelImage image;
    px::ScreenCapturer::BuildMosaicImage(screen.bits(), width, height, width, image);
  });
  px::os::PixelImage reused;
  const double again = MedianMs([&] {
    px::ScreenCapturer::BuildMosaicImage(screen.bits(), width, height, width, reused);
  });
  std::printf("| %d x %d | %.2f ms | %.2f ms | %.2f ms | %.2f |\n", width, height, mosaic, again, blit, again / blit);
  return true;
}

}  // namespace

int main() {
  std::printf("| picture | mosaic, new image | mosaic, image reused | BitBlt of the same pixels | ratio, reused |\n"
              "|---|---|---|---|---|\n");
  return TimeSize(1920, 1080) && TimeSize(3840, 2160) ? 0 : 1;
}
