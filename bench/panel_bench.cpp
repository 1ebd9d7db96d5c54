// The adjustment panel's frame, painted when the panel shows and whenever the hovered
// segment changes (a fade step hands over the same frame with a lower opacity). The
// panel's thread has the 10 ms of a fade step for it. This measures the panel's own work
// per frame (layout, outlines, the canvas calls) against a recording canvas; the pixels
// themselves are timed in the Windows build by bench/wine/panel_timing. The counter
// "frames_per_fade_step" is how many frames fit in one 10 ms step: its inverse is the
// frame's share of the step.
#include <benchmark/benchmark.h>

#include "actions/panel/panel_painter.h"
#include "os/sim/sim_canvas.h"

namespace {

using namespace px::actions::panel;

void BM_PaintPanelFrame(benchmark::State& state) {
  const PanelLayout layout = LayoutAt({0, 0}, PanelSide(static_cast<int>(state.range(0))));
  px::os::PixelImage pictures[kSegments];
  SegmentPictures shown;
  for (int i = 0; i < kSegments; ++i) shown.segment[i] = &pictures[i];
  int hovered = 0;
  for (auto _ : state) {
    px::sim::RecordingCanvas canvas;
    PaintPanel(canvas, layout, hovered, shown);
    hovered = (hovered + 1) % kSegments;
    benchmark::DoNotOptimize(canvas.calls.data());
  }
  constexpr double kFadeStepSeconds = 0.010;
  state.counters["frames_per_fade_step"] =
      benchmark::Counter(state.iterations() * kFadeStepSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaintPanelFrame)->Arg(1920)->Arg(3840)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
