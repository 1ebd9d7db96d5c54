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

namespace {

constexpr uint32_t kFramePauseMs = 1;

struct LoaderCase {
  uint32_t image_length;
  uint32_t page_bytes;
  uint32_t frames_per_page;
  uint32_t commit_wait_ms;  // the commit's reply delay (PAR2403 takes it as a time-out: no wait)
  uint32_t fixed_waits_ms;  // entry, start, before and after the final frame
};

// PAR2801: entry reply delay 8, 150 after entry, 600 after start, 100 and 500 around
// the final frame. AIT, PAR2403 and the paired mouse: 150 after entry, 100 and 500
// around the final frame; the paired mouse's commits wait only for its echo.
constexpr LoaderCase kPar2801 = {65535, 1792, 112, 40, 8 + 150 + 600 + 100 + 500};
constexpr LoaderCase kAit = {131072, 256, 64, 40, 150 + 100 + 500};
constexpr LoaderCase kPar2403 = {131072, 2048, 64, 0, 150 + 100 + 500};
constexpr LoaderCase kPairedMouse = {131072, 1024, 64, 0, 150 + 100 + 500};

uint64_t FloorMs(const LoaderCase& loader) {
  const uint64_t pages = (loader.image_length + loader.page_bytes - 1) / loader.page_bytes;
  return pages * loader.frames_per_page * kFramePauseMs + pages * loader.commit_wait_ms + loader.fixed_waits_ms;
}

// An image of `length` bytes whose identification block fits the device.
std::vector<uint8_t> Image(uint32_t length, uint8_t model, uint8_t sensor, uint8_t controller) {
  std::vector<uint8_t> image(length);
  for (uint32_t i = 0; i < length; ++i) image[i] = static_cast<uint8_t>(0x40 + i % 0x40);
  const uint8_t block[14] = {0x0C, 0x12, 0x03, 0x05, model, 90, sensor, 0, 0, 0, 0, 0, controller, 1};
  std::copy(block, block + 14, image.begin() + 64);
  return image;
}

// Upgrades the device's physical record, or with `slot` the mouse paired in that slot.
void RunUpgrades(benchmark::State& state, std::shared_ptr<px::sim::VirtualDevice> device, const LoaderCase& loader,
                 uint8_t controller, uint32_t slot = 0) {
  px::sim::HidBus().Reset();
  px::sim::HidBus().Attach(std::move(device));
  px::devices::RunFullEnumeration();
  const uint32_t physical = px::devices::PhysicalAt(0).unique_id;
  const PX_ITEM_DEF record = slot == 0 ? px::devices::PhysicalAt(0) : px::devices::LogicalByUniqueId(physical + slot);
  const std::vector<uint8_t> image = Image(loader.image_length, record.model_id, record.sensor_index, controller);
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
  const uint64_t floor = FloorMs(loader);
  state.counters["simulated_ms"] = static_cast<double>(simulated);
  state.counters["floor_ms"] = static_cast<double>(floor);
  state.counters["ratio_to_floor"] = static_cast<double>(simulated) / static_cast<double>(floor);
  px::devices::ClearDevices();
}

constexpr char16_t kPath[] = u"\\\\?\\hid#vid_093a&pid_2510#1#{x}";

void BM_UpgradePar2801(benchmark::State& state) {
  RunUpgrades(state, std::make_shared<px::sim::VirtualPar2801>(kPath, u"{c1}"), kPar2801, PX_FAMILY_PAR2801);
}
BENCHMARK(BM_UpgradePar2801)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpgradeAit(benchmark::State& state) {
  RunUpgrades(state, std::make_shared<px::sim::VirtualAit>(kPath, u"{c1}"), kAit, PX_FAMILY_AIT);
}
BENCHMARK(BM_UpgradeAit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpgradePar2403(benchmark::State& state) {
  RunUpgrades(state, std::make_shared<px::sim::VirtualPar2403>(kPath, u"{c1}"), kPar2403, PX_FAMILY_PAR2403_RX);
}
BENCHMARK(BM_UpgradePar2403)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpgradePairedMouse(benchmark::State& state) {
  px::sim::Par2403Identity receiver;
  receiver.slots[1].paired = true;
  receiver.slots[1].linked = true;
  RunUpgrades(state, std::make_shared<px::sim::VirtualPar2403>(kPath, u"{c1}", receiver), kPairedMouse,
              PX_FAMILY_PAR2403_MOUSE, 1);
}
BENCHMARK(BM_UpgradePairedMouse)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
