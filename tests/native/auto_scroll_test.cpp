// Auto-scroll (action codes 28 and 29) with the raw-input window's timer on the
// simulated clock. The window runs on a thread of the test's own and no scroll worker
// takes the steps, so that the test counts them in the pending total.
#include <gmock/gmock.h>

#include <atomic>
#include <memory>
#include <thread>

#include "actions/action_state.h"
#include "actions/auto_scroll.h"
#include "input/input_state.h"
#include "input/library_devices.h"
#include "input/raw_input.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr uint32_t kRealTimeLimitMs = 10000;  // a bound for a thread to start, never reached

std::atomic<os::InputWindow*> g_window{nullptr};

void PostToWindow(uint32_t delay_ms) {
  if (os::InputWindow* window = g_window.load()) window->Post(input::kRequestAutoScrollTimer, delay_ms);
}

class AutoScrollTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    input::ClearActionModes();
    actions::Modes().pending_scroll.store(0);
    foreign_calls_ = sim.raw_input.ForeignTimerCalls();
    window_thread_ = std::thread([] {
      input::LibraryDevices devices;
      input::RawInputReceiver receiver(devices);
      std::unique_ptr<os::InputWindow> window = input::OpenRawInputWindow(receiver);
      g_window.store(window.get());
      window->Run();
      g_window.store(nullptr);
      input::Input().raw_input_running.store(false);
    });
    ASSERT_TRUE(sim.raw_input.WaitForWindow(kRealTimeLimitMs));
    actions::SetAutoScrollTimer(PostToWindow);
  }

  void TearDown() override {
    CloseWindow();
    actions::SetAutoScrollTimer(nullptr);
    input::ClearActionModes();
    SimTest::TearDown();
  }

  void CloseWindow() {
    if (!window_thread_.joinable()) return;
    g_window.load()->Quit();
    window_thread_.join();
  }

  // The steps taken since the last call.
  int32_t Taken() { return actions::Modes().pending_scroll.exchange(0); }

  void Press(uint8_t code, bool pressed) { EXPECT_EQ(PX_ExecuteAction(code, nullptr, 0, pressed ? 1 : 0, nullptr), 1); }

  std::thread window_thread_;
  int foreign_calls_ = 0;
};

// Both directions run in one test: code 28 steps by -1 and code 29 by +1, and the timer must be
// gone after each release so the second case starts from a clean state.
TEST_F(AutoScrollTest, AHeldButtonStepsAtOnceAfter512MsAndEvery64MsUntilItsRelease) {
  struct Case {
    uint8_t code;
    int32_t step;
  } cases[] = {{28, -1}, {29, 1}};
  for (const Case& c : cases) {
    Press(c.code, true);
    EXPECT_EQ(Taken(), c.step) << "at once";
    sim.raw_input.RunTimersFor(actions::kAutoScrollFirstRepeatMs - 1);
    EXPECT_EQ(Taken(), 0);
    sim.raw_input.RunTimersFor(1);
    EXPECT_EQ(Taken(), c.step) << "after 512 ms";
    sim.raw_input.RunTimersFor(actions::kAutoScrollRepeatMs - 1);
    EXPECT_EQ(Taken(), 0);
    // This spans five repeat deadlines: the one 1 ms away, then four more at each
    // kAutoScrollRepeatMs. That is why five steps are expected.
    sim.raw_input.RunTimersFor(1 + 4 * actions::kAutoScrollRepeatMs);
    EXPECT_EQ(Taken(), 5 * c.step) << "every 64 ms";
    Press(c.code, false);
    // The release posts its stop request to the window's thread, so the test settles before it
    // reads the timer list.
    sim.raw_input.Settle();
    EXPECT_THAT(sim.raw_input.Timers(), IsEmpty());
    sim.raw_input.RunTimersFor(10 * actions::kAutoScrollFirstRepeatMs);
    EXPECT_EQ(Taken(), 0) << "released";
  }
  EXPECT_EQ(sim.raw_input.ForeignTimerCalls(), foreign_calls_) << "every timer call came from the window's thread";
}

