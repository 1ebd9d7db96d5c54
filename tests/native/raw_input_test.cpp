/*
 * Runs the library's raw input thread against the simulator. It checks registration by
 * simple_mode, the error path when registration is refused, the hook swallowing a middle click
 * that a trigger claims, and forwarding of raw packets to the host. It also checks modifier
 * tracking on raw keys and the slow-down switch. Host events are recorded through a plain callback
 * into globals that SetUp clears. TearDown stops input before restoring the settings that tests
 * change.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <thread>
#include <vector>

#include "actions/action_state.h"
#include "core/host_events.h"
#include "core/settings.h"
#include "input/input_state.h"
#include "input/raw_input.h"
#include "input/trigger_table.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr uint32_t kRealTimeLimitMs = 10000;  // a bound for a thread to start, never reached
constexpr uintptr_t kMouse = 5;

// Globals are needed because the host callback is a plain function pointer with no context.
std::vector<HostEvent> g_events;
std::vector<PX_KEY_EVENT_BLOCK> g_keys;
void RecordingHost(HostEvent event) {
  if (event.kind == PX_EVENT_ENUMERATION_DONE) return;  // the thread's first enumeration
  g_events.push_back(event);
  // The key block is copied at call time, since event.data is only read inside the callback.
  if (event.kind == PX_EVENT_KEY) g_keys.push_back(*reinterpret_cast<PX_KEY_EVENT_BLOCK*>(event.data));
}

os::RawInputEvent MouseEvent(uint16_t buttons, uintptr_t device = kMouse) {
  os::RawInputEvent event;
  event.type = os::RawInputType::kMouse;
  event.device = device;
  event.mouse.button_flags = buttons;
  return event;
}

os::RawInputEvent KeyEvent(uint16_t make_code, uint16_t flags, uint16_t vk, uint32_t message) {
  os::RawInputEvent event;
  event.type = os::RawInputType::kKeyboard;
  event.key.make_code = make_code;
  event.key.flags = flags;
  event.key.vk = vk;
  event.key.message = message;
  return event;
}

// Polls with yields up to a million times and returns false instead of hanging a test that never
// reaches its condition.
bool WaitUntil(bool (*condition)()) {
  for (int i = 0; i < 1000000; ++i) {
    if (condition()) return true;
    std::this_thread::yield();
  }
  return false;
}

class RawInputTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // Triggers and action modes are process-wide, so each test starts from none.
    input::Triggers().Clear();
    input::ClearActionModes();
    g_events.clear();
    g_keys.clear();
    core::SetHostCallback(RecordingHost);
    sim.raw_input.SetDeviceName(kMouse, u"\\\\?\\HID#VID_845E&PID_0001#0&0000&0&0#{378de44c}");
  }
  void TearDown() override {
    // Input is stopped before the callback is cleared, so the thread cannot report into a cleared
    // host.
    library.StopInput();
    core::SetHostCallback(nullptr);
    core::Settings().simple_mode = 3;
    core::Settings().raw_input_pass_through = 0;
    core::Settings().slowdown_modifier = 0;
    sim.raw_input.RefuseRegistration(false);
    SimTest::TearDown();
  }

  void Start() {
    ASSERT_TRUE(library.StartInput());
    ASSERT_TRUE(sim.raw_input.WaitForWindow(kRealTimeLimitMs));
    // Three hooks installed marks the input threads as fully started.
    ASSERT_TRUE(WaitUntil([] { return sim::Sim().hooks.InstalledHooks() == 3; }));
  }
};

TEST_F(RawInputTest, WindowRegistersByTheSimpleModeAndEndsWithTheThreads) {
  struct Case {
    int32_t simple_mode;
    size_t registrations;
  } cases[] = {{1, 2}, {3, 8}};
  for (const Case& c : cases) {
    core::Settings().simple_mode = c.simple_mode;
    Start();
    EXPECT_EQ(sim.raw_input.Registrations().size(), c.registrations) << c.simple_mode;
    EXPECT_EQ(sim.raw_input.Registrations()[0].page, 1);
    EXPECT_EQ(sim.raw_input.Registrations()[0].usage, 2);
    EXPECT_EQ(sim.raw_input.Title().rfind(u"PXWIN", 0), 0u);
    EXPECT_TRUE(input::Input().raw_input_running.load());
    library.StopInput();
    // Stopping input destroys the window and clears the running flag within the same call.
    EXPECT_FALSE(sim.raw_input.WindowExists());
    EXPECT_FALSE(input::Input().raw_input_running.load());
  }
}

// In mode 0 the hooks still start, but no window exists to take fed packets.
TEST_F(RawInputTest, NoWindowInSimpleModeZero) {
  core::Settings().simple_mode = 0;
  ASSERT_TRUE(library.StartInput());
  ASSERT_TRUE(WaitUntil([] { return sim::Sim().hooks.InstalledHooks() == 3; }));
  EXPECT_FALSE(sim.raw_input.WindowExists());
  EXPECT_FALSE(sim.raw_input.Feed(MouseEvent(input::kRawMiddleDown)));
}

// A refused registration shows one error and leaves raw input off. The hook then passes the middle
// click on (0) even though a trigger claims it.
TEST_F(RawInputTest, RefusedRegistrationShowsErrorAndLeavesClicksToPrograms) {
  sim.raw_input.RefuseRegistration(true);
  PX_TRIGGER_DEF middle;
  std::memset(&middle, 0, sizeof(middle));
  middle.mouse_button = 4;
  middle.function.type = 2;
  PX_SetTriggerEvent(middle);
  Start();
  EXPECT_THAT(sim.raw_input.Errors(), ElementsAre(u"error"));
  EXPECT_FALSE(input::Input().raw_input_running.load());
  os::MouseHookMessage click;
  click.message = os::kMsgMiddleDown;
  EXPECT_EQ(sim.hooks.FeedMouse(click), 0);
}

TEST_F(RawInputTest, ClaimedMiddleClickIsSwallowedByTheHookAndRunsTheTrigger) {
  PX_SetTriggerEvent(MiddleHoldsM());
  Start();
  os::MouseHookMessage click;
  click.message = os::kMsgMiddleDown;
  // The hook swallows (1) the click that the trigger claims, and the trigger itself runs from the
  // raw packets on the library thread.
  EXPECT_EQ(sim.hooks.FeedMouse(click), 1);
  ASSERT_TRUE(sim.raw_input.Feed(MouseEvent(input::kRawMiddleDown)));
  ASSERT_TRUE(sim.raw_input.Feed(MouseEvent(input::kRawMiddleUp)));
  EXPECT_THAT(TakeObservations(), ElementsAre("key 77 down [library thread]", "key 77 up [library thread]"));

  // Injected input on Windows comes from no device: identity empty, and it matches here.
  ASSERT_TRUE(sim.raw_input.Feed(MouseEvent(input::kRawMiddleDown, 0)));
  EXPECT_THAT(TakeObservations(), ElementsAre("key 77 down [library thread]"));

  // A name longer than the buffer ends the handling of the packet.
  sim.raw_input.SetDeviceName(9, std::u16string(1001, u'x'));
  ASSERT_TRUE(sim.raw_input.Feed(MouseEvent(input::kRawMiddleDown, 9)));
  EXPECT_THAT(TakeObservations(), IsEmpty());
}

// Packets reach the host only after PX_EnableRawInput(1), and the event carries the fed buffer's
// own address.
TEST_F(RawInputTest, ForwardingHandsEveryRawInputToTheHost) {
  Start();
  const uint8_t bytes[4] = {1, 2, 3, 4};
  os::RawInputEvent event = MouseEvent(0);
  event.data = bytes;
  event.size = sizeof(bytes);
  ASSERT_TRUE(sim.raw_input.Feed(event));
  EXPECT_THAT(g_events, IsEmpty());
  PX_EnableRawInput(1);
  ASSERT_TRUE(sim.raw_input.Feed(event));
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(g_events[0].kind, PX_EVENT_RAW_INPUT);
  EXPECT_EQ(g_events[0].data, reinterpret_cast<uintptr_t>(bytes));
}

TEST_F(RawInputTest, RawKeysTrackModifiersByScanCodeAndSwitchSlowDown) {
  Start();
  // Slow-down is set to modifier mask 1 with divisor 6. Right Ctrl alone turns it on, and adding
  // left Shift turns it off again.
  PX_SetSlowdoenModifier(1, 6);
  ASSERT_TRUE(sim.raw_input.Feed(KeyEvent(0x1D, 2, 17, os::kMsgKeyDown)));  // right Ctrl (E0)
  EXPECT_EQ(actions::Modes().slowdown_active.load(), 1);
  EXPECT_EQ(actions::Modes().slowdown_divisor.load(), 6);
  ASSERT_TRUE(sim.raw_input.Feed(KeyEvent(0x2A, 0, 16, os::kMsgSysKeyDown)));  // left Shift
  EXPECT_EQ(actions::Modes().slowdown_active.load(), 0);
  // Message 0x0102 is no key message, so it yields no key event: three keys are recorded, not
  // four.
  ASSERT_TRUE(sim.raw_input.Feed(KeyEvent(0x1E, 0, 'A', 0x0102)));  // a character message: not a key
  ASSERT_TRUE(sim.raw_input.Feed(KeyEvent(0x1D, 2, 17, os::kMsgKeyUp)));
  ASSERT_EQ(g_keys.size(), 3u);
  EXPECT_EQ(g_keys[0].modifiers, 0x10u);
  // Flag 2 marks the E0 prefix, which is kept in the scan code: 0x1D becomes 0xE01D.
  EXPECT_EQ(g_keys[0].scan, 0xE01Du);
  EXPECT_EQ(g_keys[1].modifiers, 0x12u);
  // After right Ctrl is released only left Shift remains, so the modifiers go from 0x12 to 0x02.
  EXPECT_EQ(g_keys[2].modifiers, 0x02u);
  EXPECT_EQ(g_keys[2].down, 0u);
  EXPECT_EQ(g_keys[2].vkey, 17u);
}

}  // namespace
}  // namespace px::test
