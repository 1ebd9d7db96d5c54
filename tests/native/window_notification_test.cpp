// The raw-input window's system messages: HID interfaces that arrive and leave while it
// watches them, resumes from suspend, and the action modes ending when devices leave.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "actions/action_state.h"
#include "core/settings.h"
#include "device_fixture.h"
#include "input/input_threads.h"
#include "input/raw_input.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A real-time bound, unlike the simulated clock the timers run on.
constexpr uint32_t kRealTimeLimitMs = 10000;  // a bound for a thread to start, never reached

class WindowNotificationTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
  }
  void TearDown() override {
    library.StopInput();
    // Restores 3, the mode with bits 0 and 1 set, so that a test that changed it leaves no trace.
    core::Settings().simple_mode = 3;
    DeviceTest::TearDown();
  }

  void Start(int32_t simple_mode) {
    // Set before StartInput because the case at the next test shows the started window's watching
    // depends on it.
    core::Settings().simple_mode = simple_mode;
    ASSERT_TRUE(library.StartInput());
    ASSERT_TRUE(sim.raw_input.WaitForWindow(kRealTimeLimitMs));
  }

  // The window has handled what was queued for it, and what that started is done.
  void Settle() {
    // Work done by the workers can queue more messages for the window, so the window is settled
    // again after them.
    sim.raw_input.Settle();
    WaitForWorkers();
    sim.raw_input.Settle();
  }

  std::vector<std::string> LinesSince(size_t first) {
    const std::vector<std::string> lines = EventLines();
    // first must not exceed the number of lines. The caller takes it from an earlier
    // EventLines().size().
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
  }

  int Enumerations() {
    int count = 0;
    // Counts PX_EVENT_ENUMERATION_DONE events among all those recorded so far.
    for (const RecordedEvent& event : Events()) count += event.kind == PX_EVENT_ENUMERATION_DONE ? 1 : 0;
    return count;
  }
};

TEST_F(WindowNotificationTest, InterfacesArriveAndLeaveOnlyWhileSimpleModeBitZeroIsSet) {
  struct Case {
    int32_t simple_mode;
    bool watched;
  } cases[] = {{3, true}, {1, true}, {2, false}};
  for (const Case& c : cases) {
    Start(c.simple_mode);
    EXPECT_EQ(sim.raw_input.Watching(), c.watched) << c.simple_mode;
    const size_t before = EventLines().size();
    Attach<sim::VirtualAit>(HidPath(1), u"");
    Settle();
    ASSERT_EQ(PX_GetDeviceCount(), c.watched ? 1 : 0) << c.simple_mode;
    const std::string id = std::to_string(PX_GetDeviceInfoByIndex(0).unique_id);
    sim::HidBus().Detach(HidPath(1));  // the system names it in upper case, the list in lower case
    Settle();
    EXPECT_EQ(PX_GetDeviceCount(), 0);
    if (c.watched) {
      EXPECT_THAT(LinesSince(before), ElementsAre("0:" + id, "1:" + id, "2:" + id, "3:" + id));
    } else {
      EXPECT_THAT(LinesSince(before), IsEmpty());
    }
    library.StopInput();
    EXPECT_FALSE(sim.raw_input.Watching()) << "the registration ends with the window";
  }
}

TEST_F(WindowNotificationTest, OnlyResumesStartTheEnumerationTimer) {
  struct Case {
    uint32_t event;
    bool resume;
  } cases[] = {{os::kPowerResumeAutomatic, true}, {os::kPowerResumeSuspend, true}, {os::kPowerResumeCritical, true},
               {0x0004, false} /* suspend */,       {0x000A, false} /* power status */,  {0x8013, false} /* setting */};
  Start(3);
  int resumes = 0;
  for (const Case& c : cases) {
    // Only the three resume events are expected to start kPowerResumeTimer. Running the delay
    // after each event turns every resume into exactly one enumeration: 1 + 3 = 4 in all.
    ASSERT_TRUE(sim.raw_input.SendPowerBroadcast(c.event));
    EXPECT_EQ(sim.raw_input.Timers(), c.resume ? std::vector<uint32_t>{input::kPowerResumeTimer} : std::vector<uint32_t>{})
        << c.event;
    sim.raw_input.RunTimersFor(input::kPowerResumeDelayMs);
    Settle();
    resumes += c.resume ? 1 : 0;
  }
  EXPECT_EQ(Enumerations(), 1 + resumes) << "the window's first enumeration and one per resume";
}