// With 28 held past the first delay plus half a repeat, two steps are taken: the immediate one and
// the first repeat, so the total is -2. A press of 29 then takes +1 at once and must wait the full
// first delay again.
TEST_F(AutoScrollTest, AnotherDirectionWhileHeldStartsAgainFromTheFirstDelay) {
  Press(28, true);
  sim.raw_input.RunTimersFor(actions::kAutoScrollFirstRepeatMs + actions::kAutoScrollRepeatMs / 2);
  EXPECT_EQ(Taken(), -2);
  Press(29, true);
  EXPECT_EQ(Taken(), 1);
  sim.raw_input.RunTimersFor(actions::kAutoScrollFirstRepeatMs - 1);
  EXPECT_EQ(Taken(), 0);
  sim.raw_input.RunTimersFor(1);
  EXPECT_EQ(Taken(), 1);
}

TEST_F(AutoScrollTest, ClearingTheModesStopsTheTimer) {
  Press(29, true);
  sim.raw_input.Settle();
  EXPECT_THAT(sim.raw_input.Timers(), ElementsAre(input::kAutoScrollTimer));
  input::ClearActionModes();
  sim.raw_input.Settle();
  EXPECT_THAT(sim.raw_input.Timers(), IsEmpty());
  EXPECT_EQ(actions::Modes().auto_scroll_step.load(), 0);
}

// Escape (in the keyboard hook) and every device departure clear the modes: with no step
// set there is no timer to stop, and nothing goes to the window.
TEST_F(AutoScrollTest, ClearingWithNoStepSetAsksNothingOfTheWindow) {
  // The counter is static so the captureless lambda handed to SetAutoScrollTimer can reach it.
  static std::atomic<int> requests{0};
  // This replaces PostToWindow, so for this test the requests are only counted and none reaches
  // the window.
  actions::SetAutoScrollTimer([](uint32_t) { requests.fetch_add(1); });
  input::ClearActionModes();
  EXPECT_EQ(requests.load(), 0);
  Press(29, true);
  Press(29, false);
  EXPECT_EQ(requests.load(), 2) << "the press starts the timer, the release stops it";
  input::ClearActionModes();
  EXPECT_EQ(requests.load(), 2);
}

// Once the window is closed, g_window is null and PostToWindow drops the start request, so only
// the press's immediate step of -1 remains.
TEST_F(AutoScrollTest, WithoutAWindowThePressTakesOneStepAndNoRepeats) {
  CloseWindow();
  Press(28, true);
  sim.raw_input.RunTimersFor(10 * actions::kAutoScrollFirstRepeatMs);
  EXPECT_EQ(Taken(), -1);
}

// Any program may post to the window: only the library's request with a delay it uses acts.
TEST_F(AutoScrollTest, UnknownRequestsAndDelaysLeaveTheTimerAlone) {
  struct Case {
    uint32_t request;
    intptr_t value;
  } cases[] = {{input::kRequestAutoScrollTimer + 1, 64},
               {input::kRequestAutoScrollTimer, -1},
               {input::kRequestAutoScrollTimer, actions::kAutoScrollFirstRepeatMs + 1}};
  for (const Case& c : cases) {
    EXPECT_TRUE(g_window.load()->Post(c.request, c.value));
    sim.raw_input.Settle();
    EXPECT_THAT(sim.raw_input.Timers(), IsEmpty()) << c.request << " " << c.value;
  }
  // The known request with the repeat delay does arm kAutoScrollTimer, which shows the refusals
  // above come from the checks and not from a broken post.
  ASSERT_TRUE(g_window.load()->Post(input::kRequestAutoScrollTimer, actions::kAutoScrollRepeatMs));
  sim.raw_input.Settle();
  EXPECT_THAT(sim.raw_input.Timers(), ElementsAre(input::kAutoScrollTimer));
}

// SetTimer and KillTimer called from the test's thread instead of the window's are both refused,
// and each counts as a foreign call, hence the +2.
TEST_F(AutoScrollTest, TimersRefuseCallsFromOtherThreads) {
  EXPECT_FALSE(g_window.load()->SetTimer(input::kAutoScrollTimer, actions::kAutoScrollRepeatMs));
  g_window.load()->KillTimer(input::kAutoScrollTimer);
  EXPECT_EQ(sim.raw_input.ForeignTimerCalls(), foreign_calls_ + 2);
  EXPECT_THAT(sim.raw_input.Timers(), IsEmpty());
}

}  // namespace
}  // namespace px::test
