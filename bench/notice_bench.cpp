// One frame of the notification label, as its window's thread makes it for a new
// notice: measure the text, size and place the label, and paint it into a new buffer of
// its size. The longest notice fills 80 % of the monitor. Reported with the share of
// the 10 ms fade step that the frame takes. The canvas is the simulated platform's, so
// this is the portable work; bench/wine/notice_timing.cpp times GDI+'s rasterising.
#include <benchmark/benchmark.h>

#include <memory>

#include "os/sim/sim_canvas.h"
#include "tools/notices/notice_model.h"

namespace {

using namespace px;

constexpr double kFadeStepSeconds = 0.010;

void BM_NoticeFrame(benchmark::State& state) {
  const os::Rect monitor{0, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 9 / 16};
  const os::Text text = tools::NoticeText(os::Text(100000, u'x'));
  const os::FontSpec font = tools::NoticeFont(40);
  sim::RecordingCanvas measure;
  for (auto _ : state) {
    const os::SizeF measured = measure.MeasureText(text, font, tools::NoticeLayout(monitor));
    const tools::LabelSize size = tools::LabelSizeFor(measured, font, monitor);
    const os::Rect area = tools::PlaceNotice(size, -1, -1, monitor, {100, 100});
    os::PixelImage picture{size.width, size.height,
                           std::vector<uint32_t>(static_cast<size_t>(size.width) * size.height)};
    sim::RecordingCanvas canvas;
    tools::PaintNotice(canvas, size.width, size.height, text, font);
    benchmark::DoNotOptimize(picture.pixels.data());
    benchmark::DoNotOptimize(area);
  }
  // Seconds per frame over the step's seconds: 0.01 is 1 % of the step.
  state.counters["share_of_fade_step"] = benchmark::Counter(
      kFadeStepSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NoticeFrame)->Arg(1920)->Arg(3840)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
