// One frame of the spotlight shade and of the magnifier lens, as their windows' threads
// make them: the shade with its hole moved by a step of the mouse (only the rows of the
// old and the new hole are painted again), and the lens from a copy of the screen around
// the cursor. The frame is handed to the window afterwards, which this does not time.
// Target: under 4 ms, so that a 120 Hz display keeps its pace.
#include <benchmark/benchmark.h>

#include <vector>

#include "tools/presentation/lens_picture.h"
#include "tools/presentation/spotlight_frame.h"
#include "tools/presentation/tool_geometry.h"

namespace {

using namespace px::tools::presentation;

constexpr double kFrameSeconds120Hz = 1.0 / 120;

void FrameShare(benchmark::State& state) {
  state.counters["share_of_120Hz_frame"] = benchmark::Counter(
      kFrameSeconds120Hz, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SpotlightFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int radius = StartRadius(SpotlightRange(height));
  SpotlightFrame frame;
  frame.Paint(width, height, {width / 2, height / 2}, radius);
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 64;  // the cursor moves 8 pixels a report, back and forth
    const int offset = (step < 32 ? step : 64 - step) * 8;
    frame.Paint(width, height, {width / 2 + offset, height / 2 + offset / 2}, radius);
    benchmark::DoNotOptimize(frame.picture().pixels.data());
  }
  FrameShare(state);
}
BENCHMARK(BM_SpotlightFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// The first frame of a show: every row.
void BM_SpotlightFirstFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int radius = StartRadius(SpotlightRange(height));
  for (auto _ : state) {
    SpotlightFrame frame;
    frame.Paint(width, height, {width / 2, height / 2}, radius);
    benchmark::DoNotOptimize(frame.picture().pixels.data());
  }
  FrameShare(state);
}
BENCHMARK(BM_SpotlightFirstFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

void BM_MagnifierFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int lens = LensSize(width);
  const int side = lens / 2;  // the copied square, at 100 %
  px::os::PixelImage copy{side, side, std::vector<uint32_t>(static_cast<size_t>(side) * side)};
  for (size_t i = 0; i < copy.pixels.size(); ++i) copy.pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u);
  px::os::PixelImage picture;
  for (auto _ : state) {
    PaintLens(picture, lens, copy);
    benchmark::DoNotOptimize(picture.pixels.data());
  }
  state.counters["lens"] = lens;
  FrameShare(state);
}
BENCHMARK(BM_MagnifierFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
