// panel_timing: one frame of the adjustment panel painted with GDI+ into a picture of
// its size, as the panel's thread paints it when the panel shows and when the hovered
// segment changes, with the four segment pictures drawn scaled. Prints the medians of 31 frames at monitor widths 1920 and 3840
// and their share of the 10 ms fade step.
//
//   scripts/wine-run.sh build/windows/bin/panel_timing.exe
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

// First: it takes back the names that windows.h turns into macros.
#include "os/win32/win32_canvas.h"

#include "actions/panel/panel_painter.h"

namespace {

constexpr int kRuns = 31;
constexpr double kFadeStepMs = 10;

// A picture of the size the panel's pictures have, with some content to blend.
px::os::PixelImage Picture() {
  px::os::PixelImage picture{64, 64, std::vector<uint32_t>(64 * 64)};
  for (int i = 0; i < 64 * 64; ++i) picture.pixels[i] = (i / 64 + i % 64) % 3 == 0 ? 0xFFFFFFFF : 0;
  return picture;
}

bool TimeWidth(int monitor_width) {
  using namespace px::actions::panel;
  const PanelLayout layout = LayoutAt({0, 0}, PanelSide(monitor_width));
  const px::os::PixelImage picture = Picture();
  SegmentPictures shown;
  for (int i = 0; i < kSegments; ++i) shown.segment[i] = &picture;
  px::os::PixelImage frame{layout.side, layout.side, std::vector<uint32_t>(size_t(layout.side) * layout.side)};
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    QueryPerformanceCounter(&start);
    std::unique_ptr<px::os::Canvas> canvas = px::os::win32::CanvasOnPicture(frame);
    if (canvas == nullptr) return false;
    PaintPanel(*canvas, layout, i % kSegments, shown);
    canvas.reset();  // the pixels are written back here
    QueryPerformanceCounter(&end);
    times.push_back(1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart);
  }
  std::sort(times.begin(), times.end());
  const double median = times[kRuns / 2];
  std::printf("| %d | %d x %d | %.3f ms | %.1f %% |\n", monitor_width, layout.side, layout.side, median,
              100 * median / kFadeStepMs);
  return true;
}

}  // namespace

int main() {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;
  std::printf("| monitor width | panel | frame, median | share of the 10 ms fade step |\n|---|---|---|---|\n");
  const bool timed = TimeWidth(1920) && TimeWidth(3840);
  Gdiplus::GdiplusShutdown(token);
  return timed ? 0 : 1;
}
