/*
 * Tests the library's process-wide lifetime, its copy of the model-filter table and its setters
 * against the simulated platform. The lifetime test steps through several stages in one test,
 * because the library starts once per process: start failures under thread limits, a full start,
 * first use of the windows that start lazily, a refused second start, and the free. After each
 * stage it reads the simulated thread log, module holds, hooks, named mutexes and events. The
 * setter tests share a fixture that snapshots the process-wide settings before each test and
 * writes them back afterwards.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "actions/action_state.h"
#include "actions/ring_control.h"
#include "actions/capture_editor_control.h"
#include "ring/app_catalogue.h"
#include "core/host_events.h"
#include "core/library.h"
#include "core/settings.h"
#include "input/raw_mouse.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;

// Counts vendor-report events seen by the first callback. The free at the end must stop its count
// from changing.
std::atomic<int> g_first_calls{0};
std::atomic<int> g_second_calls{0};
// Counts the test's own events; the first enumeration raises event 4 as well.
void FirstHost(HostEvent event) { g_first_calls += event.kind == PX_EVENT_VENDOR_REPORT ? 1 : 0; }
// Never installed successfully, so its count must stay 0 through every refused start.
void SecondHost(HostEvent event) { g_second_calls += event.kind == PX_EVENT_VENDOR_REPORT ? 1 : 0; }

// A copy of a simulated event's fields, so a check cannot see a half-written state.
struct EventSnapshot {
  bool manual_reset;
  bool inheritable;
  bool signalled;
  int sets;
};

// Reads the fields under the event's own lock, because the scroll thread may be setting it
// meanwhile.
EventSnapshot Snapshot(sim::SimEventState& event) {
  std::lock_guard<std::mutex> hold(event.lock);
  return {event.manual_reset, event.inheritable, event.signalled, event.sets};
}

// Feeds a middle-button-down to the simulated mouse hook. A nonzero result means the hook claimed
// the message.
bool Swallowed(sim::SimHooks& hooks) {
  os::MouseHookMessage click;
  click.message = os::kMsgMiddleDown;
  return hooks.FeedMouse(click) != 0;
}

// The library starts once per process, so its whole life is one test.
TEST(LibraryLifeTest, StartsOnceAndStaysFreed) {
  auto& sim = sim::Sim();
  sim.threads.TakeLog();
  // The library has not started yet, so the free has nothing to stop and logs no thread.
  PX_FreeLib();  // before any start: harmless
  PX_SetTriggerEvent(MiddleHoldsM());  // the trigger table lives as long as the module
  // Index of the next event the simulation will create, so EventAt(events_before) is the first
  // event made by the starts below.
  const int events_before = sim.sync.EventsCreated();
  const PX_MODEL_FILTER rows[2] = {{2, 255, 255, 255, 0, 0}, {14, 7, 1, 2, 0x093A, 0x2510}};

  // When the system makes no more threads, the start fails cleanly: it stops what it
  // started, in reverse, and can be tried again.
  sim.threads.LimitThreads(1);
  // Only one thread may start: the capture editor starts, the next start fails, the editor is
  // ended, and 0 is returned.
  EXPECT_EQ(PX_InitLib(SecondHost, rows, 2), 0);
  EXPECT_THAT(sim.threads.TakeLog(), ElementsAre("start capture editor", "end capture editor"));

  // The scroll thread's wake-up, made by the first call: auto-reset, not inherited, and
  // not signalled before there is work, so a waiting thread sleeps.
  const auto wake_up = sim.sync.EventAt(events_before);
  ASSERT_NE(wake_up, nullptr);
  EventSnapshot event = Snapshot(*wake_up);
  EXPECT_FALSE(event.manual_reset);
  EXPECT_FALSE(event.inheritable);
  EXPECT_FALSE(event.signalled);

  // Five threads start and the sixth (the mouse hook, by the later log) is refused. Everything is
  // then ended in exactly the reverse of its start order.
  sim.threads.LimitThreads(5);
  EXPECT_EQ(PX_InitLib(SecondHost, rows, 2), 0);
  sim.threads.LimitThreads(-1);
  EXPECT_THAT(sim.threads.TakeLog(),
              ElementsAre("start capture editor", "start clipboard history", "start action worker",
                          "start scroll worker", "start raw input", "end raw input", "end scroll worker",
                          "end action worker", "end clipboard history", "end capture editor"));
  // After a failed start nothing is left: no threads, no host callback, no module holds, no hook
  // loops and no named mutexes. This is why a retry can succeed.
  EXPECT_EQ(sim.threads.Running(), 0);
  EXPECT_FALSE(core::HasHostCallback());
  EXPECT_EQ(sim.resources.OwnModuleHolds(), 0);
  EXPECT_EQ(sim.hooks.RunningLoops(), 0);
  EXPECT_TRUE(sim.sync.NamedMutexes().empty());

  // With the limit lifted, the start succeeds and returns 1. The two rows are copied, as shown by
  // row 1's last value read back as usb_pid.
  ASSERT_EQ(PX_InitLib(FirstHost, rows, 2), 1);
  EXPECT_EQ(core::Models().count, 2);
  EXPECT_EQ(core::Models().rows[1].usb_pid, 0x2510u);
  EXPECT_THAT(sim.sync.NamedMutexes(), ElementsAre(u"Local\\px_2801MLIB", u"Local\\px_HIGHTLAP"));
  EXPECT_EQ(sim.resources.OwnModuleHolds(), 2)
      << "the worker and the clipboard history's thread keep the module loaded";
  EXPECT_THAT(sim.threads.TakeLog(),
              ElementsAre("start capture editor", "start clipboard history", "start action worker",
                          "start scroll worker", "start raw input", "start mouse hook", "start keyboard hook",
                          "start foreground tracking"));
  // None of these windows exists right after the start; each is made when it is first used.
  for (os::WindowRole role : {os::WindowRole::kNotice, os::WindowRole::kAdjustmentPanel, os::WindowRole::kRingMenu,
                              os::WindowRole::kTranslatorPopup}) {
    EXPECT_EQ(sim.windows.WindowOfRole(role), 0u) << "made on first use: role " << static_cast<int>(role);
  }
  ASSERT_NE(actions::Notices(), nullptr) << "handed to the actions that show notices";
  ASSERT_NE(actions::Panel(), nullptr) << "handed to the action and input paths";
  ASSERT_NE(actions::RingMenuControl(), nullptr) << "handed to the action path";
  // One call per role starts its window thread. Module holds rise from 2 to 6, one per window
  // thread.
  actions::Notices()->Notify(u"first use", 1000, -1, -1);
  actions::Panel()->Show(false);
  actions::RingMenuControl()->SelectVariant(2);
  px_translatorMessage(u"first use", 0, 0, 0);
  EXPECT_THAT(sim.threads.TakeLog(), ElementsAre("start notification window", "start adjustment panel",
                                                 "start ring menu", "start translator popup"));
  EXPECT_EQ(sim.resources.OwnModuleHolds(), 6) << "so do the window threads started on first use";
  for (os::WindowRole role : {os::WindowRole::kNotice, os::WindowRole::kAdjustmentPanel, os::WindowRole::kRingMenu,
                              os::WindowRole::kTranslatorPopup}) {
    // The windows are made without the caller waiting, so the test waits, bounded, for each role's
    // message loop.
    EXPECT_TRUE(sim.windows.WaitForLoops(role, 1, 10000))
        << "made without waiting for it: role " << static_cast<int>(role);
  }
  EXPECT_NE(sim.windows.WindowOfRole(os::WindowRole::kCaptureHelper), 0u);
  EXPECT_NE(actions::CaptureEditor(), nullptr) << "handed to code 37";
  EXPECT_NE(sim.windows.WindowOfRole(os::WindowRole::kClipboardHistory), 0u);
  EXPECT_NE(actions::ClipboardHistory(), nullptr) << "handed to action 36";
  EXPECT_NE(actions::Translator(), nullptr) << "handed to action 22";
  // Even an empty item list builds the catalogue of installed programs.
  PX_SetMenuItems(nullptr, 0);
  EXPECT_TRUE(ring::Catalogue().Built()) << "the item list brings the installed programs";
  EXPECT_EQ(sim.sync.EventAt(events_before), wake_up) << "made once";

  const int sets_before = Snapshot(*wake_up).sets;
  // Action 6 with these parameters sets the wake-up event once per call. A set, unlike a pulse,
  // stays signalled until the auto-reset wait consumes it.
  const uint8_t smooth_two[3] = {0, 2, 0};
  EXPECT_EQ(PX_ExecuteAction(6, smooth_two, 3, 1, nullptr), 1);
  EXPECT_EQ(PX_ExecuteAction(6, smooth_two, 3, 1, nullptr), 1);
  EXPECT_EQ(Snapshot(*wake_up).sets, sets_before + 2);  // set, never pulsed: the scroll thread cannot miss it
  // The hook threads start without being waited on, so the test spins, bounded, until three hooks
  // and three loops run.
  for (int i = 0; i < 1000000 && (sim.hooks.InstalledHooks() < 3 || sim.hooks.RunningLoops() < 3); ++i) {
    std::this_thread::yield();
  }
  EXPECT_EQ(sim.hooks.RunningLoops(), 3);  // mouse hook, keyboard hook, foreground tracking
  EXPECT_EQ(sim.hooks.InstalledHooks(), 3);
  EXPECT_TRUE(sim.raw_input.WaitForWindow(10000));
  EXPECT_TRUE(Swallowed(sim.hooks)) << "the trigger set before the start claims the middle button";
  os::RawInputEvent middle;
  middle.mouse.button_flags = input::kRawMiddleDown;
  // Reset so the single record below can only come from this raw-input middle-down, which the
  // trigger turns into the key 'M'.
  sim.input.Reset();
  ASSERT_TRUE(sim.raw_input.Feed(middle));
  ASSERT_EQ(sim.input.Records().size(), 1u);
  EXPECT_EQ(sim.input.Records()[0].vk, 'M');

  // A second start while running is refused: the model table keeps its two rows, and events still
  // reach the first callback, not the second.
  EXPECT_EQ(PX_InitLib(SecondHost, nullptr, 0), 0);
  EXPECT_EQ(core::Models().count, 2);
  EXPECT_TRUE(core::RaiseHostEvent({PX_EVENT_VENDOR_REPORT, 0, 0, 0}));
  EXPECT_EQ(g_first_calls.load(), 1);
  EXPECT_EQ(g_second_calls.load(), 0);

  PX_FreeLib();
  // The free ends the input threads first, then the workers, then the window threads, each in the
  // order shown.
  EXPECT_THAT(sim.threads.TakeLog(),
              ElementsAre("end foreground tracking", "end keyboard hook", "end mouse hook", "end raw input",
                          "end scroll worker", "end action worker", "end translator popup",
                          "end clipboard history", "end capture editor", "end ring menu", "end adjustment panel",
                          "end notification window"));
  EXPECT_EQ(sim.threads.Running(), 0) << "no thread of the library is left, device workers included";
  // With the callback cleared by the free, raising an event reports that no call was made.
  EXPECT_FALSE(core::RaiseHostEvent({PX_EVENT_ENUMERATION_DONE, 0, 0, 0}));
  EXPECT_EQ(sim.resources.OwnModuleHolds(), 0) << "the worker and the window threads have ended";
  EXPECT_EQ(sim.windows.WindowOfRole(os::WindowRole::kNotice), 0u);
  EXPECT_EQ(sim.windows.WindowOfRole(os::WindowRole::kAdjustmentPanel), 0u);
  EXPECT_EQ(sim.windows.WindowOfRole(os::WindowRole::kClipboardHistory), 0u);
  EXPECT_EQ(actions::ClipboardHistory(), nullptr);
  EXPECT_EQ(sim.windows.WindowOfRole(os::WindowRole::kTranslatorPopup), 0u);
  EXPECT_EQ(actions::Translator(), nullptr);
  EXPECT_EQ(actions::Notices(), nullptr);
  EXPECT_EQ(actions::Panel(), nullptr);
  EXPECT_EQ(sim.windows.WindowOfRole(os::WindowRole::kRingMenu), 0u);
  EXPECT_EQ(actions::RingMenuControl(), nullptr);
  EXPECT_FALSE(ring::Catalogue().Built()) << "the catalogue goes with the ring window";
  EXPECT_EQ(sim.shell.OpenSessions(), 0);
  // Slow work after the library is freed runs on the caller's thread.
  EXPECT_EQ(PX_ExecuteAction(11, nullptr, 0, 1, nullptr), 1);
  EXPECT_EQ(sim.shell.Effects().back().stamp.thread, std::this_thread::get_id());

  EXPECT_EQ(sim.hooks.RunningLoops(), 0);  // every input thread has ended
  EXPECT_EQ(sim.hooks.InstalledHooks(), 0);
  EXPECT_FALSE(sim.raw_input.WindowExists());
  EXPECT_FALSE(core::RaiseHostEvent({PX_EVENT_VENDOR_REPORT, 0, 0, 0}));
  // A second free logs no thread ends and changes nothing.
  PX_FreeLib();  // a second time: harmless
  EXPECT_TRUE(sim.threads.TakeLog().empty());
  // A start after the free is refused and installs no callback. The two named mutexes from the
  // successful start are still counted, and no threads or module holds come back.
  EXPECT_EQ(PX_InitLib(SecondHost, rows, 1), 0);
  EXPECT_FALSE(core::HasHostCallback());
  EXPECT_EQ(g_second_calls.load(), 0);
  EXPECT_EQ(sim.sync.NamedMutexes().size(), 2u);
  EXPECT_EQ(sim.resources.OwnModuleHolds(), 0);
  EXPECT_EQ(sim.threads.Running(), 0);
}

// Each case uses a fresh table, so rows left over from an earlier case cannot pass as copied. A
// count is stored as given, even when negative, but capped at the capacity (250 becomes 200). Rows
// are copied only for a positive count and a non-null table. A null table stores 0.
TEST(ModelTableTest, CopiesWhatIsGivenWithinTheCapacity) {
  std::vector<PX_MODEL_FILTER> rows(250);
  for (size_t i = 0; i < rows.size(); ++i) rows[i].model_id = static_cast<uint16_t>(i + 1);
  struct Case {
    const PX_MODEL_FILTER* table;
    int count;
    int stored;
    int copied;
  } cases[] = {{rows.data(), 3, 3, 3},     {rows.data(), 0, 0, 0},       {rows.data(), -4, -4, 0},
               {nullptr, 5, 0, 0},         {rows.data(), 200, 200, 200}, {rows.data(), 250, 200, 200}};
  for (const Case& c : cases) {
    auto models = std::make_unique<core::ModelTable>();
    core::CopyModelTable(*models, c.table, c.count);
    EXPECT_EQ(models->count, c.stored) << c.count;
    for (int i = 0; i < core::kMaxModelFilters; ++i) {
      EXPECT_EQ(models->rows[i].model_id, i < c.copied ? i + 1 : 0) << c.count << " row " << i;
    }
  }
}

// The settings live as long as the process: each test puts back what it found, or the
// tests after it (notices measured in another font, no raw-input thread) would differ.
class SettersTest : public SimTest {
 protected:
  // Snapshots the settings after the base setup, so TearDown can put back exactly what this test
  // found.
  void SetUp() override {
    SimTest::SetUp();
    found_ = Copy(settings);
  }
  // Restores before the base teardown, the reverse of SetUp's order.
  void TearDown() override {
    Restore(found_);
    SimTest::TearDown();
  }

  // A reference to the single process-wide settings object, not a copy; writes through it outlive
  // the test.
  core::LibrarySettings& settings = core::Settings();

 private:
  struct Found {
    PX_HWND app_window;
    PX_HINSTANCE module_instance;
    const PX_LANGUAGE_TABLE* language;
    int32_t font_size, scaled_font_size, simple_mode, no_filter, active_notify, raw_input_pass_through, tilt;
    uint32_t slowdown_modifier;
    int32_t slowdown_divisor;
    bool is_win11;
    os::Text error_text, font_face;
  };

  // Each atomic is loaded on its own, so the snapshot is not taken as a whole under a single lock.
  static Found Copy(const core::LibrarySettings& from) {
    return {from.app_window.load(),     from.module_instance.load(),        from.language.load(),
            from.font_size.load(),      from.scaled_font_size.load(),       from.simple_mode.load(),
            from.no_filter.load(),      from.active_notify.load(),          from.raw_input_pass_through.load(),
            from.tilt.load(),           from.slowdown_modifier.load(),      from.slowdown_divisor.load(),
            from.is_win11.load(),       from.ErrorText(),                   from.FontFace()};
  }

  // Writes every field captured by Copy back to the shared settings; a field missing here would
  // leak into later tests.
  void Restore(const Found& found) {
    settings.app_window = found.app_window;
    settings.module_instance = found.module_instance;
    settings.language = found.language;
    settings.font_size = found.font_size;
    settings.scaled_font_size = found.scaled_font_size;
    settings.simple_mode = found.simple_mode;
    settings.no_filter = found.no_filter;
    settings.active_notify = found.active_notify;
    settings.raw_input_pass_through = found.raw_input_pass_through;
    settings.tilt = found.tilt;
    settings.slowdown_modifier = found.slowdown_modifier;
    settings.slowdown_divisor = found.slowdown_divisor;
    settings.is_win11 = found.is_win11;
    settings.SetErrorText(found.error_text);
    settings.SetFontFace(found.font_face);
  }

  Found found_{};
};

TEST_F(SettersTest, WordsAreStoredAsGiven) {
  PX_SetActiveNotify(1);
  PX_SetNoFilter(1);
  PX_EnableTilt(5);
  PX_SetHinst(reinterpret_cast<PX_HINSTANCE>(0x1234));
  const PX_LANGUAGE_TABLE table{nullptr, 0};
  PX_SetLanguage(&table);
  EXPECT_EQ(PX_EnableRawInput(7), 7);
  EXPECT_EQ(PX_SetSimpleMode(0), 0);
  EXPECT_EQ(settings.active_notify.load(), 1);
  EXPECT_EQ(settings.no_filter.load(), 1);
  EXPECT_EQ(settings.tilt.load(), 5);
  EXPECT_EQ(settings.module_instance.load(), reinterpret_cast<PX_HINSTANCE>(0x1234));
  EXPECT_EQ(settings.language.load(), &table);
  EXPECT_EQ(settings.raw_input_pass_through.load(), 7);
  EXPECT_EQ(settings.simple_mode.load(), 0);
  PX_SetSimpleMode(3);
}

// Only the low byte of the combination is kept: 0x101 gives 1 and 0xFFFFFFFF gives 0xFF. The
// divisor is stored as given, even 0.
TEST_F(SettersTest, SlowDownModifierKeepsTheLowByte) {
  struct Case {
    unsigned combination;
    int divisor;
    int stored;
  } cases[] = {{0x101, 8, 1}, {0x0F, 4, 15}, {0xFFFFFFFF, 0, 0xFF}, {0, 8, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(PX_SetSlowdoenModifier(c.combination, c.divisor), c.stored);
    EXPECT_EQ(settings.slowdown_modifier.load(), static_cast<uint32_t>(c.stored));
    EXPECT_EQ(settings.slowdown_divisor.load(), c.divisor);
  }
}

TEST_F(SettersTest, FontSizeScalesAndEmptyFaceKeepsThePreviousOne) {
  // The defaults found at the start: face, size, and a scaled size of 40.
  EXPECT_EQ(settings.FontFace(), u"Tahoma");
  EXPECT_EQ(settings.font_size.load(), 28);
  EXPECT_EQ(settings.scaled_font_size.load(), 40);
  const PX_CHAR face[] = {'A', 'r', 'i', 'a', 'l', 0};
  const PX_CHAR empty[] = {0};
  struct Case {
    const PX_CHAR* face;
    int size;
    int scaled;
    std::u16string expected_face;
  } cases[] = {{face, 15, 18, u"Arial"}, {empty, 28, 33, u"Arial"}, {nullptr, 5, 6, u"Arial"}, {face, -10, -12, u"Arial"}};
  for (const Case& c : cases) {
    PX_SetFontSize(c.face, c.size);
    EXPECT_EQ(settings.font_size.load(), c.size);
    EXPECT_EQ(settings.scaled_font_size.load(), c.scaled) << c.size;
    EXPECT_EQ(settings.FontFace(), c.expected_face);
  }
}

TEST_F(SettersTest, ErrorTextIsCopiedAndCutAt256Characters) {
  // Checks the default text before it is replaced.
  EXPECT_EQ(settings.ErrorText(), u"選取內容太長,請縮小範圍");
  std::vector<PX_CHAR> long_text(300, u'e');
  // A 300-character text is stored cut to its first 256 characters.
  PX_SetErrStr(0, long_text.data());
  EXPECT_EQ(settings.ErrorText(), std::u16string(256, u'e'));
}

TEST_F(SettersTest, AppWindowIsStoredAndItsFrameDrawnDark) {
  // A simulated window, so the test can read back whether its frame was set to draw dark.
  const os::WindowId window = sim.desktop.AddWindow({u"PointcraftDialog", u""});
  PX_SetAppHWND(reinterpret_cast<PX_HWND>(window));
  EXPECT_EQ(settings.app_window.load(), reinterpret_cast<PX_HWND>(window));
  EXPECT_TRUE(sim.desktop.Window(window).dark_frame);
}

TEST_F(SettersTest, StopEndsTheCompanionServiceHiddenByTheFullPathOfTaskkill) {
  // SystemRoot supplies the directory, so the command names taskkill by its full path. It runs
  // hidden, as a single shell command.
  sim.shell.SetEnvironment(u"SystemRoot", u"C:\\Windows");
  PX_Stop();
  const auto commands = sim.shell.Commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(DescribeShell(commands[0]),
            "shell open C:\\Windows\\System32\\taskkill.exe [/IM \"zel_service.exe\" /T /F] hidden");
}

}  // namespace
}  // namespace px::test