TEST_F(WindowNotificationTest, ASecondResumeRestartsTheTimerAndOneEnumerationFollowsTheLast) {
  Attach<sim::VirtualAit>(HidPath(1), u"");
  Start(3);
  const uint32_t first_id = PX_GetDeviceInfoByIndex(0).unique_id;
  const size_t before = EventLines().size();
  ASSERT_TRUE(sim.raw_input.SendPowerBroadcast(os::kPowerResumeAutomatic));
  // The second resume comes 300 ms into the first delay. If it did not restart the timer, the
  // first timer would be due before the delay - 1 below had run out.
  sim.raw_input.RunTimersFor(300);
  ASSERT_TRUE(sim.raw_input.SendPowerBroadcast(os::kPowerResumeSuspend));
  sim.raw_input.RunTimersFor(input::kPowerResumeDelayMs - 1);
  Settle();
  EXPECT_THAT(LinesSince(before), IsEmpty());
  sim.raw_input.RunTimersFor(1);
  Settle();
  const std::string id = std::to_string(PX_GetDeviceInfoByIndex(0).unique_id);
  EXPECT_NE(PX_GetDeviceInfoByIndex(0).unique_id, first_id) << "a full enumeration gives new identifiers";
  EXPECT_THAT(LinesSince(before), ElementsAre("0:" + id, "1:" + id, "4:1"));
  EXPECT_THAT(sim.raw_input.Timers(), IsEmpty());
  // Ten more delays bring no further lines, so only one enumeration followed the two resumes.
  sim.raw_input.RunTimersFor(10 * input::kPowerResumeDelayMs);
  Settle();
  EXPECT_EQ(LinesSince(before).size(), 3u);
}

TEST_F(WindowNotificationTest, StoppedThreadsLeaveNoTimerAndNoRegistration) {
  Start(3);
  ASSERT_TRUE(sim.raw_input.SendPowerBroadcast(os::kPowerResumeCritical));
  // Sent with 1, action 28 adds kAutoScrollTimer to the window's timers, as the assertion below
  // expects. The last line sends it with 0.
  PX_ExecuteAction(28, nullptr, 0, 1, nullptr);
  sim.raw_input.Settle();
  ASSERT_THAT(sim.raw_input.Timers(), ElementsAre(input::kPowerResumeTimer, input::kAutoScrollTimer));
  ASSERT_TRUE(sim.raw_input.Watching());
  const int enumerations = Enumerations();
  // Stopping input removes both timers and the device registration. Running the timers afterwards
  // must not enumerate again.
  library.StopInput();
  EXPECT_THAT(sim.raw_input.Timers(), IsEmpty());
  EXPECT_FALSE(sim.raw_input.Watching());
  sim.raw_input.RunTimersFor(10 * input::kPowerResumeDelayMs);
  Settle();
  EXPECT_EQ(Enumerations(), enumerations);
  PX_ExecuteAction(28, nullptr, 0, 0, nullptr);
}

// A device that leaves while its button holds a mode would leave the mode on for every
// mouse: each removal and each full enumeration ends them, the auto-scroll timer too.
TEST_F(WindowNotificationTest, ActionModesEndWhenADeviceLeavesAndOnEveryEnumeration) {
  struct Case {
    const char* name;
    void (*leave)();
  } cases[] = {
      {"removal", [] { sim::HidBus().Detach(HidPath(1)); }},
      {"enumeration", [] { EXPECT_EQ(PX_FindAllDevice(), 0); }},
  };
  Start(3);
  const actions::ActionState& modes = actions::Modes();
  for (const Case& c : cases) {
    Attach<sim::VirtualAit>(HidPath(1), u"");
    Settle();
    // Wheel mode 3 and motion mode 1 are asserted below. Divisor 3 is expected to turn
    // slowdown_active to 1.
    const uint8_t wheel_scroll[2] = {3, 0};
    const uint8_t motion_volume[1] = {1};
    const uint8_t divisor[1] = {3};
    PX_ExecuteAction(15, wheel_scroll, 2, 1, nullptr);
    PX_ExecuteAction(16, motion_volume, 1, 1, nullptr);
    PX_ExecuteAction(19, divisor, 1, 1, nullptr);
    PX_ExecuteAction(29, nullptr, 0, 1, nullptr);
    sim.raw_input.Settle();
    ASSERT_EQ(modes.wheel_mode.load(), 3) << c.name;
    ASSERT_EQ(modes.motion_mode.load(), 1) << c.name;
    ASSERT_EQ(modes.slowdown_active.load(), 1) << c.name;
    ASSERT_EQ(modes.auto_scroll_step.load(), 1) << c.name;
    ASSERT_THAT(sim.raw_input.Timers(), ElementsAre(input::kAutoScrollTimer)) << c.name;
    // Either way of leaving must reset all four values and stop the auto-scroll timer. Resetting
    // the bus after each case leaves the next case a free path.
    c.leave();
    Settle();
    EXPECT_EQ(modes.wheel_mode.load(), 0) << c.name;
    EXPECT_EQ(modes.motion_mode.load(), 0) << c.name;
    EXPECT_EQ(modes.slowdown_active.load(), 0) << c.name;
    EXPECT_EQ(modes.auto_scroll_step.load(), 0) << c.name;
    EXPECT_THAT(sim.raw_input.Timers(), IsEmpty()) << c.name;
    sim::HidBus().Reset();
  }
}

}  // namespace
}  // namespace px::test
