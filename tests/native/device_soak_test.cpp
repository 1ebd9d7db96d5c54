// A soak: button reports from several virtual devices through the raw-input window while
// devices arrive and leave, triggers are set and removed and EEPROM reads go on. Every
// press must run its trigger once. PX_SOAK_ROUNDS sets the rounds (the test command runs
// a short soak; a long one is asked for with a large number).
#include <gmock/gmock.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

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

// Vendor reports the host was told of; nothing else is kept, so that the soak's
// resident size shows the library's, not a recording's.
std::atomic<long> g_vendor_reports{0};
void CountingHost(HostEvent event) {
  if (event.kind == PX_EVENT_VENDOR_REPORT) g_vendor_reports.fetch_add(1);
}

class DeviceSoakTest : public VendorReportTest {};

TEST_F(DeviceSoakTest, EveryPressRunsItsTriggerOnceWhileTheDevicesChange) {
  auto loyal = Attach<sim::VirtualLoyal>(HidPath(1), u"{c1}");
  auto ait = Attach<sim::VirtualAit>(HidPath(2), u"{c2}");
  auto receiver = Attach<sim::VirtualPar2403>(HidPath(3), u"{c3}", ReceiverWithMouseInSlot1());
  StartWindow();
  const struct {
    const char* name;
    int family;
    uint32_t button;
    uint16_t model_id;  // 0: the record's
    char key;
    std::function<bool(bool down)> send;
  } pressed[] = {
      {"loyal", PX_FAMILY_LOYAL, 0x0002, 0, 'A', [&](bool down) { return loyal->SetButton(2, down); }},
      {"AIT", PX_FAMILY_AIT, 0x8000, 0, 'B', [&](bool down) { return ait->SetButton(16, down); }},
      {"PAR2403 paired mouse", PX_FAMILY_PAR2403_RX, 0x0008, 0x21, 'C',
       [&](bool down) { return receiver->SetButton(4, down); }},
  };
  for (const auto& p : pressed) {
    ASSERT_NE(RecordOf(p.family).unique_id, 0u) << p.name;
    PX_SetTriggerEvent(KeyTrigger(RecordOf(p.family), p.button, static_cast<uint8_t>(p.key), p.model_id));
  }
  WaitForWorkers();
  TakeObservations();
  core::SetHostCallback(CountingHost);
  g_vendor_reports.store(0);
  const long resident_before = ResidentKb();
  const uint32_t receiver_id = RecordOf(PX_FAMILY_PAR2403_RX).unique_id;

  // The churn keeps pace with the presses: one change of devices and triggers per round
  // of presses, so that the window's queue holds reports, not a flood of arrivals.
  std::atomic<bool> done{false};
  std::atomic<int> churn_rounds{0};
  std::atomic<int> press_rounds{0};
  std::thread churn([&] {
    PX_TRIGGER_DEF other = KeyTrigger(RecordOf(PX_FAMILY_AIT), 0x0100, 'Z', 0x7E);  // a model nobody has
    uint8_t eeprom[40];
    for (int n = 0; !done.load(); ++n) {
      while (!done.load() && churn_rounds.load() > press_rounds.load()) std::this_thread::yield();
      const std::u16string path = HidPath(10 + n % 4);
      Attach<sim::VirtualMouse>(path, u"");  // arrives through the window
      PX_SetTriggerEvent(other);
      PX_ReadEEPROM(receiver_id, 0, eeprom, sizeof(eeprom));  // below 100: always from the device
      PX_RemoveModelTriggerEvent(other);
      sim::HidBus().Detach(path);  // leaves through the window
      churn_rounds.fetch_add(1);
    }
  });
  const int rounds = Rounds();
  int presses[3] = {};
  for (int round = 0; round < rounds; ++round) {
    for (int i = 0; i < 3; ++i) {
      const bool down = pressed[i].send(true);
      const bool up = pressed[i].send(false);
      ASSERT_TRUE(down && up) << pressed[i].name << " round " << round;
      ++presses[i];
    }
    press_rounds.fetch_add(1);
  }
  done.store(true);
  churn.join();
  WaitForWorkers();
  const long resident_after = ResidentKb();
  std::printf("soak: %d rounds, %d reports, %ld vendor-report events, %d device changes, resident %ld KB -> %ld KB\n",
              rounds, 2 * (presses[0] + presses[1] + presses[2]), g_vendor_reports.load(), churn_rounds.load(),
              resident_before, resident_after);

  // Every report was handled (the sends return once the window handled them) and every
  // press ran its trigger: one key down and one up per press, nothing else.
  int downs[3] = {};
  int ups[3] = {};
  for (const std::string& line : TakeObservations()) {
    for (int i = 0; i < 3; ++i) {
      const std::string key = "key " + std::to_string(static_cast<int>(pressed[i].key));
      if (line.rfind(key + " down", 0) == 0) ++downs[i];
      if (line.rfind(key + " up", 0) == 0) ++ups[i];
    }
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(downs[i], presses[i]) << pressed[i].name;
    EXPECT_EQ(ups[i], presses[i]) << pressed[i].name;
  }
  EXPECT_GT(churn_rounds.load(), 0);
  EXPECT_EQ(PX_GetDeviceCount(), 3);  // the churned mice have all left
}

}  // namespace
}  // namespace px::test
