// The input path: trigger dispatch with 10, 100 and 1000 triggers (the match at the
// end of the table), a raw mouse click from the packet to the injected records, a
// vendor report from its bytes to the injected records, and the hook procedures' own
// work. Each reports the 99th percentile of one event and
// the heap allocations per event.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "allocation_counter.h"
#include "core/host_events.h"
#include "devices/device_list.h"
#include "devices/enumeration.h"
#include "devices/families/report7/report7_report_frames.h"
#include "input/dispatch.h"
#include "input/hooks.h"
#include "input/input_state.h"
#include "input/raw_mouse.h"
#include "input/reports/report_frames.h"
#include "input/reports/vendor_report.h"
#include "input/trigger_table.h"
#include "os/sim/devices/virtual_devices.h"
#include "os/sim/sim_hid.h"
#include "os/sim/sim_platform.h"
#include "pxlib.h"

namespace {

// The simulated input recorder reserves this many records; the timer resets it once its calls pass
// an eighth of this, 8192.
constexpr size_t kRecordCapacity = 1 << 16;
constexpr uint16_t kModel = 7;
constexpr uint32_t kUsbVid = 0x093A;
constexpr uint32_t kUsbPid = 0x2510;

// A host callback that does nothing, so host events cost only the call.
void Host(HostEvent) {}

// `count` triggers for other models, the last one a left click on the middle button (and
// device button 1) of the model and USB identifiers given.
void FillTable(int count, uint16_t model = kModel, uint32_t usb_vid = kUsbVid, uint32_t usb_pid = kUsbPid) {
  // Cleared first so the table holds exactly count triggers.
  px::input::Triggers().Clear();
  for (int i = 0; i < count; ++i) {
    PX_TRIGGER_DEF trigger;
    std::memset(&trigger, 0, sizeof(trigger));
    const bool last = i == count - 1;
    // Only the last trigger carries the wanted model; the others get 1000 + i, so a match passes
    // every earlier entry. Example: count 10 gives models 1000 to 1008, then 7.
    trigger.model_id = last ? model : static_cast<uint16_t>(1000 + i);
    trigger.usb_vid = usb_vid;
    trigger.usb_pid = usb_pid;
    trigger.mouse_button = 4;
    trigger.hid_button = 1;
    trigger.function.type = 1;  // a click of the left button
    trigger.function.press[0] = 1;
    trigger.function.press[1] = 1;
    trigger.function.release[1] = 1;
    PX_SetTriggerEvent(trigger);
  }
}

// Times each iteration; reports the 99th percentile and allocations per event.
class EventTimer {
 public:
  explicit EventTimer(benchmark::State& state) : state_(state) {
    // Samples are reserved up front so push_back never allocates inside the timed region, where
    // the allocation counter would see it; past this capacity samples are dropped.
    samples_.reserve(1 << 22);
    auto& recorder = px::sim::Sim().input;
    recorder.Reset();
    recorder.Reserve(kRecordCapacity);
  }

  template <class Event>
  void Run(Event event) {
    for (auto _ : state_) {
      // Only allocations between these two reads are charged to the event.
      const long before = g_allocations.load();
      const auto start = std::chrono::steady_clock::now();
      event();
      const auto end = std::chrono::steady_clock::now();
      allocations_ += g_allocations.load() - before;
      if (samples_.size() < samples_.capacity()) samples_.push_back((end - start).count());
      // The reset runs with timing paused, so its cost stays out of the figures.
      if (px::sim::Sim().input.Calls() > static_cast<int>(kRecordCapacity / 8)) {
        state_.PauseTiming();
        px::sim::Sim().input.Reset();
        state_.ResumeTiming();
      }
    }
    Report();
  }

 private:
  void Report() {
    if (samples_.empty()) return;
    // Example: 1000 samples give index 990; nth_element puts the value of that rank there without
    // a full sort.
    const size_t index = samples_.size() * 99 / 100;
    std::nth_element(samples_.begin(), samples_.begin() + index, samples_.end());
    state_.counters["p99_ns"] = static_cast<double>(samples_[index]);
    // Divided by every iteration, including those whose time sample was dropped.
    state_.counters["allocs_per_event"] =
        static_cast<double>(allocations_) / static_cast<double>(state_.iterations());
  }

  benchmark::State& state_;
  std::vector<int64_t> samples_;
  long allocations_ = 0;
};

void BM_DispatchButton(benchmark::State& state) {
  FillTable(static_cast<int>(state.range(0)));
  px::core::SetHostCallback(Host);
  px::input::TriggerEvent event;
  event.model_id = kModel;
  event.usb_vid = kUsbVid;
  event.usb_pid = kUsbPid;
  // Button 1 is marked changed; hid_down alternates below, so calls press and release in turn.
  event.hid_changed = 1;
  bool down = true;
  EventTimer timer(state);
  timer.Run([&] {
    event.hid_down = down ? 1 : 0;
    down = !down;
    benchmark::DoNotOptimize(px::input::DispatchButtonEvent(event));
  });
}
BENCHMARK(BM_DispatchButton)->Arg(10)->Arg(100)->Arg(1000);

// Answers every path with the same zeroed record bearing the benchmark's model and USB
// identifiers, and never reports USB identifiers by path.
class OneMouse : public px::input::DeviceDirectory {
 public:
  bool FindByPath(const PX_CHAR*, PX_ITEM_DEF* record) override {
    *record = record_;
    return true;
  }
  bool AnyDevice() override { return true; }
  bool ReadUsbIds(const PX_CHAR*, uint32_t*, uint32_t*) override { return false; }

