// notice_timing: one frame of the notification label in the real Windows build: the
// text measured, the label sized and painted with GDI+ into a new picture of its size,
// as the label's thread does for each new notice. Prints the median of 15 runs for a
// short notice and for the longest one (filling 80 % of the monitor) at monitor widths
// 1920 and 3840, with its share of the 10 ms fade step.
//
//   scripts/wine-run.sh build/windows/bin/notice_timing.exe
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "os/win32/win32_canvas.h"
#include "tools/notices/notice_model.h"

namespace {

constexpr int kRuns = 15;
constexpr double kFadeStepMs = 10;

using namespace px;

void PaintFrame(const os::Text& text, const os::Rect& monitor) {
  const os::FontSpec font = tools::NoticeFont(40);
  os::PixelImage probe{1, 1, {0}};
  os::SizeF measured;
  if (auto canvas = os::win32::CanvasOnPicture(probe)) measured = canvas->MeasureText(text, font, tools::NoticeLayout(monitor));
  const tools::LabelSize size = tools::LabelSizeFor(measured, font, monitor);
  os::PixelImage picture{size.width, size.height, std::vector<uint32_t>(static_cast<size_t>(size.width) * size.height)};
  if (auto canvas = os::win32::CanvasOnPicture(picture)) tools::PaintNotice(*canvas, size.width, size.height, text, font);
}

double MedianMs(const os::Text& text, const os::Rect& monitor) {
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    QueryPerformanceCounter(&start);
    PaintFrame(text, monitor);
    QueryPerformanceCounter(&end);
    times.push_back(1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart);
  }
  std::sort(times.begin(), times.end());
  return times[kRuns / 2];
}

}  // namespace

int main() {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;
  os::Text longest;
  while (longest.size() < tools::kMaxNoticeChars) longest += u"notice ";
  longest = tools::NoticeText(longest);
  struct Notice {
    const char* name;
    os::Text text;
  };
  const Notice notices[] = {{"short", u"Saved !!"}, {"longest", longest}};
  for (int width : {1920, 3840}) {
    const os::Rect monitor{0, 0, width, width * 9 / 16};
    for (const Notice& notice : notices) {
      const double ms = MedianMs(notice.text, monitor);
      std::printf("monitor %d wide, %s notice: %.2f ms per frame, %.0f %% of the fade step\n", width, notice.name,
                  ms, 100 * ms / kFadeStepMs);
    }
  }
  Gdiplus::GdiplusShutdown(token);
  return 0;
}
