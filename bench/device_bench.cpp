// Device list figures on the simulated platform: a full enumeration of 1, 8 and 32
// virtual devices (simulated and real time), and the path lookup with 32 devices listed.
#include <benchmark/benchmark.h>

#include <mutex>
#include <string>

#include "devices/container_map.h"
#include "devices/device_list.h"
#include "devices/enumeration.h"
#include "devices/record_text.h"
#include "os/sim/devices/virtual_devices.h"
#include "os/sim/sim_hid.h"
#include "os/sim/sim_platform.h"

namespace {

std::u16string Number(int n) {
  std::u16string text;
  for (int value = n; text.empty() || value > 0; value /= 10) text.insert(text.begin(), u'0' + value % 10);
  return text;
}

std::u16string Path(int n, int collection) {
  return u"\\\\?\\hid#vid_093a&pid_25" + Number(n) + u"&col0" + Number(collection) + u"#7&" + Number(n) +
         u"b3c&0&000" + Number(collection) + u"#{4d1e55b2-f16f-11cf-88cb-001111000030}";
}

std::u16string Container(int n) { return u"{c0ffee00-0000-0000-0000-" + Number(100000 + n) + u"}"; }

// `count` `loyal` devices: the family with the longest handshake.
void AttachLoyal(int count) {
  px::sim::HidBus().Reset();
  for (int n = 1; n <= count; ++n) {
    px::sim::HidBus().Attach(std::make_shared<px::sim::VirtualLoyal>(Path(n, 1), Container(n)));
  }
}

void BM_FullEnumeration(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  AttachLoyal(count);
  auto& clock = px::sim::Sim().clock;
  uint64_t simulated = 0;
  for (auto _ : state) {
    clock.Reset();
    benchmark::DoNotOptimize(px::devices::RunFullEnumeration());
    simulated = clock.LatestMs();
  }
  if (px::devices::PhysicalCount() != count) state.SkipWithError("not every device was listed");
  state.counters["simulated_ms"] = static_cast<double>(simulated);
  px::devices::ClearDevices();
}
BENCHMARK(BM_FullEnumeration)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

// 32 AIT receivers listed by their first collection. Lookups: the second collection of
// the last device (found by its instance), an interface known only by its container,
// and an unknown path (every step runs and finds nothing).
void BM_PathLookup(benchmark::State& state) {
  px::sim::HidBus().Reset();
  px::devices::ClearContainers();
  for (int n = 1; n <= 32; ++n) px::sim::HidBus().Attach(std::make_shared<px::sim::VirtualAit>(Path(n, 1), Container(n)));
  px::devices::RunFullEnumeration();
  if (px::devices::PhysicalCount() != 32) state.SkipWithError("not every device was listed");
  const std::u16string other_interface = u"\\\\?\\hid#vid_093a&pid_2532&mi_01#8&fe&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
  px::devices::StoreContainerFromArrival(other_interface, Container(32));
  const std::u16string paths[] = {
      px::devices::LowerCase(Path(32, 2)),
      other_interface,
      u"\\\\?\\hid#vid_1234&pid_5678#9&ab&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}",
  };
  const std::u16string& path = paths[state.range(0)];
  const int expected = state.range(0) == 2 ? -1 : 31;
  for (auto _ : state) {
    std::lock_guard<std::mutex> hold(px::devices::ListLock());
    const int found = px::devices::FindByPathLocked(path);
    if (found != expected) state.SkipWithError("wrong record");
    benchmark::DoNotOptimize(found);
  }
  px::devices::ClearDevices();
}
BENCHMARK(BM_PathLookup)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
