// The settings files: LoadFunctionPackage of the shipped catalogue and of a catalogue of
// 2,000 entries, and a save of 500 assignments, with the peak heap each one needs.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "config/button_settings.h"
#include "config/program_config.h"
#include "input/trigger_table.h"
#include "os/sim/sim_platform.h"

namespace {
// Running total of the usable bytes held through the replaced operator new, and the highest total
// reached; both are atomic because any thread may allocate while a load or save runs.
std::atomic<long> g_heap{0};
std::atomic<long> g_peak{0};

// Adds a signed amount (negative on free) and raises the peak to the new total; a failed
// compare_exchange_weak reloads peak, so the loop ends once the stored peak is at least now.
// Example: heap 1000, peak 1200, a 300-byte block gives now 1300 and the peak becomes 1300.
void Count(long bytes) {
  const long now = g_heap.fetch_add(bytes) + bytes;
  long peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}
}  // namespace

// Counts malloc_usable_size rather than the requested size, so the delete below subtracts exactly
// what was added; a zero-byte request asks for one byte so malloc returns a real block.
void* operator new(std::size_t size) {
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  Count(static_cast<long>(malloc_usable_size(memory)));
  return memory;
}

// Null is skipped because malloc_usable_size needs a real block.
void operator delete(void* memory) noexcept {
  if (memory != nullptr) Count(-static_cast<long>(malloc_usable_size(memory)));
  std::free(memory);
}
// The sized form forwards here so both kinds of delete keep the counter balanced.
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }

namespace {

namespace fs = std::filesystem;
using namespace px::config;

// The benchmark's files, removed when the program ends.
struct BenchFolder {
  // The process id in the folder name keeps runs at the same time from sharing files.
  const fs::path root = fs::temp_directory_path() / ("pxconfig-bench-" + std::to_string(getpid()));
  ~BenchFolder() {
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing while the program exits.
    fs::remove_all(root, error);
  }
};
BenchFolder bench_folder;

// Creates the subfolder and any parents on each call; an existing folder is left as it is.
fs::path Folder(const char* name) {
  const fs::path folder = bench_folder.root / name;
  fs::create_directories(folder);
  return folder;
}

// The peak heap above the level at the start of the measured call.
class PeakMeter {
 public:
  // Resets the global peak to the current heap, so Peak gives only growth since construction.
  // Example: heap 5000 at start, highest 7048, Peak is 2048. Two meters alive at once would share
  // the one peak.
  PeakMeter() : base_(g_heap.load()) { g_peak.store(base_); }
  long Peak() const { return g_peak.load() - base_; }

 private:
  long base_;
};

void BenchLoad(benchmark::State& state, const fs::path& program) {
  ProgramConfig config({program, nullptr}, Folder("settings"));
  LoadFunctionPackage(config);  // pictures are decoded once per run, as in the program
  long peak = 0;
  for (auto _ : state) {
    PeakMeter meter;
    LoadFunctionPackage(config);
    peak = std::max(peak, meter.Peak());
  }
  // The item count comes from the last load in the loop.
  state.counters["items"] = static_cast<double>(config.catalogue.AllFunctionList.size());
  state.counters["peak_heap_KiB"] = static_cast<double>(peak) / 1024;
}

void BM_LoadShippedCatalogue(benchmark::State& state) {
  const fs::path program = Folder("shipped");
  fs::copy_file(fs::path(PX_PACKAGES_DIR) / "function.pkg", program / "function.pkg",
                fs::copy_options::overwrite_existing);
  BenchLoad(state, program);
}

// 2,000 entries: 100 folders of 19 functions each, with names in four languages.
void BM_LoadLargeCatalogue(benchmark::State& state) {
  const fs::path sources = Folder("large-sources");
  std::string json = "[";
  // Each folder adds 20 entries (its folder entry, 18 functions and a level_return), 2,000 in all.
  for (int folder = 0; folder < 100; ++folder) {
    json += "{\"folder\":1,\"function_name\":{\"1033\":\"Folder " + std::to_string(folder) + "\"}},";
    for (int i = 0; i < 18; ++i) {
      const std::string n = std::to_string(folder * 18 + i);
      json += "{\"image_file\":\"icon.png\",\"function_name\":{\"1033\":\"Function " + n + "\",\"1028\":\"F" + n +
              "\",\"1041\":\"J" + n + "\",\"2052\":\"C" + n + "\"},\"function_define\":{\"type\":\"2\",\"press\":"
              "[\"0x01\",\"0x11\",\"0x43\"],\"release\":[\"0x00\",\"0x43\",\"0x11\"]}},";
    }
    json += "{\"level_return\":1},";
  }
  // Turns the trailing comma into the closing bracket; the loop always writes at least one entry.
  json.back() = ']';
  std::ofstream(sources / "function.json") << json;
  std::ofstream(sources / "icon.png") << "\x89PNG\r\n\x1a\n";
  const fs::path program = Folder("large");
  // The tool's paths are wrapped in single quotes for the shell.
  const std::string command = std::string("'") + PX_PXPACK_PATH + "' '" + (program / "function.pkg").string() +
                              "' function_orlo/ '" + sources.string() + "'";
  if (std::system(command.c_str()) != 0) {
    state.SkipWithError("pxpack failed");
    return;
  }
  BenchLoad(state, program);
}

void BM_SaveAssignments(benchmark::State& state) {
  const fs::path settings = Folder("save");
  auto mutex = px::sim::Sim().sync.CreateNamedMutex(u"Local\\bumutex_KTVLIB");
  ButtonSettings buttons(settings, mutex.get());
  // Model i / 16 and button bit i % 16 give each record its own trigger: i = 37 is model 2, bit
  // 32, key 0x41 + 11.
  for (int i = 0; i < state.range(0); ++i) {
    BUTTON_SETTING_DEF record{};
    CopyToField(u"Function " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)), record.name);
    record.trigger.model_id = static_cast<uint16_t>(i / 16);
    record.trigger.hid_button = 1u << (i % 16);
    record.trigger.function.type = 21;
    record.trigger.function.press[1] = 0x11;
    record.trigger.function.press[2] = static_cast<uint8_t>(0x41 + i % 26);
    buttons.ApplyAssignment(record);
  }
  long peak = 0;
  for (auto _ : state) {
    PeakMeter meter;
    if (!buttons.Save(1033, nullptr)) state.SkipWithError("save failed");
    peak = std::max(peak, meter.Peak());
  }
  state.counters["records"] = static_cast<double>(buttons.Table().size());
  state.counters["peak_heap_KiB"] = static_cast<double>(peak) / 1024;
  // Empties the process-wide trigger table so later benchmarks start from nothing.
  px::input::Triggers().Clear();
}

BENCHMARK(BM_LoadShippedCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLargeCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAssignments)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
