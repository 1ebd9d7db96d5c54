// Device list figures on the simulated platform: a full enumeration of 1, 8 and 32
// virtual devices (simulated and real time), the path lookup with 32 devices listed,
// and the raw-input thread's share of a removal during a long EEPROM read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "devices/container_map.h"
#include "devices/device_list.h"
#include "devices/enumeration.h"
#include "devices/families/loyal/loyal_report_frames.h"
#include "devices/probes/probe_chain.h"
#include "devices/record_text.h"
#include "devices/workers.h"
#include "input/reports/report_frames.h"
#include "input/reports/vendor_report.h"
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
  // The probes run in parallel, so the list order varies: find the last device's place.
  int expected = -1;
  if (state.range(0) != 2) {
    for (int i = 0; i < 32; ++i) {
      if (px::devices::TextOf(px::devices::PhysicalAt(i).path) == px::devices::LowerCase(Path(32, 1))) expected = i;
    }
  }
  for (auto _ : state) {
    std::lock_guard<std::mutex> hold(px::devices::ListLock());
    const int found = px::devices::FindByPathLocked(path);
    if (found != expected) state.SkipWithError("wrong record");
    benchmark::DoNotOptimize(found);
  }
  px::devices::ClearDevices();
}
BENCHMARK(BM_PathLookup)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

// What the raw-input thread spends on one removal notification and one vendor report
// while another thread reads 16 KB of a PAR2801 device's EEPROM over and over (it holds
// the device-operation lock for each whole read). p50 and p99 of the real time per
// pair, and the most simulated time the raw-input thread's clock moved.
void BM_RemovalDuringEepromRead(benchmark::State& state) {
  namespace sim = px::sim;
  sim::HidBus().Reset();
  sim::Par2801Identity eeprom_device;
  eeprom_device.family_bits = 0x40;  // family 12: EEPROM operations
  sim::HidBus().Attach(std::make_shared<sim::VirtualPar2801>(Path(1, 1), Container(1), eeprom_device));
  sim::HidBus().Attach(std::make_shared<sim::VirtualLoyal>(Path(2, 1), Container(2)));
  px::devices::RunFullEnumeration();
  uint32_t par2801 = 0;
  for (int i = 0; i < px::devices::PhysicalCount(); ++i) {
    if (px::devices::PhysicalAt(i).type == PX_FAMILY_PAR2801_C) par2801 = px::devices::PhysicalAt(i).unique_id;
  }
  if (par2801 == 0) state.SkipWithError("the EEPROM device was not listed");
  // The reader is a device worker, on a time line of its own, as the library's are.
  std::atomic<bool> stop{false};
  px::devices::StartWorker([&] {
    std::vector<uint8_t> bytes(16 * 1024);
    while (!stop.load()) PX_ReadEEPROM(par2801, 0, bytes.data(), static_cast<uint32_t>(bytes.size()));
  });
  uint8_t report[9] = {px::input::reports::kLoyalReportId, px::input::reports::kLoyalButtons, 0x02};
  px::input::reports::SealLoyal(report, sizeof(report));
  const std::u16string loyal = Path(2, 1);
  const std::u16string leaving = Path(3, 1);
  px::os::Clock& clock = *px::os::Current().clock;
  std::vector<double> samples;
  uint64_t simulated_most = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sim::HidBus().Attach(std::make_shared<sim::VirtualMouse>(leaving, Container(3)));
    px::devices::RunProbeChain(px::devices::LowerCase(leaving));
    sim::HidBus().Detach(leaving);
    state.ResumeTiming();
    const uint64_t simulated_start = clock.NowMs();
    const auto start = std::chrono::steady_clock::now();
    px::devices::OnInterfaceRemoved(leaving.c_str(), leaving.size());
    px::input::reports::HandleVendorReport(loyal.c_str(), report, sizeof(report));
    samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    simulated_most = std::max(simulated_most, clock.NowMs() - simulated_start);
  }
  stop.store(true);
  px::devices::WaitForWorkers(60000);
  std::sort(samples.begin(), samples.end());
  if (!samples.empty()) {
    state.counters["p50_us"] = samples[samples.size() / 2];
    state.counters["p99_us"] = samples[samples.size() * 99 / 100];
  }
  state.counters["simulated_most_ms"] = static_cast<double>(simulated_most);
  px::devices::ClearDevices();
}
BENCHMARK(BM_RemovalDuringEepromRead)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
