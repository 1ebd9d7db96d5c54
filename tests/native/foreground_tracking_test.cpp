#include <gmock/gmock.h>

#include <memory>
#include <thread>

#include "actions/input_synthesis.h"
#include "input/foreground.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;

// The foreground tracking thread on a simulated loop whose ticks the test gives.
class ForegroundTrackingTest : public SimTest {
 protected:
  void TearDown() override {
    StopTracking();
    PX_SetAppHWND(nullptr);
    SimTest::TearDown();
  }

  // True once the thread runs its loop: it has taken its first look by then.
  bool StartTracking() {
    loop_ = sim.hooks.CreateMessageLoop();
    tracker_ = std::thread(input::TrackForeground, loop_.get());
    for (int i = 0; i < 1000000; ++i) {
      if (sim.hooks.TickLoops() == 1) return true;
      std::this_thread::yield();
    }
    return false;
  }

  void StopTracking() {
    if (!tracker_.joinable()) return;
    loop_->Quit();
    tracker_.join();
  }

  os::WindowId AddWindow(os::KeyboardLayout layout) {
    sim::SimWindow window{u"Main", u""};
    window.layout = layout;
    return sim.desktop.AddWindow(window);
  }

  // The scan code that the key A gets in a key list typed now.
  uint16_t ScanOfA() {
    const uint8_t keys[] = {1, 'A'};
    actions::InjectKeyList(keys, 2, true);
    actions::InjectKeyList(keys, 2, false);
    return sim.input.Records().back().scan;
  }

  // The windows that the host was told about (62399), in order.
  std::vector<os::WindowId> ToldForegroundWindows(os::WindowId host) {
    std::vector<os::WindowId> windows;
    for (const sim::PostedMessage& m : sim.desktop.TakePostedMessages()) {
      if (m.window == host && m.message == input::kForegroundChangedMessage) windows.push_back(m.wparam);
    }
    return windows;
  }

  std::unique_ptr<os::MessageLoop> loop_;
  std::thread tracker_;
};

constexpr uint16_t kUsA = 0x1E;
constexpr uint16_t kFrenchA = 0x10;  // where Q is on a US keyboard

TEST_F(ForegroundTrackingTest, KeysFollowThePublishedLayoutWhichTicksAndEventsRenew) {
  const os::WindowId us = AddWindow(sim::kLayoutUs);
  const os::WindowId french = AddWindow(sim::kLayoutFrench);
  sim.desktop.SetForeground(us);
  ASSERT_TRUE(StartTracking());
  EXPECT_EQ(ScanOfA(), kUsA);

  sim.desktop.SetForeground(french);  // no event reports it
  EXPECT_EQ(ScanOfA(), kUsA) << "keys ask the system, not the published layout";
  sim.hooks.TickLoops();
  EXPECT_EQ(ScanOfA(), kFrenchA) << "the tick missed the new foreground window";

  sim.desktop.SetLayout(french, sim::kLayoutUs);  // a layout switch, which no event reports
  EXPECT_EQ(ScanOfA(), kFrenchA);
  sim.hooks.TickLoops();
  EXPECT_EQ(ScanOfA(), kUsA) << "the tick missed the layout switch";

  const os::WindowId reported = AddWindow(sim::kLayoutFrench);
  sim.desktop.SetForeground(reported);
  ASSERT_TRUE(sim.hooks.FeedForeground(reported));
  EXPECT_EQ(ScanOfA(), kFrenchA) << "the foreground event left the layout as it was";
}

TEST_F(ForegroundTrackingTest, KeysAskTheSystemAgainOnceTrackingEnds) {
  const os::WindowId window = AddWindow(sim::kLayoutUs);
  sim.desktop.SetForeground(window);
  ASSERT_TRUE(StartTracking());
  StopTracking();
  sim.desktop.SetLayout(window, sim::kLayoutFrench);
  EXPECT_EQ(ScanOfA(), kFrenchA);
}

// A change that no event reported is caught by the next tick, and the host hears of
// each change once, however many ticks follow and whoever saw it first.
TEST_F(ForegroundTrackingTest, EveryForegroundChangeIsToldToTheHostOnce) {
  enum class Seen { kByNobody, kByTheEvent, kByAReader };
  struct Case {
    const char* name;
    Seen seen;
  } cases[] = {{"unreported", Seen::kByNobody}, {"reported", Seen::kByTheEvent}, {"read first", Seen::kByAReader}};
  const os::WindowId host = AddWindow(sim::kLayoutUs);
  PX_SetAppHWND(reinterpret_cast<PX_HWND>(host));
  sim.desktop.SetForeground(AddWindow(sim::kLayoutUs));
  ASSERT_TRUE(StartTracking());
  sim.desktop.TakePostedMessages();
  for (const Case& c : cases) {
    const os::WindowId window = AddWindow(sim::kLayoutUs);
    sim.desktop.SetForeground(window);
    if (c.seen == Seen::kByTheEvent) {
      ASSERT_TRUE(sim.hooks.FeedForeground(window));
    }
    if (c.seen == Seen::kByAReader) input::CurrentForeground();
    EXPECT_EQ(sim.hooks.TickLoops(), 1) << c.name;
    EXPECT_EQ(sim.hooks.TickLoops(), 1) << c.name;
    EXPECT_THAT(ToldForegroundWindows(host), ElementsAre(window)) << c.name;
  }
}

}  // namespace
}  // namespace px::test
