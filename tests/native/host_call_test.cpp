#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/host_events.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;

std::atomic<bool> g_entered{false};
std::atomic<bool> g_release{false};
std::mutex g_order_lock;
std::vector<std::string> g_order;

void Note(const char* what) {
  std::lock_guard<std::mutex> hold(g_order_lock);
  g_order.push_back(what);
}

void SlowHost(HostEvent) {
  g_entered = true;
  while (!g_release) std::this_thread::yield();
  Note("callback returns");
}

TEST(HostCallTest, ClearingTheCallbackWaitsForACallInProgress) {
  g_order.clear();
  core::SetHostCallback(SlowHost);
  std::thread raiser([] { core::RaiseHostEvent({PX_EVENT_VENDOR_REPORT, 0, 0, 0}); });
  while (!g_entered) std::this_thread::yield();
  std::thread freer([] {
    core::ClearHostCallbackAndWait();
    Note("cleared");
  });
  while (core::HasHostCallback()) std::this_thread::yield();
  EXPECT_FALSE(core::RaiseHostEvent({PX_EVENT_VENDOR_REPORT, 0, 0, 0}));  // no new call starts
  g_release = true;
  raiser.join();
  freer.join();
  EXPECT_THAT(g_order, ElementsAre("callback returns", "cleared"));
}

void FreeingHost(HostEvent) {
  core::ClearHostCallbackAndWait();
  Note("freed inside");
}

TEST(HostCallTest, AHostMayClearTheCallbackFromInsideItsOwnCall) {
  g_order.clear();
  core::SetHostCallback(FreeingHost);
  EXPECT_TRUE(core::RaiseHostEvent({PX_EVENT_VENDOR_REPORT, 0, 0, 0}));
  EXPECT_THAT(g_order, ElementsAre("freed inside"));
  EXPECT_FALSE(core::HasHostCallback());
}

}  // namespace
}  // namespace px::test
