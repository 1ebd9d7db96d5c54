/*
 * Drives the mouse and keyboard hook procedures directly and through the simulated hook threads,
 * with a host callback that records each report. HookTest resets the shared trigger table, input
 * state, action modes, panel and host callback before each test and restores them after it. The
 * tests pin down which messages are reported and with which codes, and which are swallowed by
 * claimed buttons, modes, the spotlight or the adjustment panel. They also cover how modifier
 * state drives slowdown and how Escape runs the close steps. The last tests stall the host past
 * the system's hook time-out and check that each hook thread puts its hook back without losing a
 * release.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "actions/action_state.h"
#include "actions/input_synthesis.h"
#include "core/host_events.h"
#include "core/settings.h"
#include "input/close_tools.h"
#include "input/hooks.h"
#include "input/input_state.h"
#include "input/trigger_table.h"
#include "panel_fakes.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reports the host received, in order; the tests read and clear them.
std::vector<PX_MOUSE_EVENT_BLOCK> g_mouse_reports;
std::vector<PX_KEY_EVENT_BLOCK> g_key_reports;
// The value RecordingHost writes into a mouse report's handled field, which the hook procedure
// returns; 0 lets the message pass.
uint32_t g_handled_answer = 0;

// The block is copied before handled is written, so a recorded report keeps the value it arrived
// with.
void RecordingHost(HostEvent event) {
  if (event.kind == PX_EVENT_MOUSE_HOOK) {
    auto* block = reinterpret_cast<PX_MOUSE_EVENT_BLOCK*>(event.data);
    g_mouse_reports.push_back(*block);
    block->handled = g_handled_answer;
  } else if (event.kind == PX_EVENT_KEY) {
    g_key_reports.push_back(*reinterpret_cast<PX_KEY_EVENT_BLOCK*>(event.data));
  }
}

os::MouseHookMessage Mouse(uint32_t message, uint32_t mouse_data = 0, uintptr_t extra = 0) {
  os::MouseHookMessage m;
  m.message = message;
  m.mouse_data = mouse_data;
  m.extra = extra;
  return m;
}

// The scan code is the key code plus 1000, so a report shows which field each value came from; a
// release carries kHookKeyUp.
os::KeyHookMessage Key(uint32_t vk, bool down, uintptr_t extra = 0) {
  os::KeyHookMessage m;
  m.message = down ? os::kMsgKeyDown : os::kMsgKeyUp;
  m.vk = vk;
  m.scan = vk + 1000;
  m.flags = down ? 0 : os::kHookKeyUp;
  m.extra = extra;
  return m;
}

class HookTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    g_mouse_reports.clear();
    g_key_reports.clear();
    g_handled_answer = 0;
    input::Triggers().Clear();
    // Claimed buttons are swallowed only while the raw-input path runs, so every test starts with
    // it on.
    input::Input().raw_input_running = true;
    input::Input().modifiers = 0;
    actions::SetPanelControl(&panel);
    input::ClearActionModes();
    core::SetHostCallback(RecordingHost);
  }
  void TearDown() override {
    actions::SetPanelControl(nullptr);
    core::SetHostCallback(nullptr);
    input::Input().raw_input_running = false;
    // The slowdown test sets this through PX_SetSlowdoenModifier, and clearing it keeps slowdown
    // out of later tests.
    core::Settings().slowdown_modifier = 0;
    SimTest::TearDown();
  }

  // Registers one trigger whose mouse_button mask claims buttons. With 4 | 16, the middle button,
  // the second side button and the horizontal wheel are swallowed, while the first side button
  // passes.
  void ClaimMouseButtons(uint32_t bits) {
    PX_TRIGGER_DEF trigger;
    std::memset(&trigger, 0, sizeof(trigger));
    trigger.mouse_button = bits;
    trigger.function.type = 2;
    PX_SetTriggerEvent(trigger);
  }

  // Drains the recorded mouse reports and returns their codes.
  std::vector<uint32_t> ReportedCodes() {
    std::vector<uint32_t> codes;
    for (const auto& block : g_mouse_reports) codes.push_back(block.code);
    g_mouse_reports.clear();
    return codes;
  }

  FakePanel panel;
};

// Codes are left 1/2, right 3/4, middle 5/6, first side button 7/8, second side button 9/10
// (picked by the high word of mouse_data) and wheel 12. The wheel delta is that high word signed,
// so 240 << 16 gives 240.
TEST_F(HookTest, ButtonsAndWheelAreReportedWithTheirCodes) {
  struct Case {
    uint32_t message;
    uint32_t data;
    uint32_t code;
  } cases[] = {{os::kMsgLeftDown, 0, 1},          {os::kMsgLeftUp, 0, 2},           {os::kMsgRightDown, 0, 3},
               {os::kMsgRightUp, 0, 4},           {os::kMsgMiddleDown, 0, 5},       {os::kMsgMiddleUp, 0, 6},
               {os::kMsgSideDown, 1 << 16, 7},    {os::kMsgSideUp, 1 << 16, 8},     {os::kMsgSideDown, 2 << 16, 9},
               {os::kMsgSideUp, 2 << 16, 10},     {os::kMsgWheel, 0xFF880000u, 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(input::MouseHookProcedure(Mouse(c.message, c.data)), 0) << c.code;
    EXPECT_THAT(ReportedCodes(), ElementsAre(c.code));
  }
  EXPECT_EQ(input::MouseHookProcedure(Mouse(os::kMsgWheel, 240u << 16)), 0);
  ASSERT_EQ(g_mouse_reports.size(), 1u);
  EXPECT_EQ(g_mouse_reports[0].wheel_delta, 240);
  // Motion, a side message naming no button and anything else pass unreported.
  for (uint32_t message : {os::kMsgMouseMove, os::kMsgSideDown, 0x0203u}) {
    EXPECT_EQ(input::MouseHookProcedure(Mouse(message)), 0);
  }
  EXPECT_EQ(g_mouse_reports.size(), 1u);
}

// The report names the innermost window under the cursor and the top of its parent chain, two
// levels up here.
TEST_F(HookTest, ReportNamesTheWindowUnderTheCursorAndItsTopWindow) {
  const os::WindowId top = sim.desktop.AddWindow({u"Frame", u""});
  sim::SimWindow middle_window{u"Pane", u""};
  middle_window.parent = top;
  const os::WindowId middle = sim.desktop.AddWindow(middle_window);
  sim::SimWindow child_window{u"Edit", u""};
  child_window.parent = middle;
  const os::WindowId child = sim.desktop.AddWindow(child_window);
  sim.desktop.SetWindowUnderCursor(child);
  input::MouseHookProcedure(Mouse(os::kMsgLeftDown));
  ASSERT_EQ(g_mouse_reports.size(), 1u);
  EXPECT_EQ(g_mouse_reports[0].window, child);
  EXPECT_EQ(g_mouse_reports[0].top_window, top);
}

TEST_F(HookTest, TheHostSwallowsAMessageBySettingHandled) {
  g_handled_answer = 7;
  EXPECT_EQ(input::MouseHookProcedure(Mouse(os::kMsgLeftDown)), 7);
  EXPECT_EQ(g_mouse_reports[0].handled, 0u);  // 0 on entry
}

// Input that carries kOwnInputMarker passes and is not reported, even for claimed buttons and
// while the panel shows.
TEST_F(HookTest, OwnInputPassesBothHooksUnreported) {
  ClaimMouseButtons(4 | 8);
  panel.SetShowing(true, 1);
  for (uint32_t message : {os::kMsgMiddleDown, os::kMsgSideDown, os::kMsgHWheel, os::kMsgLeftDown}) {
    EXPECT_EQ(input::MouseHookProcedure(Mouse(message, 1 << 16, actions::kOwnInputMarker)), 0);
  }
  EXPECT_EQ(input::KeyHookProcedure(Key(27, true, actions::kOwnInputMarker)), 0);
  EXPECT_THAT(g_mouse_reports, IsEmpty());
  EXPECT_THAT(g_key_reports, IsEmpty());
}

// With raw input running, claimed messages return 1 and go unreported; only the unclaimed first
// side button is reported, as 7.
TEST_F(HookTest, ClaimedButtonsAreSwallowedWhileRawInputRuns) {
  ClaimMouseButtons(4 | 16);
  struct Case {
    uint32_t message;
    uint32_t data;
    intptr_t answer;
  } cases[] = {{os::kMsgMiddleDown, 0, 1},       {os::kMsgMiddleUp, 0, 1},     {os::kMsgSideDown, 2 << 16, 1},
               {os::kMsgSideUp, 2 << 16, 1},     {os::kMsgSideDown, 1 << 16, 0}, {os::kMsgHWheel, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(input::MouseHookProcedure(Mouse(c.message, c.data)), c.answer) << c.message;
  }
  EXPECT_THAT(ReportedCodes(), ElementsAre(7u));

  // Without the raw-input path nothing would carry out their meaning: they pass.
  input::Input().raw_input_running = false;
  for (const Case& c : cases) EXPECT_EQ(input::MouseHookProcedure(Mouse(c.message, c.data)), 0) << c.message;
  // The horizontal wheel has no code, so six passed messages give five reports.
  EXPECT_THAT(ReportedCodes(), ElementsAre(5u, 6u, 9u, 10u, 7u));

  // Cleared mask: the hook stops swallowing.
  input::Input().raw_input_running = true;
  PX_ClearAllTriggerEvent();
  EXPECT_EQ(input::MouseHookProcedure(Mouse(os::kMsgMiddleDown)), 0);
  EXPECT_THAT(ReportedCodes(), ElementsAre(5u));
}

// Motion is swallowed while motion mode or slowdown is on, and the wheel while a wheel mode or the
// spotlight is on; nothing swallowed is reported.
TEST_F(HookTest, ModesTakeMotionAndTheWheel) {
  actions::ActionState& modes = actions::Modes();
  EXPECT_EQ(input::MouseHookProcedure(Mouse(os::kMsgMouseMove)), 0);
  modes.motion_mode = 1;
  EXPECT_EQ(input::MouseHookProcedure(Mouse(os::kMsgMouseMove)), 1);
  modes.motion_mode = 0;
  modes.slowdown_active = 1;
  EXPECT_EQ(input::MouseHookProcedure(Mouse(os::kMsgMouseMove)), 1);
  modes.wheel_mode = 2;
  EXPECT_EQ(input::MouseHookProcedure(Mouse(os::kMsgWheel, 120u << 16)), 1);
  modes.wheel_mode = 0;
  input::Input().spotlight_on = true;
  EXPECT_EQ(input::MouseHookProcedure(Mouse(os::kMsgWheel, 120u << 16)), 1);
  input::Input().spotlight_on = false;
  EXPECT_THAT(g_mouse_reports, IsEmpty());
}

// While the spotlight shows, the wheel it swallows goes to the spotlight's radius, signed.
int g_spotlight_wheel = 0;
// Only wheel messages swallowed while the spotlight shows reach spotlight_wheel: -120 + 240 = 120.
// The wheel before the spotlight shows and the own-input wheel after add nothing.
TEST_F(HookTest, TheSwallowedWheelReachesTheSpotlightOnlyWhileItShows) {
  g_spotlight_wheel = 0;
  input::Input().spotlight_wheel = [](int wheel) { g_spotlight_wheel += wheel; };
  EXPECT_EQ(input::MouseHookProcedure(Mouse(os::kMsgWheel, 120u << 16)), 0);
  EXPECT_EQ(g_spotlight_wheel, 0);
  input::Input().spotlight_on = true;
  EXPECT_EQ(input::MouseHookProcedure(Mouse(os::kMsgWheel, 0xFF880000u)), 1);  // -120
  EXPECT_EQ(input::MouseHookProcedure(Mouse(os::kMsgWheel, 240u << 16)), 1);
  EXPECT_EQ(input::MouseHookProcedure(Mouse(os::kMsgWheel, 120u << 16, actions::kOwnInputMarker)), 0);
  input::Input().spotlight_on = false;
  input::Input().spotlight_wheel = nullptr;
  EXPECT_EQ(g_spotlight_wheel, 120);
}

// While hidden, the panel takes nothing, even with a remembered segment. While showing, it
// swallows right, middle and side buttons, and the wheel too when a segment is hovered (0 and 3
// alike); left buttons always pass. Swallowed messages are not reported, and none of these
// messages draw a line on the panel.
TEST_F(HookTest, ShowingAdjustmentPanelTakesRightMiddleSideAndHoveredWheel) {
  struct Case {
    uint32_t message;
    uint32_t data;
    intptr_t hidden_answer;
    intptr_t shown_answer;   // panel showing, no segment hovered
    intptr_t hovered_answer;
  } cases[] = {
      {os::kMsgRightDown, 0, 0, 1, 1},      {os::kMsgRightUp, 0, 0, 1, 1},       {os::kMsgMiddleDown, 0, 0, 1, 1},
      {os::kMsgMiddleUp, 0, 0, 1, 1},       {os::kMsgSideDown, 1 << 16, 0, 1, 1}, {os::kMsgSideUp, 2 << 16, 0, 1, 1},
      {os::kMsgWheel, 120u << 16, 0, 0, 1}, {os::kMsgLeftDown, 0, 0, 0, 0},      {os::kMsgLeftUp, 0, 0, 0, 0},
  };
  // Hidden: the segment the panel still remembers takes nothing.
  panel.SetShowing(false, 2);
  panel.Hide();
  for (const Case& c : cases) EXPECT_EQ(input::MouseHookProcedure(Mouse(c.message, c.data)), c.hidden_answer);
  EXPECT_THAT(ReportedCodes(), ElementsAre(3u, 4u, 5u, 6u, 7u, 10u, 12u, 1u, 2u));
  panel.SetShowing(false);
  for (const Case& c : cases) EXPECT_EQ(input::MouseHookProcedure(Mouse(c.message, c.data)), c.shown_answer);
  EXPECT_THAT(ReportedCodes(), ElementsAre(12u, 1u, 2u));
  for (int segment : {0, 3}) {
    panel.SetShowing(false, segment);
    for (const Case& c : cases) EXPECT_EQ(input::MouseHookProcedure(Mouse(c.message, c.data)), c.hovered_answer);
    EXPECT_THAT(ReportedCodes(), ElementsAre(1u, 2u)) << segment;
  }
  EXPECT_THAT(panel.TakeLines(), IsEmpty());
}

// Moves reach the panel as cursor lines only while it shows, and a move that motion mode swallows
// still reaches it.
TEST_F(HookTest, MovesReachTheShowingPanelOnly) {
  os::MouseHookMessage move = Mouse(os::kMsgMouseMove);
  move.point = {30, 40};
  EXPECT_EQ(input::MouseHookProcedure(move), 0);
  EXPECT_THAT(panel.TakeLines(), IsEmpty());
  panel.SetShowing(true);
  EXPECT_EQ(input::MouseHookProcedure(move), 0);
  actions::Modes().motion_mode = 1;  // a swallowed move still moves the hover
  move.point = {31, 40};
  EXPECT_EQ(input::MouseHookProcedure(move), 1);
  EXPECT_THAT(panel.TakeLines(), ElementsAre("cursor 30,40", "cursor 31,40"));
  EXPECT_THAT(g_mouse_reports, IsEmpty());
}

// Each report carries the modifier state after its key: right Ctrl gives 0x10, left Shift adds
// 0x02, and releasing right Ctrl leaves 0x02. MergedModifiers folds left and right together, so
// 0x12 gives 0x03, which is Ctrl's 0x01 plus Shift's 0x02.
TEST_F(HookTest, KeysAreReportedWithTheModifierStateAfterThem) {
  EXPECT_EQ(input::KeyHookProcedure(Key(163, true)), 0);  // right Ctrl
  EXPECT_EQ(input::KeyHookProcedure(Key(160, true)), 0);  // left Shift
  EXPECT_EQ(input::KeyHookProcedure(Key('A', true)), 0);
  EXPECT_EQ(input::KeyHookProcedure(Key(163, false)), 0);
  EXPECT_EQ(input::KeyHookProcedure(Key(0, true)), 0);    // outside 1 to 254: not looked at
  EXPECT_EQ(input::KeyHookProcedure(Key(255, true)), 0);
  ASSERT_EQ(g_key_reports.size(), 4u);
  const uint32_t modifiers[] = {0x10, 0x12, 0x12, 0x02};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(g_key_reports[i].modifiers, modifiers[i]) << i;
  EXPECT_EQ(g_key_reports[2].vkey, uint32_t('A'));
  EXPECT_EQ(g_key_reports[2].scan, uint32_t('A') + 1000);
  EXPECT_EQ(g_key_reports[2].down, 1u);
  EXPECT_EQ(g_key_reports[3].down, 0u);
  EXPECT_EQ(input::MergedModifiers(0x12), 0x03);
}

// Slowdown runs while the merged modifiers equal the set combination, here 1 (Ctrl) with divisor
// 8. Turning it on resets the x remainder, and adding Shift to make state 3 ends it. Either Ctrl
// keeps it on until both are up. Each on-off cycle injects one release of key codes 17 and 18,
// marked as own input.
TEST_F(HookTest, SlowDownFollowsTheModifierCombination) {
  actions::ActionState& modes = actions::Modes();
  PX_SetSlowdoenModifier(1, 8);
  modes.slowdown_remainder_x = 5;
  input::KeyHookProcedure(Key(162, true));  // left Ctrl
  EXPECT_EQ(modes.slowdown_active.load(), 1);
  EXPECT_EQ(modes.slowdown_divisor.load(), 8);
  EXPECT_EQ(modes.slowdown_remainder_x.load(), 0);
  input::KeyHookProcedure(Key(160, true));  // Shift as well: merged state 3
  EXPECT_EQ(modes.slowdown_active.load(), 0);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 17 up", "key 18 up"));
  for (const auto& record : sim.input.Records()) EXPECT_EQ(record.extra, actions::kOwnInputMarker);
  input::KeyHookProcedure(Key(160, false));
  EXPECT_EQ(modes.slowdown_active.load(), 1);
  input::KeyHookProcedure(Key(163, true));  // right Ctrl too: still Ctrl
  EXPECT_EQ(modes.slowdown_active.load(), 1);
  input::KeyHookProcedure(Key(162, false));
  EXPECT_EQ(modes.slowdown_active.load(), 1);
  input::KeyHookProcedure(Key(163, false));
  EXPECT_EQ(modes.slowdown_active.load(), 0);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 17 up", "key 18 up"));
}

// Counts how often the close step below runs.
int g_close_requests = 0;
void CountCloseRequest() { ++g_close_requests; }

// The close step runs only while the panel shows: once for the Escape press, once for its release
// and once for px_checkFunctionClose, which gives three fades. Escape itself always passes and is
// always reported.
TEST_F(HookTest, EscapeFadesOutTheShowingPanelOnly) {
  input::AddCloseStep(input::FadeOutAdjustmentPanel);
  EXPECT_EQ(input::KeyHookProcedure(Key(27, true)), 0);
  EXPECT_THAT(panel.TakeLines(), IsEmpty());
  panel.SetShowing(false);
  EXPECT_EQ(input::KeyHookProcedure(Key(27, true)), 0);
  EXPECT_EQ(input::KeyHookProcedure(Key(27, false)), 0);
  px_checkFunctionClose();
  EXPECT_THAT(panel.TakeLines(), ElementsAre("fade 50", "fade 50", "fade 50"));
  EXPECT_EQ(g_key_reports.size(), 3u);  // Escape still reaches the programs
}

// Escape runs the registered close step once, ends the wheel, motion and auto-scroll modes, and is
// still reported and passed.
TEST_F(HookTest, EscapeAsksTheToolsToCloseEndsTheModesAndPasses) {
  input::AddCloseStep(CountCloseRequest);
  actions::Modes().wheel_mode = 3;
  actions::Modes().motion_mode = 1;
  actions::Modes().auto_scroll_step = -1;
  EXPECT_EQ(input::KeyHookProcedure(Key(27, true)), 0);
  EXPECT_EQ(g_close_requests, 1);
  EXPECT_EQ(actions::Modes().wheel_mode.load(), 0);
  EXPECT_EQ(actions::Modes().motion_mode.load(), 0);
  EXPECT_EQ(actions::Modes().auto_scroll_step.load(), 0);
  EXPECT_EQ(g_key_reports.size(), 1u);
}

// Polls, yielding between looks, until the simulation shows the given number of installed hooks
// and all three message loops running; returns false after a million tries.
bool WaitForHooks(int count) {
  for (int i = 0; i < 1000000; ++i) {
    if (sim::Sim().hooks.InstalledHooks() == count && sim::Sim().hooks.RunningLoops() == 3) return true;
    std::this_thread::yield();
  }
  return false;
}

// With no-filter set the mouse hook is left out, so only two hooks are installed, but three loops
// still run. Each round feeds one key through the keyboard hook, giving two reports in all, and
// stopping removes every hook and loop.
TEST_F(HookTest, HookThreadsInstallTheirHooksAndRemoveThemWhenStopped) {
  struct Case {
    int no_filter;
    int hooks;
  } cases[] = {{0, 3}, {1, 2}};  // mouse (unless no-filter), keyboard and foreground
  for (const Case& c : cases) {
    PX_SetNoFilter(c.no_filter);
    ASSERT_TRUE(library.StartInput());
    ASSERT_TRUE(WaitForHooks(c.hooks)) << c.no_filter;
    EXPECT_EQ(sim.hooks.FeedKey(Key('B', true)), 0);
    library.StopInput();
    EXPECT_EQ(sim.hooks.InstalledHooks(), 0);
    EXPECT_EQ(sim.hooks.RunningLoops(), 0);
  }
  PX_SetNoFilter(0);
  EXPECT_EQ(g_key_reports.size(), 2u);
}

// Starts the input threads and waits until every one of them is past its start: the
// raw-input thread sleeps on the shared clock before it enumerates, and a sleep landing
// inside a hook call that a test times would count in that call.
void StartInputAndSettle(library::Library& library) {
  ASSERT_TRUE(library.StartInput());
  ASSERT_TRUE(WaitForHooks(3));
  ASSERT_TRUE(sim::Sim().raw_input.WaitForWindow(10000));  // a bound never reached
}

// A host that takes longer than the system's time-out inside a hook's call.
uint32_t g_stall_ms = 0;
// Sleeps on the simulated clock inside the hook's call, so the simulated system sees the call take
// g_stall_ms, and then records as usual.
void StallingHost(HostEvent event) {
  if (event.kind == PX_EVENT_MOUSE_HOOK || event.kind == PX_EVENT_KEY) {
    os::Current().clock->SleepMs(g_stall_ms);
    RecordingHost(event);
  }
}

// With a 300 ms time-out, a 299 ms call keeps the hook, while a 400 ms call makes the system
// remove it. Messages fed then never reach the library until the next tick lets the hook's thread
// install the hook again. The time-out is set back to 1000 at the end.
TEST_F(HookTest, AHookTheSystemRemovedForItsTimeOutIsPutBack) {
  sim.hooks.SetLowLevelHookTimeout(300);
  ASSERT_NO_FATAL_FAILURE(StartInputAndSettle(library));
  core::SetHostCallback(StallingHost);
  const struct {
    const char* name;
    std::function<void()> feed;
    std::function<size_t()> reports;
  } hooks[] = {
      {"mouse", [&] { sim.hooks.FeedMouse(Mouse(os::kMsgLeftDown)); }, [] { return g_mouse_reports.size(); }},
      {"keyboard", [&] { sim.hooks.FeedKey(Key('K', true)); }, [] { return g_key_reports.size(); }},
  };
  for (const auto& hook : hooks) {
    SCOPED_TRACE(hook.name);
    const int timed_out = sim.hooks.TimedOutHooks();
    g_stall_ms = 299;  // within the time-out: the hook stays
    hook.feed();
    sim.hooks.TickLoops();
    EXPECT_EQ(sim.hooks.TimedOutHooks(), timed_out);
    g_stall_ms = 400;  // the system takes the hook away
    hook.feed();
    ASSERT_EQ(sim.hooks.TimedOutHooks(), timed_out + 1);
    ASSERT_EQ(sim.hooks.InstalledHooks(), 2);
    g_stall_ms = 0;
    const size_t before = hook.reports();
    hook.feed();  // no hook: the library sees nothing
    EXPECT_EQ(hook.reports(), before);
    sim.hooks.TickLoops();  // the hook's thread puts it back
    EXPECT_EQ(sim.hooks.InstalledHooks(), 3);
    hook.feed();
    EXPECT_EQ(hook.reports(), before + 1);
  }
  core::SetHostCallback(RecordingHost);
  library.StopInput();
  EXPECT_EQ(sim.hooks.InstalledHooks(), 0);
  sim.hooks.SetLowLevelHookTimeout(1000);
}

// The library timed its procedure past the time-out but the system kept the hook (a
// call of exactly the time-out, which Windows lets pass, or Wine, which removes none):
// the hook thread still puts it back, and a release that arrives as the old hook comes
// out must reach the library, or the button or key stays held there.
TEST_F(HookTest, AReleaseArrivingWhileTheHookIsPutBackReachesTheLibrary) {
  sim.hooks.SetLowLevelHookTimeout(300);
  ASSERT_NO_FATAL_FAILURE(StartInputAndSettle(library));
  core::SetHostCallback(StallingHost);
  constexpr uint32_t kLeftCtrl = 162;
  const struct {
    const char* name;
    std::function<void()> press;
    std::function<void()> release;
    std::function<bool()> released;
  } hooks[] = {
      {"mouse", [&] { sim.hooks.FeedMouse(Mouse(os::kMsgLeftDown)); },
       [&] { sim.hooks.FeedMouse(Mouse(os::kMsgLeftUp)); },
       [] { return !g_mouse_reports.empty() && g_mouse_reports.back().code == 2; }},
      {"keyboard", [&] { sim.hooks.FeedKey(Key(kLeftCtrl, true)); },
       [&] { sim.hooks.FeedKey(Key(kLeftCtrl, false)); },
       [] {
         // For the keyboard, the release must also clear the held Ctrl from the modifier state,
         // not only be reported.
         return !g_key_reports.empty() && g_key_reports.back().vkey == kLeftCtrl && g_key_reports.back().down == 0 &&
                input::Input().modifiers.load() == 0;
       }},
  };
  for (const auto& hook : hooks) {
    SCOPED_TRACE(hook.name);
    const int timed_out = sim.hooks.TimedOutHooks();
    // A 300 ms call equals the time-out: the system keeps the hook, but the hook's thread replaces
    // it on the next tick all the same.
    g_stall_ms = 300;
    hook.press();
    ASSERT_EQ(sim.hooks.TimedOutHooks(), timed_out);  // the system kept it
    ASSERT_FALSE(hook.released());
    g_stall_ms = 0;
    // The release is fed at the moment the old hook comes out, and it must still be delivered.
    sim.hooks.AfterNextRemoval(hook.release);
    sim.hooks.TickLoops();  // the hook's thread puts its hook back
    EXPECT_TRUE(hook.released());
    EXPECT_EQ(sim.hooks.InstalledHooks(), 3);
  }
  core::SetHostCallback(RecordingHost);
  library.StopInput();
  EXPECT_EQ(sim.hooks.InstalledHooks(), 0);
  sim.hooks.SetLowLevelHookTimeout(1000);
}

}  // namespace
}  // namespace px::test
