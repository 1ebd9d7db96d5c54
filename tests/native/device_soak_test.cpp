// A soak: button reports from several virtual devices through the raw-input window while
// devices arrive and leave, triggers are set and removed and EEPROM reads go on. Every
// report is accounted for, and the process must not grow once warmed up.
// PX_SOAK_ROUNDS sets the rounds (the test command runs a short soak; a long one is
// asked for with a large number).
#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/host_events.h"
#include "vendor_report_fixture.h"

namespace px::test {
namespace {

constexpr int kShortRounds = 200;

int Rounds() {
  const char* configured = std::getenv("PX_SOAK_ROUNDS");
  const int rounds = configured != nullptr ? std::atoi(configured) : 0;
  return rounds > 0 ? rounds : kShortRounds;
}

sim::Par2403Identity ReceiverWithMouseInSlot1() {
  sim::Par2403Identity receiver;
  receiver.slots[1].paired = true;
  receiver.slots[1].linked = true;
  receiver.slots[1].bytes = {1, 0, 0x21};
  return receiver;
}

// Resident size of the process in KB (Linux), 0 when it cannot be read.
long ResidentKb() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  long size = 0;
  long resident = 0;
  const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
  std::fclose(statm);
  return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Sanitizers keep freed memory aside and add shadow memory, so resident size says
// nothing about leaks under them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kResidentSizeMeaningful = false;
#else
constexpr bool kResidentSizeMeaningful = true;
#endif

// What the process may grow by between the end of the warm-up and the end of the soak:
// room for the allocator's own moods, far below what keeping anything per round costs
// over a long run (a few hundred bytes a round are tens of MB at 200 000 rounds).
constexpr long kAllowedGrowthKb = 16 * 1024;

// Vendor-report events the host was told of, by the sender's family; nothing else is
// kept, so that the soak's resident size shows the library's, not a recording's.
constexpr int kFamilies = 256;
std::atomic<long> g_vendor_reports[kFamilies];
void CountingHost(HostEvent event) {
  if (event.kind != PX_EVENT_VENDOR_REPORT) return;
  const auto* report = reinterpret_cast<const PX_VENDOR_REPORT*>(event.data);
  g_vendor_reports[report->device.type % kFamilies].fetch_add(1);
}

long VendorReportsFrom(int family) { return g_vendor_reports[family].load(); }

long AllVendorReports() {
  long all = 0;
  for (const auto& count : g_vendor_reports) all += count.load();
  return all;
}

// Real time per handled report in whole microseconds, kept as counts so that the soak's
// own memory does not grow with its length; the last bucket takes everything longer.
class LatencyHistogram {
 public:
  void Add(std::chrono::steady_clock::duration taken) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(taken).count();
    ++counts_[static_cast<size_t>(std::min<long long>(us, kBuckets - 1))];
    ++total_;
  }
  // The smallest time that `share` of the samples did not exceed (µs).
  long Percentile(double share) const {
    const auto wanted = static_cast<long>(share * static_cast<double>(total_));
    long seen = 0;
    for (size_t us = 0; us < counts_.size(); ++us) {
      seen += counts_[us];
      if (seen > wanted) return static_cast<long>(us);
    }
    return kBuckets - 1;
  }
  long Total() const { return total_; }

