// The capture editor on the simulated platform: opening to the first frame over a
// 3840 x 2160 virtual screen (the screen copy, the mosaic image, the back buffer and
// the first paint, through the editor's own thread), and a full repaint with 200
// annotations. The canvas records instead of rasterising, so these are the editor's
// own work; GDI+'s share is for a Windows run.
#include <benchmark/benchmark.h>

#include "os/sim/sim_canvas.h"
#include "os/sim/sim_platform.h"
#include "tools/editor/capture_editor.h"
#include "tools/editor/editor_painter.h"

namespace {

using namespace px;
using namespace px::ScreenCapturer;

void BM_EditorOpenToFirstFrame(benchmark::State& state) {
  sim::SimPlatform& sim = sim::Sim();
  sim.Reset();
  sim.desktop.AddMonitor({0, 0, {3840, 2160, 0}, 100, 0});
  os::PixelImage screen{3840, 2160, std::vector<uint32_t>(3840u * 2160u)};
  for (size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u);
  sim.windows.SetScreen(screen, {0, 0});
  CaptureEditor editor{os::Current(), os::Threads()};
  editor.Start();
  for (auto _ : state) {
    editor.Request(kOpenEditor);
    sim.windows.Settle();
    state.PauseTiming();
    editor.Request(kCloseEditor);
    sim.windows.Settle();
    state.ResumeTiming();
  }
  editor.Stop();
}
// The work runs on the editor's thread: the process's CPU time counts it, where wall time
// carries the shared machine's load.
BENCHMARK(BM_EditorOpenToFirstFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_EditorRepaint200Annotations(benchmark::State& state) {
  EditorModel model;
  sim::RecordingCanvas measurer;
  model.Open(3840, 2160, 136, &measurer);
  model.Press(100, 100);
  model.Drag(3700, 2000);
  model.Release();
  const int tools[] = {kRectTool, kEllipseTool, kPenTool, kArrowTool, kHighlighterTool, kMosaicTool};
  for (int i = 0; i < 200; ++i) {
    model.SetTool(tools[i % 6]);
    const int x = 200 + (i * 97) % 3000, y = 200 + (i * 61) % 1600;
    model.Press(x, y);
    for (int step = 1; step <= 20; ++step) model.Drag(x + step * 10, y + step * 5);
    model.Release();
  }
  const os::PixelImage mosaic{3840, 2160, {}};
  for (auto _ : state) {
    sim::RecordingCanvas canvas;
    PaintEditor(canvas, model, &mosaic, {0, 0, 3840, 2160});
    benchmark::DoNotOptimize(canvas.calls.data());
  }
}
BENCHMARK(BM_EditorRepaint200Annotations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
