#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/host_events.h"
#include "os/sim/sim_platform.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;

// Far longer than any of these waits takes when it works: reaching it is the failure.
constexpr uint32_t kLongWaitMs = 20000;

std::atomic<bool> g_entered{false};
std::atomic<bool> g_release{false};
std::atomic<bool> g_clearing{false};
std::thread::id g_freeing_thread;
std::mutex g_order_lock;
std::vector<std::string> g_order;

void Note(const char* what) {
  std::lock_guard<std::mutex> hold(g_order_lock);
  g_order.push_back(what);
}

std::vector<std::string> Order() {
  std::lock_guard<std::mutex> hold(g_order_lock);
  return g_order;
}

// A call that ends late may still set the event: it lives as long as the process.
os::Event& CallsEnded() {
  static os::Event* event = sim::Sim().sync.CreateEvent(false, false, false).release();
  return *event;
}

void Clear(uint32_t timeout_ms) {
  g_clearing = true;
  core::ClearHostCallbackAndWait(CallsEnded(), timeout_ms);
  Note("cleared");
}

class HostCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_entered = false;
    g_release = false;
    g_clearing = false;
    std::lock_guard<std::mutex> hold(g_order_lock);
    g_order.clear();
  }
  void TearDown() override { core::SetHostCallback(nullptr); }

  // Raises one event on a thread of its own, and returns once the host is inside it.
  std::thread RaiseElsewhere() {
    std::thread raiser([] { core::RaiseHostEvent({PX_EVENT_VENDOR_REPORT, 0, 0, 0}); });
    while (!g_entered) std::this_thread::yield();
    return raiser;
  }
};

void SlowHost(HostEvent) {
  g_entered = true;
  while (!g_release) std::this_thread::yield();
  Note("callback returns");
}

TEST_F(HostCallTest, ClearingTheCallbackWaitsForACallInProgress) {
  core::SetHostCallback(SlowHost);
  std::thread raiser = RaiseElsewhere();
  std::thread freer([] { Clear(kLongWaitMs); });
  while (core::HasHostCallback()) std::this_thread::yield();
  EXPECT_FALSE(core::RaiseHostEvent({PX_EVENT_VENDOR_REPORT, 0, 0, 0}));  // no new call starts
  g_release = true;
  raiser.join();
  freer.join();
  EXPECT_THAT(Order(), ElementsAre("callback returns", "cleared"));
}

// A callback that hangs holds the clear for its bound only.
TEST_F(HostCallTest, AHungCallbackHoldsTheClearForItsBoundOnly) {
  core::SetHostCallback(SlowHost);
  std::thread raiser = RaiseElsewhere();
  Clear(50);
  g_release = true;
  raiser.join();
  EXPECT_THAT(Order(), ElementsAre("cleared", "callback returns"));
}

void FreeingHost(HostEvent) {
  core::ClearHostCallbackAndWait(CallsEnded(), kLongWaitMs);
  Note("freed inside");
}

TEST_F(HostCallTest, AHostMayClearTheCallbackFromInsideItsOwnCall) {
  core::SetHostCallback(FreeingHost);
  EXPECT_TRUE(core::RaiseHostEvent({PX_EVENT_VENDOR_REPORT, 0, 0, 0}));
  EXPECT_THAT(Order(), ElementsAre("freed inside"));
  EXPECT_FALSE(core::HasHostCallback());
}

// A dialog-based host: its callback sends a message to the dialog's thread, which is
// the thread that clears the callback. The clear answers it, so both go on.
void SendingHost(HostEvent) {
  g_entered = true;
  while (!g_clearing) std::this_thread::yield();
  const bool answered =
      sim::Sim().sync.SendToThread(g_freeing_thread, [] { Note("answered on the clearing thread"); }, kLongWaitMs);
  Note(answered ? "callback returns" : "callback returns unanswered");
}

TEST_F(HostCallTest, ACallbackThatSendsToTheClearingThreadGetsItsAnswer) {
  g_freeing_thread = std::this_thread::get_id();
  core::SetHostCallback(SendingHost);
  std::thread raiser = RaiseElsewhere();
  Clear(kLongWaitMs);
  raiser.join();
  EXPECT_THAT(Order(), ElementsAre("answered on the clearing thread", "callback returns", "cleared"));
}

}  // namespace
}  // namespace px::test
