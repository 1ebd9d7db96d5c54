// The ring menu: the time from Show to the first frame handed to the window (the ring
// must open within 100 ms once the catalogue is built), the painting of one frame, and
// the catalogue of installed programs built from 300 programs (a hundred each through
// Start-menu shortcuts, registered paths and the application folder). Against the
// simulated platform: the window's own work, without the system's drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "os/sim/sim_platform.h"
#include "os/sim/sim_ring_ports.h"
#include "ring/app_catalogue.h"
#include "ring/ring_menu.h"
#include "ring/ring_painter.h"
#include "ring/ring_window.h"

namespace {

using px::os::Text;

Text Number(int i) {
  const std::string digits = std::to_string(i);
  return Text(digits.begin(), digits.end());
}

void FillMachine(px::sim::SimAppSources& sources, int programs) {
  sources.Reset();
  for (int i = 0; i < programs; ++i) {
    const Text path = u"C:\\Programs\\Tool " + Number(i) + u"\\tool" + Number(i) + u".exe";
    sources.AddFile(path);
    switch (i % 3) {
      case 0:
        sources.AddShortcut(px::sim::SimAppSources::kCommonPrograms, u"Tool " + Number(i) + u".lnk", path);
        break;
      case 1:
        sources.AddAppPath(u"tool" + Number(i) + u".exe", px::os::kRegistryText, px::sim::TextBytes(path));
        break;
      default:
        sources.AddApp({u"Tool " + Number(i), u"Vendor.Tool" + Number(i) + u"!App"});
        break;
    }
  }
}

void BM_CatalogueBuild(benchmark::State& state) {
  px::sim::SimAppSources& sources = px::sim::SimApps();
  FillMachine(sources, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    px::ring::AppCatalogue catalogue(sources);
    catalogue.Build();
    benchmark::DoNotOptimize(catalogue.Items().size());
  }
  sources.Reset();
}
BENCHMARK(BM_CatalogueBuild)->Arg(300)->Unit(benchmark::kMillisecond);

class NoEvents : public px::ring::RingEventSink {
 public:
  void OnRingEvent(int, const PX_MENU_BUTTON_DATA&, int) override {}
};

// Show on the caller's thread to the first frame the ring's thread hands to the window.
void BM_FirstShowToFirstFrame(benchmark::State& state) {
  px::sim::SimPlatform& sim = px::sim::Sim();
  sim.Reset();
  sim.desktop.AddMonitor({0, 0, {static_cast<uint32_t>(state.range(0)), 1080, 0}, 100, 0});
  sim.desktop.SetCursor({500, 500});
  NoEvents events;
  px::ring::RingMenu menu;
  for (auto _ : state) {
    state.PauseTiming();
    px::ring::RingWindow ring(px::os::Current(), px::os::Threads(), menu, events);
    ring.Start();
    const px::os::WindowId window = sim.windows.WindowOfRole(px::os::WindowRole::kRingMenu);
    state.ResumeTiming();
    ring.Show(1);
    while (sim.windows.State(window).frames.empty()) {
    }
    state.PauseTiming();
    ring.Stop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstShowToFirstFrame)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame: the ring picture and the monitor-sized frame, on recording canvases.
void BM_PaintRingFrame(benchmark::State& state) {
  px::ring::RingModel model;
  model.SelectVariant(1);
  const int size = static_cast<int>(state.range(0)) / 6;
  model.Show(0, size, {500, 500});
  px::ring::Slots slots{};
  px::os::PixelImage ring;
  ring.width = ring.height = size;
  for (auto _ : state) {
    px::sim::RecordingCanvas ring_canvas;
    px::ring::PaintRing(ring_canvas, size, false, 3, slots);
    px::sim::RecordingCanvas frame_canvas;
    px::ring::PaintFrame(frame_canvas, ring, model, slots);
    benchmark::DoNotOptimize(frame_canvas.calls.data());
  }
}
BENCHMARK(BM_PaintRingFrame)->Arg(1920)->Arg(3840)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