  OneMouse() {
    std::memset(&record_, 0, sizeof(record_));
    record_.model_id = kModel;
    record_.usb_vid = kUsbVid;
    record_.usb_pid = kUsbPid;
  }

 private:
  PX_ITEM_DEF record_;
};

void BM_RawMouseClick(benchmark::State& state) {
  FillTable(1000);
  px::core::SetHostCallback(Host);
  OneMouse devices;
  // Static, so the pointer stored in the packet stays valid for every call.
  static const PX_CHAR kPath[] = {'m', 'o', 'u', 's', 'e', 0};
  px::input::RawMousePacket packet;
  packet.device_path = kPath;
  bool down = true;
  EventTimer timer(state);
  timer.Run([&] {
    // Alternating down and up keeps the button state from sticking on one side.
    packet.button_flags = down ? px::input::kRawMiddleDown : px::input::kRawMiddleUp;
    down = !down;
    px::input::HandleRawMouse(packet, devices);
  });
}
BENCHMARK(BM_RawMouseClick);

// A report-7 button report from a listed device, pressed and released in turn: lookup,
// classification, dispatch, the action's injected click and host event 8.
void BM_VendorReport(benchmark::State& state) {
  const std::u16string path = u"\\\\?\\hid#vid_093a&pid_2510#7&1b3c&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
  px::sim::HidBus().Reset();
  px::sim::HidBus().Attach(std::make_shared<px::sim::VirtualReport7>(path, u"{c1}"));
  px::devices::RunFullEnumeration();
  // The only attached device; the table is filled with its identifiers so the last trigger matches
  // its reports.
  const PX_ITEM_DEF record = px::devices::PhysicalAt(0);
  FillTable(static_cast<int>(state.range(0)), record.model_id, record.usb_vid, record.usb_pid);
  px::core::SetHostCallback(Host);
  uint8_t press[px::input::reports::kReport7Size] = {px::input::reports::kReport7Id, 1};
  uint8_t release[px::input::reports::kReport7Size] = {px::input::reports::kReport7Id, 0};
  px::input::reports::SealXor(press, sizeof(press));
  px::input::reports::SealXor(release, sizeof(release));
  px::sim::Sim().input.Reset();
  // An untimed press and release first, to check the pair injects at least one record before
  // timing starts.
  px::input::reports::HandleVendorReport(path.c_str(), press, sizeof(press));
  px::input::reports::HandleVendorReport(path.c_str(), release, sizeof(release));
  if (px::sim::Sim().input.Calls() == 0) {
    state.SkipWithError("the report ran no action");
    return;
  }
  bool down = true;
  EventTimer timer(state);
  timer.Run([&] {
    px::input::reports::HandleVendorReport(path.c_str(), down ? press : release, sizeof(press));
    down = !down;
  });
}
BENCHMARK(BM_VendorReport)->Arg(10)->Arg(100)->Arg(1000);

void BM_MouseHookMove(benchmark::State& state) {
  px::core::SetHostCallback(Host);
  px::os::MouseHookMessage message;
  message.message = px::os::kMsgMouseMove;
  EventTimer timer(state);
  timer.Run([&] { benchmark::DoNotOptimize(px::input::MouseHookProcedure(message)); });
}
BENCHMARK(BM_MouseHookMove);

void BM_MouseHookReportedClick(benchmark::State& state) {
  px::core::SetHostCallback(Host);
  px::os::MouseHookMessage message;
  message.message = px::os::kMsgLeftDown;
  EventTimer timer(state);
  timer.Run([&] { benchmark::DoNotOptimize(px::input::MouseHookProcedure(message)); });
}
BENCHMARK(BM_MouseHookReportedClick);

void BM_MouseHookClaimedMiddle(benchmark::State& state) {
  FillTable(10);
  // Set so the hook runs as if raw input is active, and cleared afterwards so later benchmarks see
  // the default state.
  px::input::Input().raw_input_running = true;
  px::os::MouseHookMessage message;
  message.message = px::os::kMsgMiddleDown;
  EventTimer timer(state);
  timer.Run([&] { benchmark::DoNotOptimize(px::input::MouseHookProcedure(message)); });
  px::input::Input().raw_input_running = false;
}
BENCHMARK(BM_MouseHookClaimedMiddle);

void BM_KeyHook(benchmark::State& state) {
  px::core::SetHostCallback(Host);
  px::os::KeyHookMessage message;
  message.message = px::os::kMsgKeyDown;
  message.vk = 'A';
  EventTimer timer(state);
  timer.Run([&] {
    // XOR flips the key-up flag each call, so the hook sees a press, then a release.
    message.flags ^= px::os::kHookKeyUp;
    benchmark::DoNotOptimize(px::input::KeyHookProcedure(message));
  });
}
BENCHMARK(BM_KeyHook);

}  // namespace

BENCHMARK_MAIN();
