// Firmware upgrades on the simulated clock: the largest image each loader takes,
// written into a virtual device. The protocol's own waits set a floor (a 1 ms pause per
// frame, a 40 ms reply delay per page commit, the fixed waits of the sequence); the
// counters give the simulated duration, the floor and their ratio. Real time per
// iteration is the CPU cost of the whole upgrade.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "devices/device_list.h"
#include "devices/enumeration.h"
#include "os/sim/devices/virtual_devices.h"
#include "os/sim/sim_hid.h"
#include "os/sim/sim_platform.h"
#include "upgrade_floor.h"

namespace {

using px::bench::LoaderCase;

// Upgrades the device's physical record, or with `slot` the mouse paired in that slot.
void RunUpgrades(benchmark::State& state, std::shared_ptr<px::sim::VirtualDevice> device, const LoaderCase& loader,
                 uint8_t controller, uint32_t slot = 0) {
  px::sim::HidBus().Reset();
  px::sim::HidBus().Attach(std::move(device));
  px::devices::RunFullEnumeration();
  const uint32_t physical = px::devices::PhysicalAt(0).unique_id;
  const PX_ITEM_DEF record = slot == 0 ? px::devices::PhysicalAt(0) : px::devices::LogicalByUniqueId(physical + slot);
  const std::vector<uint8_t> image =
      px::bench::ImageFor(loader.image_length, record.model_id, record.sensor_index, controller);
  auto& clock = px::sim::Sim().clock;
  uint64_t simulated = 0;
  for (auto _ : state) {
    const uint64_t start = clock.NowMs();
    if (record.operations.upgrade_data(record.unique_id, image.data(), loader.image_length, 0, 0) != 1) {
      state.SkipWithError("the upgrade failed");
      break;
    }
    simulated = clock.NowMs() - start;
  }
  const uint64_t floor = loader.FloorMs();
  state.counters["simulated_ms"] = static_cast<double>(simulated);
  state.counters["floor_ms"] = static_cast<double>(floor);
  state.counters["ratio_to_floor"] = static_cast<double>(simulated) / static_cast<double>(floor);
  px::devices::ClearDevices();
}

constexpr char16_t kPath[] = u"\\\\?\\hid#vid_093a&pid_2510#1#{x}";

void BM_UpgradePar2801(benchmark::State& state) {
  RunUpgrades(state, std::make_shared<px::sim::VirtualPar2801>(kPath, u"{c1}"), px::bench::Par2801Case(),
              PX_FAMILY_PAR2801);
}
BENCHMARK(BM_UpgradePar2801)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpgradeAit(benchmark::State& state) {
  RunUpgrades(state, std::make_shared<px::sim::VirtualAit>(kPath, u"{c1}"), px::bench::AitCase(), PX_FAMILY_AIT);
}
BENCHMARK(BM_UpgradeAit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpgradePar2403(benchmark::State& state) {
  RunUpgrades(state, std::make_shared<px::sim::VirtualPar2403>(kPath, u"{c1}"), px::bench::Par2403Case(),
              PX_FAMILY_PAR2403_RX);
}
BENCHMARK(BM_UpgradePar2403)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpgradePairedMouse(benchmark::State& state) {
  px::sim::Par2403Identity receiver;
  receiver.slots[1].paired = true;
  receiver.slots[1].linked = true;
  RunUpgrades(state, std::make_shared<px::sim::VirtualPar2403>(kPath, u"{c1}", receiver), px::bench::PairedMouseCase(),
              PX_FAMILY_PAR2403_MOUSE, 1);
}
BENCHMARK(BM_UpgradePairedMouse)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
