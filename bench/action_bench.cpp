// The action path: PX_ExecuteAction of a click, keys, a wheel step and a shortcut down
// to the recorded input, with the heap allocations each call makes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "os/sim/sim_platform.h"
#include "pxlib.h"

namespace {
// The replaced global operator new bumps this counter; it is atomic because library threads may
// allocate too.
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  ++g_allocations;
  // A zero-size request asks malloc for 1 byte, so a unique non-null pointer comes back.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

// Both delete forms are replaced so every block from the malloc-based new goes back through free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

constexpr size_t kRecordCapacity = 1 << 16;

void BenchAction(benchmark::State& state, uint8_t code, std::initializer_list<uint8_t> press,
                 std::initializer_list<uint8_t> release) {
  // The lists are zero-padded to 256 bytes, the length passed to PX_ExecuteAction.
  uint8_t press_list[256] = {};
  uint8_t release_list[256] = {};
  std::copy(press.begin(), press.end(), press_list);
  std::copy(release.begin(), release.end(), release_list);
  auto& recorder = px::sim::Sim().input;
  recorder.Reset();
  recorder.Reserve(kRecordCapacity);
  long allocations = 0;
  for (auto _ : state) {
    // Only allocations between this load and the one after the two calls are counted.
    const long before = g_allocations.load();
    benchmark::DoNotOptimize(PX_ExecuteAction(code, press_list, 256, 1, nullptr));
    benchmark::DoNotOptimize(PX_ExecuteAction(code, release_list, 256, 0, nullptr));
    allocations += g_allocations.load() - before;
    // The recorder is reset after 65536 / 8 = 8192 calls, with timing paused so the reset stays
    // unmeasured.
    if (recorder.Calls() > static_cast<int>(kRecordCapacity / 8)) {
      state.PauseTiming();
      recorder.Reset();
      state.ResumeTiming();
    }
  }
  // Each iteration makes two calls, so 1000 iterations give 2000 calls as the divisor.
  const double calls = 2.0 * static_cast<double>(state.iterations());
  state.counters["allocs_per_call"] = static_cast<double>(allocations) / calls;
  // kIsRate reports the call count per second of measured time.
  state.counters["calls"] = benchmark::Counter(calls, benchmark::Counter::kIsRate);
}

void BM_Click(benchmark::State& state) { BenchAction(state, 1, {1, 1}, {0, 1}); }
void BM_KeyCombination(benchmark::State& state) { BenchAction(state, 2, {1, 17, 65}, {0, 65, 17}); }
void BM_WheelStep(benchmark::State& state) { BenchAction(state, 6, {1, 0, 2}, {}); }
void BM_Shortcut(benchmark::State& state) { BenchAction(state, 21, {0, 17, 16, 83}, {}); }

BENCHMARK(BM_Click);
BENCHMARK(BM_KeyCombination);
BENCHMARK(BM_WheelStep);
BENCHMARK(BM_Shortcut);

}  // namespace

BENCHMARK_MAIN();
