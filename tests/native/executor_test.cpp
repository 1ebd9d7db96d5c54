/*
 * Tests PX_ExecuteAction against the simulated platform that SimTest provides. Each call passes an
 * action code, a byte list with its length, a press or release flag and optional text. The test
 * then reads back what the simulation observed, as strings. An observation tagged "[library
 * thread]" came from the worker, and an untagged one ran on the calling thread. The table test
 * pins the press and release output of each code. The fixture tests cover timing, COM session
 * ownership, queue order, the shared mode state in actions::Modes(), brightness stepping, program
 * lookup and input-method handling for the editor zoom.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <thread>

#include "actions/action_state.h"
#include "actions/brightness.h"
#include "actions/worker.h"
#include "panel_fakes.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// One row of the action table: a code, the byte lists passed on press and on release, the text
// argument, and the complete ordered observations expected for each edge. An empty expectation
// means the call must leave no trace.
struct ActionCase {
  const char* name;
  uint8_t code;
  std::vector<uint8_t> press;
  std::vector<uint8_t> release;
  std::u16string text;
  Lines on_press;
  Lines on_release;
};

// gtest prints a failing parameter through this overload, so a failure names the row instead of
// dumping its byte vectors.
void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.name; }

class ActionTableTest : public SimTest, public ::testing::WithParamInterface<ActionCase> {};

// Press and release are each compared as a whole ordered list, so an extra, missing or reordered
// event fails the row.
TEST_P(ActionTableTest, InjectsOrOpensOnTheRightEdge) {
  const ActionCase& c = GetParam();
  EXPECT_THAT(Execute(c.code, c.press, true, c.text), ElementsAreArray(c.on_press));
  EXPECT_THAT(Execute(c.code, c.release, false, c.text), ElementsAreArray(c.on_release));
}

// How to read the rows. For codes 1 and 2 the first byte is 1 on press and 0 on release. For
// clicks the second byte is a button mask: 6 gives right plus middle. Key codes run until the
// first zero, and release sends them in list order. For the wheel the first byte is a signed notch
// count, so 0xFE is -2, which gives -240 at 120 per notch. In that case a third byte of 3 wraps
// the wheel in two held keys. Code 21 does its whole press and release on the press call, and lock
// (32) acts only on release.
INSTANTIATE_TEST_SUITE_P(
    Codes, ActionTableTest,
    ::testing::Values(
        ActionCase{"click_left", 1, {1, 1}, {0, 1}, u"", {"mouse left down"}, {"mouse left up"}},
        ActionCase{"click_right_middle", 1, {1, 6}, {0, 6}, u"",
                   {"mouse right down middle down"}, {"mouse right up middle up"}},
        ActionCase{"click_side", 1, {1, 16}, {0, 16}, u"", {"mouse side down data 2"}, {"mouse side up data 2"}},
        ActionCase{"keys_ctrl_a", 2, {1, 17, 65, 0}, {0, 65, 17}, u"",
                   {"key 17 down", "key 65 down"}, {"key 65 up", "key 17 up"}},
        ActionCase{"keys_stop_at_zero", 2, {1, 17, 0, 65}, {0, 17, 0, 65}, u"", {"key 17 down"}, {"key 17 up"}},
        ActionCase{"keys_extended", 2, {1, 163, 46}, {0, 46, 163}, u"",
                   {"key 163 down ext", "key 46 down ext"}, {"key 46 up ext", "key 163 up ext"}},
        ActionCase{"wheel_press_only", 6, {1, 0, 0}, {}, u"", {"wheel 120"}, {}},
        ActionCase{"wheel_down_two", 6, {0xFE, 0, 0}, {}, u"", {"wheel -240"}, {}},
        ActionCase{"wheel_with_ctrl_shift", 6, {1, 0, 3}, {}, u"",
                   {"key 16 down", "key 17 down", "wheel 120", "key 16 up", "key 17 up"}, {}},
        ActionCase{"this_computer", 10, {}, {}, u"",
                   {"shell open ::{20D04FE0-3AEA-1069-A2D8-08002B30309D} [library thread]"}, {}},
        ActionCase{"calculator", 11, {}, {}, u"", {"shell open calc.exe [library thread]"}, {}},
        ActionCase{"toggle_desktop", 12, {}, {}, u"", {"toggle desktop [library thread]"}, {}},
        ActionCase{"browser", 13, {}, {}, u"", {"shell open http:// [library thread]"}, {}},
        ActionCase{"shortcut", 21, {9, 17, 16, 83}, {9, 17, 16, 83}, u"",
                   {"key 17 down", "key 16 down", "key 83 down", "key 83 up", "key 16 up", "key 17 up"}, {}},
        ActionCase{"open_text", 30, {}, {}, u"https://example.org/a b",
                   {"shell open https://example.org/a b [library thread]"}, {}},
        ActionCase{"open_empty_text", 30, {}, {}, u"", {}, {}},
        ActionCase{"chatgpt", 31, {0}, {0}, u"", {"shell open chatgpt: [library thread]"}, {}},
        ActionCase{"claude", 31, {2}, {2}, u"", {"shell open claude:// [library thread]"}, {}},
        ActionCase{"assistant_unknown", 31, {3}, {3}, u"", {}, {}},
        ActionCase{"lock", 32, {}, {}, u"", {}, {"lock workstation"}},
        ActionCase{"nothing", 33, {1, 2, 3}, {1, 2, 3}, u"", {}, {}},
        ActionCase{"word", 35, {1}, {1}, u"", {"shell open winword.exe [library thread]"}, {}},
        ActionCase{"powerpoint", 35, {2}, {2}, u"", {"shell open POWERPNT.exe [library thread]"}, {}},
        ActionCase{"excel_for_3", 35, {3}, {3}, u"", {"shell open excel.exe [library thread]"}, {}},
        ActionCase{"photoshop", 35, {5}, {5}, u"", {"shell open Photoshop.exe [library thread]"}, {}},
        ActionCase{"illustrator", 35, {6}, {6}, u"", {"shell open Illustrator.exe [library thread]"}, {}},
        ActionCase{"notepad", 35, {7}, {7}, u"", {"shell open notepad.exe [library thread]"}, {}},
        ActionCase{"zoom_in", 38, {1}, {1}, u"", {"key 17 down [library thread]", "wheel 120 [library thread]", "key 17 up [library thread]"}, {}},
        ActionCase{"zoom_out", 38, {0}, {0}, u"", {"key 17 down [library thread]", "wheel -120 [library thread]", "key 17 up [library thread]"},
                   {}},
        ActionCase{"open_default_verb", 41, {}, {}, u"C:\\Tools\\app.exe",
                   {"shell (default) C:\\Tools\\app.exe [library thread]"}, {}},
        ActionCase{"open_default_empty", 41, {}, {}, u"", {}, {}},
        // Tool codes whose windows do not exist do nothing observable.
        ActionCase{"laser_or_spotlight", 14, {1}, {1}, u"", {}, {}},
        ActionCase{"clipboard_history", 36, {}, {}, u"", {}, {}},
        ActionCase{"ring_menu", 34, {1, 1}, {}, u"", {}, {}}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// modes refers to the process-wide mode state that the executor writes. Tests read it, and some
// store into it to imitate the input side, such as a wheel turning.
class ExecutorTest : public SimTest {
 protected:
  actions::ActionState& modes = actions::Modes();
};

// Codes without an action return 256 on both edges, whatever the list holds, while handled codes
// return 1. Nothing at all is observed.
TEST_F(ExecutorTest, CodesOutsideTheTableReturn256AndDoNothing) {
  // The remaining 253 bytes are zero, so the full length of 256 is readable.
  const uint8_t list[256] = {1, 17, 65};
  for (int code : {0, 3, 4, 7, 8, 9, 23, 39, 40, 42, 99, 254, 255}) {
    EXPECT_EQ(PX_ExecuteAction(static_cast<uint8_t>(code), list, 256, 1, nullptr), 256) << code;
    EXPECT_EQ(PX_ExecuteAction(static_cast<uint8_t>(code), list, 256, 0, nullptr), 256) << code;
  }
  EXPECT_THAT(TakeObservations(), IsEmpty());
}

// Only the key press advances the simulated clock, by 2 ms. The release adds no delay.
TEST_F(ExecutorTest, KeysWaitTwoMillisecondsAfterThePressOnly) {
  const uint64_t start = sim.clock.NowMs();
  Execute(2, {1, 17}, true);
  EXPECT_EQ(sim.clock.NowMs(), start + 2);
  Execute(2, {0, 17}, false);
  EXPECT_EQ(sim.clock.NowMs(), start + 2);
}

// The fixture runs a worker. After a mix of actions, exactly one COM session exists, on a thread
// other than the test's, and the library's own module is held once. Stopping the worker drops both
// to zero, which shows that the session and the hold last as long as the worker and not as long as
// any single call.
TEST_F(ExecutorTest, OnlyTheWorkerHoldsComForItsWholeLife) {
  for (uint8_t code : {1, 2, 6, 12, 21, 25, 33}) {
    Execute(code, {1, 17}, true);
    Execute(code, {0, 17}, false);
  }
  const auto threads = sim.shell.SessionThreads();
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_NE(threads[0], std::this_thread::get_id());
  EXPECT_EQ(sim.shell.OpenSessions(), 1);
  EXPECT_EQ(sim.resources.OwnModuleHolds(), 1);
  worker.Stop();
  EXPECT_EQ(sim.shell.OpenSessions(), 0);
  EXPECT_EQ(sim.resources.OwnModuleHolds(), 0);
}

// With the worker stopped, the launch and the brightness step run untagged on this thread. Each
// opens a COM session for its call alone and closes it afterwards.
TEST_F(ExecutorTest, WithoutTheWorkerSlowWorkRunsHereWithComForTheCallOnly) {
  worker.Stop();
  sim.shell.SetBrightness(50);
  EXPECT_THAT(Execute(11, {}, true), ElementsAre("shell open calc.exe"));
  EXPECT_THAT(Execute(26, {}, true), ElementsAre("brightness 40"));
  EXPECT_THAT(Execute(2, {1, 65}, true), ElementsAre("key 65 down"));
  const auto threads = sim.shell.SessionThreads();
  // Two sessions: one for the launch and one for brightness. The key press opened none.
  EXPECT_EQ(std::count(threads.begin(), threads.end(), std::this_thread::get_id()), 2);  // one per slow call
  EXPECT_EQ(sim.shell.OpenSessions(), 0);
  // Releases key 65 so the next test starts with no key held down.
  Execute(2, {0, 65}, false);
}

// Calling PX_ExecuteAction directly means the key press is injected at once on this thread while
// the launch is queued. Waiting for the worker then shows the launch landing after both keys.
TEST_F(ExecutorTest, ALaunchComesAfterTheKeysInjectedBeforeIt) {
  EXPECT_EQ(PX_ExecuteAction(2, std::vector<uint8_t>{1, 17, 65}.data(), 3, 1, nullptr), 1);
  EXPECT_EQ(PX_ExecuteAction(11, nullptr, 0, 1, nullptr), 1);
  actions::WaitForWorker();
  EXPECT_THAT(TakeObservations(), ElementsAre("key 17 down", "key 65 down", "shell open calc.exe [library thread]"));
  // Releases both keys that were left down by the press above.
  Execute(2, {0, 65, 17}, false);
}

// Code 15 with first byte 1 enters wheel mode and stores the second byte as the variant, emitting
// nothing. Releasing while wheel_used is still 0 taps extended key 173 once and leaves the mode.
TEST_F(ExecutorTest, WheelModeReleasedUnusedTapsMuteOnce) {
  EXPECT_THAT(Execute(15, {1, 4}, true), IsEmpty());
  EXPECT_EQ(modes.wheel_mode.load(), 1);
  EXPECT_EQ(modes.wheel_variant.load(), 4);
  EXPECT_THAT(Execute(15, {}, false), ElementsAre("key 173 down ext", "key 173 up ext"));
  EXPECT_EQ(modes.wheel_mode.load(), 0);
}

// A first byte of 2 selects the other mode. Pressing again resets wheel_used to 0, yet the release
// still emits nothing. Both releases clear wheel_mode.
TEST_F(ExecutorTest, WheelModeUsedOrOtherModeDoesNotMute) {
  Execute(15, {1}, true);
  modes.wheel_used.store(1);  // the wheel turned while held
  EXPECT_THAT(Execute(15, {}, false), IsEmpty());
  Execute(15, {2}, true);
  EXPECT_EQ(modes.wheel_used.load(), 0);
  EXPECT_THAT(Execute(15, {}, false), IsEmpty());
  EXPECT_EQ(modes.wheel_mode.load(), 0);
}

// Code 16 zeroes both motion accumulators on press, so stale motion from before cannot leak into
// the new mode. The second half shows that a used release clears motion_used and the mode without
// a tap.
TEST_F(ExecutorTest, MotionModeClearsAccumulatorsAndMutesWhenUnused) {
  modes.motion_accumulator_x.store(7);
  modes.motion_accumulator_y.store(-3);
  Execute(16, {1}, true);
  EXPECT_EQ(modes.motion_mode.load(), 1);
  EXPECT_EQ(modes.motion_accumulator_x.load(), 0);
  EXPECT_EQ(modes.motion_accumulator_y.load(), 0);
  EXPECT_THAT(Execute(16, {}, false), ElementsAre("key 173 down ext", "key 173 up ext"));

  Execute(16, {1}, true);
  modes.motion_used.store(1);
  EXPECT_THAT(Execute(16, {}, false), IsEmpty());
  EXPECT_EQ(modes.motion_used.load(), 0);
  EXPECT_EQ(modes.motion_mode.load(), 0);
}

// In this case a first byte of 3 yields divisor 4. The stored remainders are reset on press so
// leftover fractions do not carry into the slowed movement. Release ends the slowdown.
TEST_F(ExecutorTest, SlowDownLastsWhileHeld) {
  modes.slowdown_remainder_x.store(5);
  modes.slowdown_remainder_y.store(6);
  Execute(19, {3}, true);
  EXPECT_EQ(modes.slowdown_active.load(), 1);
  EXPECT_EQ(modes.slowdown_divisor.load(), 4);
  EXPECT_EQ(modes.slowdown_remainder_x.load(), 0);
  EXPECT_EQ(modes.slowdown_remainder_y.load(), 0);
  Execute(19, {}, false);
  EXPECT_EQ(modes.slowdown_active.load(), 0);
}

// Code 28 sets the auto-scroll step to -1 and code 29 sets it to +1. Release of either returns the
// step to 0.
TEST_F(ExecutorTest, AutoScrollStepLastsWhileHeld) {
  Execute(28, {}, true);
  EXPECT_EQ(modes.auto_scroll_step.load(), -1);
  Execute(28, {}, false);
  EXPECT_EQ(modes.auto_scroll_step.load(), 0);
  Execute(29, {}, true);
  EXPECT_EQ(modes.auto_scroll_step.load(), 1);
  Execute(29, {}, false);
  EXPECT_EQ(modes.auto_scroll_step.load(), 0);
}

// A zero notch count with second byte 0xFD (signed -3) adds -3 to pending_scroll and injects
// nothing. The old total is restored so later tests start from it.
TEST_F(ExecutorTest, SmoothScrollAddsToThePendingTotal) {
  const int32_t before = modes.pending_scroll.load();
  EXPECT_THAT(Execute(6, {0, 0xFD, 0}, true), IsEmpty());
  EXPECT_EQ(modes.pending_scroll.load(), before - 3);
  modes.pending_scroll.store(before);
}

// Release of code 5 does nothing. Press queues two down/up pairs on the worker using the primary
// button, which is right when the buttons are swapped, and takes 60 simulated ms.
TEST_F(ExecutorTest, DoubleClickUsesThePrimaryButtonOnTheWorker) {
  for (bool swapped : {false, true}) {
    SCOPED_TRACE(swapped);
    // Clears input state and drains leftover observations so each pass checks only its own events.
    sim.input.Reset();
    TakeObservations();
    sim.desktop.SetButtonsSwapped(swapped);
    const uint64_t start = sim.clock.NowMs();
    Execute(5, {}, false);
    EXPECT_THAT(TakeObservations(), IsEmpty());
    const std::string b = swapped ? "right" : "left";
    EXPECT_THAT(Execute(5, {}, true),
                ElementsAre("mouse " + b + " down [library thread]", "mouse " + b + " up [library thread]",
                            "mouse " + b + " down [library thread]", "mouse " + b + " up [library thread]"));
    EXPECT_EQ(sim.clock.NowMs(), start + 60);
  }
}

// The cursor at x 2000 lies on the second monitor, which starts at 1920. Press changes nothing.
// Each release advances that monitor's orientation by one and swaps its width and height, so four
// turns return 1280x1024 at orientation 0. The first monitor never moves.
TEST_F(ExecutorTest, RotationHappensOnReleaseAndFourTurnsComeBack) {
  sim.desktop.AddMonitor({0, 0, {1920, 1080, 0}});
  sim.desktop.AddMonitor({1920, 0, {1280, 1024, 0}});
  sim.desktop.SetCursor({2000, 10});
  Execute(24, {}, true);
  EXPECT_EQ(sim.desktop.Monitors()[1].mode.orientation, 0u);
  Execute(24, {}, false);
  os::DisplayMode turned = sim.desktop.Monitors()[1].mode;
  EXPECT_EQ(turned.orientation, 1u);
  EXPECT_EQ(turned.width, 1024u);
  EXPECT_EQ(turned.height, 1280u);
  for (int i = 0; i < 3; ++i) {
    Execute(24, {}, true);
    Execute(24, {}, false);
  }
  os::DisplayMode back = sim.desktop.Monitors()[1].mode;
  EXPECT_EQ(back.orientation, 0u);
  EXPECT_EQ(back.width, 1280u);
  EXPECT_EQ(back.height, 1024u);
  EXPECT_EQ(sim.desktop.Monitors()[0].mode.orientation, 0u);
}

// A cursor at -5,-5 lies on no monitor, so nothing turns even though a display exists.
TEST_F(ExecutorTest, RotationWithoutAMonitorUnderAReadableCursorDoesNothing) {
  sim.desktop.AddMonitor({0, 0, {800, 600, 0}});
  sim.desktop.SetCursor({-5, -5});
  Execute(24, {}, false);
  EXPECT_EQ(sim.desktop.Monitors()[0].mode.orientation, 0u);
  // On the secure desktop the cursor cannot be read: the primary display stays too.
  sim.desktop.SetCursor({0, 0});
  // The cursor reads as unavailable here even though 0,0 is on the monitor.
  sim.desktop.SetCursorReadable(false);
  Execute(24, {}, false);
  EXPECT_EQ(sim.desktop.Monitors()[0].mode.orientation, 0u);
}

// The step moves by 10 in the direction of its sign only, so -7 acts like -1. The result is
// clamped to 0..100, and a zero step leaves the value alone. For example, 95 up gives 100, 11 down
// gives 1, and 8 down gives 0.
TEST(BrightnessTest, StepsOfTenWithinTheRange) {
  struct Case {
    int current, step, expected;
  } cases[] = {{50, 1, 60}, {89, 1, 99}, {90, 1, 100}, {95, 1, 100}, {100, 1, 100}, {50, -1, 40},
               {11, -1, 1}, {10, -1, 0},  {8, -1, 0},   {0, -1, 0},    {50, 0, 50},   {50, -7, 40}};
  for (const Case& c : cases) {
    EXPECT_EQ(actions::NextBrightness(c.current, c.step), c.expected) << c.current << " " << c.step;
  }
}

// A monitor's brightness control whose calls go to a log shared with the notices.
class LoggingBrightness : public os::ComSession {
 public:
  // log is shared with FakeNotices so that reads, writes and notices interleave in one ordered
  // list.
  LoggingBrightness(std::vector<std::string>* log, int current, bool readable, bool writable)
      : log_(log), current_(current), readable_(readable), writable_(writable) {}
  // Fills percent even when unreadable, so the caller must go by the return value and not by the
  // number.
  bool ReadBrightness(int* percent) override {
    log_->push_back("read");
    *percent = current_;
    return readable_;
  }
  // A refused write is still logged, with the suffix " refused", so the test can see it was
  // attempted.
  bool WriteBrightness(int percent) override {
    log_->push_back("write " + std::to_string(percent) + (writable_ ? "" : " refused"));
    return writable_;
  }
  // Not reached by ChangeBrightness in these cases; these are empty so the class can be
  // instantiated.
  void ToggleDesktop() override {}
  bool RunEditorScript(const os::Text&, os::Text*) override { return false; }

 private:
  std::vector<std::string>* log_;
  int current_;
  bool readable_;
  bool writable_;
};

// ChangeBrightness reads first, writes the next value, and shows a notice only after the write
// succeeds. A zero step does not even read. A failed read stops before any write, and a refused
// write shows nothing.
TEST(BrightnessTest, TheNewValueIsShownOnlyOnceTheMonitorTookIt) {
  struct Case {
    const char* name;
    int current, step;
    bool readable, writable;
    Lines log;
  } cases[] = {
      {"up to the top", 95, 1, true, true, {"read", "write 100", "notice 100% 1000 ms at -1,-1"}},
      {"up from 90", 90, 1, true, true, {"read", "write 100", "notice 100% 1000 ms at -1,-1"}},
      {"up from 89", 89, 1, true, true, {"read", "write 99", "notice 99% 1000 ms at -1,-1"}},
      {"down from 11", 11, -1, true, true, {"read", "write 1", "notice 1% 1000 ms at -1,-1"}},
      {"down to the bottom", 8, -1, true, true, {"read", "write 0", "notice 0% 1000 ms at -1,-1"}},
      {"no step", 50, 0, true, true, {}},
      {"unreadable", 50, 1, false, true, {"read"}},
      {"refused", 50, 1, true, false, {"read", "write 60 refused"}},
  };
  for (const Case& c : cases) {
    Lines log;
    LoggingBrightness monitor(&log, c.current, c.readable, c.writable);
    FakeNotices notices(&log);
    actions::ChangeBrightness(c.step, &monitor, &notices);
    EXPECT_EQ(log, c.log) << c.name;
  }
  Lines log;
  LoggingBrightness monitor(&log, 50, true, true);
  // These two calls together log only "read" and "write 60": the missing sink skips the notice,
  // and the missing session skips everything.
  actions::ChangeBrightness(1, &monitor, nullptr);  // no notification window: the step alone
  actions::ChangeBrightness(1, nullptr, nullptr);   // no COM: nothing
  EXPECT_EQ(log, (Lines{"read", "write 60"}));
}

// Code 25 steps up and code 26 steps down, both on the worker. 95 goes up to 100, then down to 90,
// and releasing 26 does nothing.
TEST_F(ExecutorTest, BrightnessActionsChangeTheMonitorFromTheWorkerAndShowTheValue) {
  Lines notices_log;
  FakeNotices notices(&notices_log);
  actions::SetNoticeSink(&notices);
  sim.shell.SetBrightness(95);
  EXPECT_THAT(Execute(25, {}, true), ElementsAre("brightness 100 [library thread]"));
  EXPECT_THAT(Execute(26, {}, true), ElementsAre("brightness 90 [library thread]"));
  EXPECT_THAT(Execute(26, {}, false), IsEmpty());
  EXPECT_EQ(sim.shell.Brightness(), 90);
  EXPECT_THAT(notices_log, ElementsAre("notice 100% 1000 ms at -1,-1", "notice 90% 1000 ms at -1,-1"));
  // Resets the global sink so later tests never reach this local, which is destroyed at the end of
  // the test.
  actions::SetNoticeSink(nullptr);
}

// The simulation has no brightness set, so Brightness() stays -1. The read fails, nothing is
// written and nothing is shown.
TEST_F(ExecutorTest, BrightnessWithoutAControlChangesAndShowsNothing) {
  Lines notices_log;
  FakeNotices notices(&notices_log);
  actions::SetNoticeSink(&notices);
  // A null list with length 256 is accepted and still returns 1.
  EXPECT_EQ(PX_ExecuteAction(25, nullptr, 256, 1, nullptr), 1);
  actions::WaitForWorker();
  EXPECT_EQ(sim.shell.Brightness(), -1);
  EXPECT_THAT(notices_log, IsEmpty());
  actions::SetNoticeSink(nullptr);
}

// Code 31 with byte 1 checks three places in turn. Each file added below moves the choice one step
// up: web address, then the per-user program, then the installed one.
TEST_F(ExecutorTest, CopilotPrefersTheInstalledProgramThenThePerUserOneThenTheWeb) {
  // The profile is not under C:\Users\<name>: the per-user program is found where the
  // system keeps the user's local application data.
  const std::u16string per_user = u"D:\\Profiles\\ann\\AppData\\Local\\Programs\\Copilot\\Copilot.exe";
  sim.shell.SetEnvironment(u"USERNAME", u"ann");
  sim.shell.AddFile(u"C:\\Users\\ann\\AppData\\Local\\Programs\\Copilot\\Copilot.exe");
  sim.shell.SetLocalAppDataFolder(u"D:\\Profiles\\ann\\AppData\\Local");
  EXPECT_THAT(Execute(31, {1}, true), ElementsAre("shell open https://copilot.microsoft.com/ [library thread]"));
  sim.shell.AddFile(per_user);
  EXPECT_THAT(Execute(31, {1}, true), ElementsAre("shell open " + Narrow(per_user) + " [library thread]"));
  sim.shell.AddFile(u"C:\\Program Files\\Microsoft Copilot\\Copilot.exe");
  EXPECT_THAT(Execute(31, {1}, true),
              ElementsAre("shell open C:\\Program Files\\Microsoft Copilot\\Copilot.exe [library thread]"));
}

// Worked length: "D:\" is 3 characters, 228 letters follow, and the suffix
// "\Programs\Copilot\Copilot.exe" is 29 characters, for 260 in total. One more letter gives 261,
// and the lookup falls back to the web address.
TEST_F(ExecutorTest, CopilotPerUserPathLongerThanAPathOrWithoutAFolderIsNotOpened) {
  struct Case {
    std::u16string folder;
    std::string expected;
  } cases[] = {
      // 260 characters in all, then 261.
      {u"D:\\" + std::u16string(228, u'a'),
       "shell open D:\\" + std::string(228, 'a') + "\\Programs\\Copilot\\Copilot.exe [library thread]"},
      {u"D:\\" + std::u16string(229, u'a'), "shell open https://copilot.microsoft.com/ [library thread]"},
      {u"", "shell open https://copilot.microsoft.com/ [library thread]"},
  };
  // This file makes the suffix alone exist, so the empty-folder case shows that a missing folder
  // is refused and not merely that no file is found.
  sim.shell.AddFile(u"\\Programs\\Copilot\\Copilot.exe");
  for (const Case& c : cases) {
    sim.shell.SetLocalAppDataFolder(c.folder);
    sim.shell.AddFile(c.folder + u"\\Programs\\Copilot\\Copilot.exe");
    EXPECT_THAT(Execute(31, {1}, true), ElementsAre(c.expected)) << c.folder.size();
  }
}

// Sets up an input-method window, an edit window linked to it, and a foreground editor window
// linked to the edit window. The executable path is in capitals, while a later test uses mixed
// case, so the match holds either way.
class PhotoshopZoomTest : public ExecutorTest {
 protected:
  void SetUp() override {
    ExecutorTest::SetUp();
    // ime is kept so tests can open it and check requests sent to it.
    ime = sim.desktop.AddWindow({u"IME", u""});
    const os::WindowId edit = sim.desktop.AddWindow({u"Edit", u"", 0, ime});
    sim.desktop.SetForeground(sim.desktop.AddWindow({u"Photoshop", u"C:\\Adobe\\PHOTOSHOP.EXE", edit}));
  }
  os::WindowId ime = 0;
};

// For this foreground window, code 38 holds left Ctrl by scan code 0x1D around a tap of 187 to
// zoom in or 189 to zoom out, all on the worker. Release emits nothing.
TEST_F(PhotoshopZoomTest, HoldsLeftCtrlByScanCodeAndTapsPlusOrMinus) {
  EXPECT_THAT(Execute(38, {1}, true), ElementsAre("scan 0x1D down [library thread]", "key 187 down [library thread]",
                                                  "key 187 up [library thread]", "scan 0x1D up [library thread]"));
  EXPECT_THAT(Execute(38, {0}, true), ElementsAre("scan 0x1D down [library thread]", "key 189 down [library thread]",
                                                  "key 189 up [library thread]", "scan 0x1D up [library thread]"));
  EXPECT_THAT(Execute(38, {1}, false), IsEmpty());
  EXPECT_EQ(sim.desktop.ImeRequests().size(), 2u);  // only the two status questions
}

// An open input method gets the status question (5) and then request 6 with value 0 addressed to
// it, after which it reports closed. Both happen before the zoom keys.
TEST_F(PhotoshopZoomTest, ClosesAnOpenInputMethodFirst) {
  sim.desktop.SetImeOpen(ime, true);
  Execute(38, {1}, true);
  EXPECT_FALSE(sim.desktop.ImeOpen(ime));
  const auto requests = sim.desktop.ImeRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].request, 5u);
  EXPECT_EQ(requests[1].request, 6u);
  EXPECT_EQ(requests[1].value, 0);
  EXPECT_EQ(requests[1].ime, ime);
}

TEST_F(PhotoshopZoomTest, AnInputMethodThatDoesNotAnswerIsLeftAlone) {
  // The trailing true makes this input method leave questions unanswered.
  const os::WindowId silent = sim.desktop.AddWindow({u"IME", u"", 0, 0, false, sim::kLayoutUs, true});
  sim.desktop.SetImeOpen(silent, true);
  const os::WindowId edit = sim.desktop.AddWindow({u"Edit", u"", 0, silent});
  sim.desktop.SetForeground(sim.desktop.AddWindow({u"Photoshop", u"C:\\Adobe\\Photoshop.exe", edit}));
  // The zoom still goes ahead and sends its keys as usual.
  EXPECT_THAT(Execute(38, {1}, true), ElementsAre("scan 0x1D down [library thread]", "key 187 down [library thread]",
                                                  "key 187 up [library thread]", "scan 0x1D up [library thread]"));
  const auto requests = sim.desktop.ImeRequests();
  ASSERT_EQ(requests.size(), 1u);  // the status question, unanswered; no close request
  EXPECT_EQ(requests[0].request, 5u);
}

// Input leaves in the order of the calls: behind a zoom that waits for a slow input
// method, later actions wait on the worker too; launches keep their place.
TEST_F(PhotoshopZoomTest, LaterActionsQueueBehindAZoomThatWaits) {
  // Holding answers stalls the zoom on the worker. Every later call queues behind it, including
  // the mode change, which is why wheel_mode stays 0 until the queue drains.
  sim.desktop.HoldImeAnswers(true);
  const std::vector<uint8_t> press = {1, 17, 65};
  const std::vector<uint8_t> release = {0, 65, 17};
  const std::vector<uint8_t> zoom_in = {1};
  EXPECT_EQ(PX_ExecuteAction(38, zoom_in.data(), 1, 1, nullptr), 1);
  EXPECT_EQ(PX_ExecuteAction(2, press.data(), 3, 1, nullptr), 1);
  EXPECT_EQ(PX_ExecuteAction(11, nullptr, 0, 1, nullptr), 1);
  EXPECT_EQ(PX_ExecuteAction(15, zoom_in.data(), 1, 1, nullptr), 1);
  EXPECT_EQ(PX_ExecuteAction(2, release.data(), 3, 0, nullptr), 1);
  EXPECT_THAT(TakeObservations(), IsEmpty());
  EXPECT_EQ(modes.wheel_mode.load(), 0);
  // Letting answers through drains the queue in call order. The launch keeps its place between the
  // key presses and the key releases.
  sim.desktop.HoldImeAnswers(false);
  actions::WaitForWorker();
  EXPECT_THAT(TakeObservations(),
              ElementsAre("scan 0x1D down [library thread]", "key 187 down [library thread]", "key 187 up [library thread]",
                          "scan 0x1D up [library thread]", "key 17 down [library thread]", "key 65 down [library thread]",
                          "shell open calc.exe [library thread]", "key 65 up [library thread]", "key 17 up [library thread]"));
  EXPECT_EQ(modes.wheel_mode.load(), 1);
  // Leaves wheel mode so later tests start with it cleared.
  Execute(15, {}, false);
  // Once the worker holds no input, key actions run on the caller again.
  EXPECT_THAT(Execute(2, press, true), ElementsAre("key 17 down", "key 65 down"));
  Execute(2, release, false);
}

// With the worker stalled, 40 launches overflow the queue. Those that do not fit run untagged on
// this thread. The two counts together must equal 40, so no launch is lost or doubled.
TEST_F(PhotoshopZoomTest, WhatAFullQueueCannotTakeRunsOnTheCaller) {
  sim.desktop.HoldImeAnswers(true);
  const std::vector<uint8_t> zoom_in = {1};
  EXPECT_EQ(PX_ExecuteAction(38, zoom_in.data(), 1, 1, nullptr), 1);
  constexpr int kLaunches = 40;  // more than the queue holds
  for (int i = 0; i < kLaunches; ++i) EXPECT_EQ(PX_ExecuteAction(11, nullptr, 0, 1, nullptr), 1);
  const auto here = TakeObservations();
  sim.desktop.HoldImeAnswers(false);
  actions::WaitForWorker();
  const auto there = TakeObservations();
  EXPECT_THAT(here, Each(std::string("shell open calc.exe")));
  EXPECT_FALSE(here.empty());
  EXPECT_EQ(std::count(there.begin(), there.end(), "shell open calc.exe [library thread]") + here.size(),
            static_cast<size_t>(kLaunches));
}

TEST_F(ExecutorTest, BadParametersGiveDefinedResults) {
  // Null list, negative and oversized lengths: the list reads as zeros past what is given.
  EXPECT_EQ(PX_ExecuteAction(2, nullptr, 256, 1, nullptr), 1);
  // A negative length is treated as no list.
  EXPECT_EQ(PX_ExecuteAction(21, nullptr, -5, 1, nullptr), 1);
  EXPECT_THAT(TakeObservations(), IsEmpty());

  const uint8_t two[2] = {1, 65};
  // A negative length hides even real data, so key 65 is not pressed.
  EXPECT_EQ(PX_ExecuteAction(2, two, -1, 1, nullptr), 1);
  EXPECT_THAT(TakeObservations(), IsEmpty());
  // A length of 2 reads both bytes: flag 1 and key 65.
  EXPECT_EQ(PX_ExecuteAction(2, two, 2, 1, nullptr), 1);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 65 down"));
  // Releases key 65 before the next case.
  EXPECT_EQ(PX_ExecuteAction(2, two, 2, 0, nullptr), 1);
  TakeObservations();

  // A full list without a zero stops at 256 even when a larger length is given.
  std::vector<uint8_t> keys(300, 65);
  // The bytes are read only up to 256. With no zero present, the first byte is followed by 255
  // codes of 65, each giving one key up.
  EXPECT_EQ(PX_ExecuteAction(2, keys.data(), 1000, 0, nullptr), 1);
  EXPECT_EQ(TakeObservations().size(), 255u);
  // Oversized lengths change nothing for an unknown code, which still returns 256.
  EXPECT_EQ(PX_ExecuteAction(99, keys.data(), 1000, 0, nullptr), 256);
}

// 300 characters with no terminator: only the first 256 reach the launch as its file.
TEST_F(ExecutorTest, TextWithoutTerminatorIsReadUpTo256Characters) {
  std::vector<PX_CHAR> text(300, u'x');  // no terminator anywhere
  EXPECT_EQ(PX_ExecuteAction(30, nullptr, 0, 1, text.data()), 1);
  actions::WaitForWorker();
  const auto commands = sim.shell.Commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].file, std::u16string(256, u'x'));
}

}  // namespace
}  // namespace px::test