 private:
  static constexpr long kBuckets = 100000;  // 100 ms
  std::vector<long> counts_ = std::vector<long>(kBuckets);
  long total_ = 0;
};

class DeviceSoakTest : public VendorReportTest {};

// The rounds of presses run while devices arrive and leave, a trigger is set and
// removed, a short EEPROM read goes to the receiver every round, and another thread
// reads 16 KB of a PAR2801 device's EEPROM over and over (it holds the device-operation
// lock for each whole read, so removals fall inside those reads).
TEST_F(DeviceSoakTest, EveryReportIsAccountedForAndMemoryStaysFlat) {
  auto loyal = Attach<sim::VirtualLoyal>(HidPath(1), u"{c1}");
  auto ait = Attach<sim::VirtualAit>(HidPath(2), u"{c2}");
  auto receiver = Attach<sim::VirtualPar2403>(HidPath(3), u"{c3}", ReceiverWithMouseInSlot1());
  auto eeprom_device = Attach<sim::VirtualPar2801>(HidPath(4), u"{c4}");  // family 12: EEPROM operations
  StartWindow();
  // Each pressed button's report and what its trigger and the host account for.
  const struct {
    const char* name;
    int family;
    uint32_t button;
    uint16_t model_id;  // 0: the record's
    char key;
    bool raises_report;  // the host is told of each report
    std::function<bool(bool down)> send;
  } pressed[] = {
      {"loyal", PX_FAMILY_LOYAL, 0x0002, 0, 'A', true, [&](bool down) { return loyal->SetButton(2, down); }},
      {"AIT", PX_FAMILY_AIT, 0x8000, 0, 'B', true, [&](bool down) { return ait->SetButton(16, down); }},
      {"PAR2403 paired mouse", PX_FAMILY_PAR2403_RX, 0x0008, 0x21, 'C', false,
       [&](bool down) { return receiver->SetButton(4, down); }},
  };
  for (const auto& p : pressed) {
    ASSERT_NE(RecordOf(p.family).unique_id, 0u) << p.name;
    PX_SetTriggerEvent(KeyTrigger(RecordOf(p.family), p.button, static_cast<uint8_t>(p.key), p.model_id));
  }
  const uint32_t receiver_id = RecordOf(PX_FAMILY_PAR2403_RX).unique_id;
  const uint32_t eeprom_id = RecordOf(PX_FAMILY_PAR2801_C).unique_id;
  ASSERT_NE(eeprom_id, 0u);
  WaitForWorkers();
  sim.input.TakeRecords();
  core::SetHostCallback(CountingHost);
  for (auto& count : g_vendor_reports) count.store(0);

  // The churn keeps pace with the presses: one change of devices and triggers per round
  // of presses, so that the window's queue holds reports, not a flood of arrivals.
  std::atomic<bool> done{false};
  std::atomic<int> churn_rounds{0};
  std::atomic<int> press_rounds{0};
  std::atomic<int> failed_reads{0};
  std::atomic<int> unsent_reads{0};  // short reads that sent the device nothing
  std::atomic<long> long_reads{0};
  std::thread churn([&] {
    PX_TRIGGER_DEF other = KeyTrigger(RecordOf(PX_FAMILY_AIT), 0x0100, 'Z', 0x7E);  // a model nobody has
    uint8_t eeprom[40];
    for (int n = 0; !done.load(); ++n) {
      while (!done.load() && churn_rounds.load() > press_rounds.load()) std::this_thread::yield();
      const std::u16string path = HidPath(10 + n % 4);
      Attach<sim::VirtualMouse>(path, u"");  // arrives through the window
      PX_SetTriggerEvent(other);
      // Below address 100 a read always goes to the device.
      if (PX_ReadEEPROM(receiver_id, 0, eeprom, sizeof(eeprom)) != 1) failed_reads.fetch_add(1);
      if (receiver->TakeCommands().empty()) unsent_reads.fetch_add(1);
      PX_RemoveModelTriggerEvent(other);
      sim::HidBus().Detach(path);  // leaves through the window
      churn_rounds.fetch_add(1);
    }
  });
  std::thread reader([&] {
    std::vector<uint8_t> bytes(16 * 1024);
    while (!done.load()) {
      if (PX_ReadEEPROM(eeprom_id, 0, bytes.data(), static_cast<uint32_t>(bytes.size())) != 1) failed_reads.fetch_add(1);
      eeprom_device->TakeCommands();
      long_reads.fetch_add(1);
    }
  });

  const int rounds = Rounds();
  const int warm_up = rounds / 10;
  const long resident_at_start = ResidentKb();
  long resident_after_warm_up = resident_at_start;
  LatencyHistogram handling;
  int presses[3] = {};
  int downs[3] = {};
  int ups[3] = {};
  long other_records = 0;
  const auto soak_start = std::chrono::steady_clock::now();
  // A report the window did not handle ends the rounds (the threads must still be
  // joined).
  bool all_handled = true;
  // The presses keep pace with the churn as well, and start once the long reads go on:
  // every round meets a change of devices and a read, however the threads are scheduled.
  while (long_reads.load() == 0) std::this_thread::yield();
  for (int round = 0; round < rounds && all_handled; ++round) {
    while (churn_rounds.load() < round) std::this_thread::yield();
    if (round == warm_up) resident_after_warm_up = ResidentKb();
    for (int i = 0; i < 3; ++i) {
      for (const bool down : {true, false}) {
        const auto sent = std::chrono::steady_clock::now();
        all_handled = all_handled && pressed[i].send(down);
        handling.Add(std::chrono::steady_clock::now() - sent);
      }
      if (!all_handled) {
        ADD_FAILURE() << pressed[i].name << " round " << round << ": a report was not handled";
        break;
      }
      ++presses[i];
    }
    // The triggers run on the window's thread before the sends return: their keys are
    // all there.
    for (const os::InputRecord& record : sim.input.TakeRecords()) {
      bool counted = false;
      for (int i = 0; i < 3; ++i) {
        if (record.kind != os::InputKind::kKeyboard || record.vk != static_cast<uint16_t>(pressed[i].key)) continue;
        ++((record.flags & os::kKeyUp) ? ups[i] : downs[i]);
        counted = true;
      }
      if (!counted) ++other_records;
    }
    press_rounds.fetch_add(1);
  }
  done.store(true);
  churn.join();
  reader.join();
  // The churn's last removal may still wait in the window's queue, and a removal the
  // window handled is done by a device worker: the count is read after both.
  sim.raw_input.Settle();
  WaitForWorkers();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - soak_start).count();
  const long resident_at_end = ResidentKb();
  std::printf(
      "soak: %d rounds, %ld reports, %.1f s; %ld vendor-report events, %d device changes, %ld 16 KB EEPROM reads; "
      "handling p50 %ld us, p99 %ld us; resident %ld KB at the start, %ld KB after %d rounds of warm-up, %ld KB at "
      "the end\n",
      rounds, handling.Total(), seconds, AllVendorReports(), churn_rounds.load(), long_reads.load(),
      handling.Percentile(0.50), handling.Percentile(0.99), resident_at_start, resident_after_warm_up, warm_up,
      resident_at_end);

  // Every report was handled (the sends return once the window handled it); every
  // press ran its trigger (one key down and one up) and nothing else was injected; the
  // host heard of every report of the families that pass theirs on, and of no other.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(downs[i], presses[i]) << pressed[i].name;
    EXPECT_EQ(ups[i], presses[i]) << pressed[i].name;
    EXPECT_EQ(VendorReportsFrom(pressed[i].family), pressed[i].raises_report ? 2L * presses[i] : 0L)
        << pressed[i].name;
  }
  EXPECT_EQ(other_records, 0);
  EXPECT_EQ(AllVendorReports(), 2L * (presses[0] + presses[1]));
  EXPECT_GT(churn_rounds.load(), 0);
  EXPECT_GT(long_reads.load(), 0);
  EXPECT_EQ(failed_reads.load(), 0);
  EXPECT_EQ(unsent_reads.load(), 0);
  EXPECT_EQ(PX_GetDeviceCount(), 4);  // the churned mice have all left
  if (kResidentSizeMeaningful) {
    EXPECT_LE(resident_at_end - resident_after_warm_up, kAllowedGrowthKb);
  }
}

}  // namespace
}  // namespace px::test
