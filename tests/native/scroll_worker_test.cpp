/*
 * Drives the scroll worker's single step against a simulated desktop and checks which window
 * receives the horizontal scroll, and in what form. Each parameterised Scene builds a frame, a
 * pane and a focus window in one foreground program, and its extra hook can add more windows. It
 * then queues one pending scroll with AddPendingScroll and runs ScrollOneStep once. Posted
 * messages are compared as text lines, using the names that Add records, and injected input is
 * compared through the fixture's observations. The other tests cover collapsing queued notches,
 * the facts recorded on a foreground change, and how those facts are refreshed when no change was
 * reported.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <functional>
#include <map>

#include "actions/action_state.h"
#include "core/settings.h"
#include "input/foreground.h"
#include "input/scroll_worker.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

class ScrollWorkerTest : public SimTest {
 protected:
  // Clears the pending scroll count and the Windows 11 setting, both process-wide, so a leftover
  // step or a flag from an earlier test cannot change this one. The lparam 0xC8012C seen in
  // several scenes is this cursor point: y 200 = 0xC8 in the high half and x 300 = 0x12C in the
  // low half.
  void SetUp() override {
    SimTest::SetUp();
    actions::Modes().pending_scroll = 0;
    core::Settings().is_win11 = false;
    sim.desktop.SetCursor({300, 200});
  }
  // Resets the Windows 11 flag before the base teardown, so a scene that set it leaves nothing
  // behind.
  void TearDown() override {
    core::Settings().is_win11 = false;
    SimTest::TearDown();
  }

 public:
  // Adds a window to the simulated desktop and records its display name for Posted. Every window
  // gets the client origin (100,50). A parent of 0 makes a top-level window, and style and visible
  // feed the scroll-bar scenes.
  os::WindowId Add(const char* name, const std::u16string& window_class, os::WindowId parent = 0,
                   uint32_t style = 0, bool visible = true, const std::u16string& program = u"") {
    sim::SimWindow window;
    window.window_class = window_class;
    window.process_path = program;
    window.parent = parent;
    window.style = style;
    window.visible = visible;
    window.client_origin = {100, 50};
    const os::WindowId id = sim.desktop.AddWindow(window);
    names[id] = name;
    return id;
  }

  // Each posted message as "window message wparam lparam", windows by name.
  Lines Posted() {
    Lines lines;
    for (const auto& m : sim.desktop.TakePostedMessages()) {
      char line[128];
      // The lparam goes through Name as a window id. A window passed there prints by name, and any
      // other value, such as a packed cursor position or 0, prints as hex.
      std::snprintf(line, sizeof(line), "%s 0x%X 0x%llX %s", Name(m.window).c_str(), m.message,
                    static_cast<unsigned long long>(m.wparam), Name(static_cast<os::WindowId>(m.lparam)).c_str());
      lines.push_back(line);
    }
    return lines;
  }

  // Falls back to hex for ids that Add never named; for example, 0 prints as 0x0.
  std::string Name(os::WindowId id) {
    auto found = names.find(id);
    if (found != names.end()) return found->second;
    char text[32];
    std::snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(id));
    return text;
  }

  std::map<os::WindowId, std::string> names;
  // Set by each scene before its extra hook runs, so hooks such as Bar can hang windows under the
  // pane.
  os::WindowId pane = 0;
  os::WindowId edit = 0;
};

// The foreground program: a frame, a pane in it and the focus window in the pane.
struct Scene {
  // The defaults describe a generic program with focus on the edit and a window under the cursor.
  // Scenes override fields with designated initialisers, which must follow this declaration order.
  const char* name;
  std::u16string frame_class = u"Frame";
  std::u16string program = u"C:\\Apps\\app.exe";
  std::u16string pane_class = u"Pane";
  std::u16string focus_class = u"Edit";
  // The program's major file version, which the test shifts into the high 16 bits; the Excel
  // scenes use 16 and 12.
  uint32_t version = 0;
  bool win11 = false;
  bool focus = true;
  bool focus_on_frame = false;  // the focus window is the top-level frame itself
  bool under = true;            // a window lies under the cursor
  // Runs after the frame, pane and edit exist and before the step, to add scroll bars or other
  // windows.
  std::function<void(ScrollWorkerTest&)> extra = nullptr;
  // The sign of the pending scroll; in bar_to_the_left, -1 turns the line-scroll wparam 0x1 into
  // 0x0.
  int direction = 1;
  // The expected posted lines and injected observations; an empty list means nothing of that kind
  // may happen.
  Lines posted = {};
  Lines injected = {};
};

// Lets gtest print a failing parameter by its name.
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class ScrollTargetTest : public ScrollWorkerTest, public ::testing::WithParamInterface<Scene> {};

TEST_P(ScrollTargetTest, ChoosesTheTargetByClass) {
  const Scene& s = GetParam();
  core::Settings().is_win11 = s.win11;
  const os::WindowId frame = Add("frame", s.frame_class, 0, 0, true, s.program);
  sim.desktop.SetFileVersion(s.program, s.version << 16);
  pane = Add("pane", s.pane_class, frame);
  edit = Add("edit", s.focus_class, pane);
  // Without focus, the later scenes expect the target to fall back to the window under the cursor,
  // or to the foreground frame when there is none.
  if (s.focus) sim.desktop.SetFocus(frame, s.focus_on_frame ? frame : edit);
  sim.desktop.SetForeground(frame);
  // A value of 0 means no window lies under the cursor.
  sim.desktop.SetWindowUnderCursor(s.under ? Add("under", u"Under") : 0);
  if (s.extra) s.extra(*this);
  // Drops the messages caused by building the scene, so only the step's own messages are compared.
  sim.desktop.TakePostedMessages();

  actions::AddPendingScroll(s.direction);
  // Returns true because exactly one scroll was pending.
  EXPECT_TRUE(input::ScrollOneStep());
  EXPECT_EQ(Posted(), s.posted);
  EXPECT_EQ(TakeObservations(), s.injected);
}

// A visible bar with style 0 under the pane; vertical_bar_skipped passes style 1 instead, and that
// bar is not chosen.
void Bar(ScrollWorkerTest& t) { t.Add("bar", u"ScrollBar", t.pane); }

// A line scroll arrives as two posts to the pane, wparam 0x1 and then 0x8, with the focus window
// as lparam; in kLineScrollPaneBar the found bar replaces it.
const Lines kLineScrollPaneEdit = {"pane 0x114 0x1 edit", "pane 0x114 0x8 edit"};
const Lines kLineScrollPaneBar = {"pane 0x114 0x1 bar", "pane 0x114 0x8 bar"};
// The one observation expected from scenes whose programs get injected input instead of posted
// messages.
const Lines kHWheel = {"hwheel 120"};

// Each scene's name doubles as the test name through the last lambda. In the PGL scene, 0x9600C8
// matches the cursor (300,200) less the client origin (100,50): x 200 in the low half and y 150 in
// the high half. The second move is 10 pixels further right.
INSTANTIATE_TEST_SUITE_P(
    Classes, ScrollTargetTest,
    ::testing::Values(
        Scene{"no_bar_focus_parent_scrolls", .posted = kLineScrollPaneEdit},
        Scene{"bar_beside_focus", .extra = Bar, .posted = kLineScrollPaneBar},
        Scene{"bar_to_the_left", .extra = Bar, .direction = -1, .posted = {"pane 0x114 0x0 bar", "pane 0x114 0x8 bar"}},
        Scene{"vertical_bar_skipped", .extra = [](ScrollWorkerTest& t) { t.Add("vbar", u"ScrollBar", t.pane, 1); },
              .posted = kLineScrollPaneEdit},
        Scene{"first_visible_bar",
              .extra = [](ScrollWorkerTest& t) {
                // A hidden TScrollBar, then a visible TScrollBar, then a later ScrollBar; the
                // expected target is bar, so the first visible one in child order wins.
                t.Add("hidden", u"TScrollBar", t.pane, 0, false);
                t.Add("bar", u"TScrollBar", t.pane);
                t.Add("later", u"ScrollBar", t.pane);
              },
              .posted = kLineScrollPaneBar},
        Scene{"hidden_bar_remembered",
              .extra = [](ScrollWorkerTest& t) { t.Add("bar", u"ScrollBar", t.pane, 0, false); },
              .posted = kLineScrollPaneBar},
        Scene{"nui_bar_parent_is_target",
              .extra = [](ScrollWorkerTest& t) {
                // The NUIScrollbar sits inside a MozillaWindowClass child of the pane. Here its
                // parent moz gets a horizontal wheel at the cursor, not line scrolls.
                t.Add("nui", u"NUIScrollbar", t.Add("moz", u"MozillaWindowClass", t.pane));
              },
              .posted = {"moz 0x20E 0x780000 0xC8012C"}},
        Scene{"nui_bar_in_visio_focus_is_target", .focus_class = u"VISIOG",
              .extra = [](ScrollWorkerTest& t) {
                // These are the same windows as above, but with VISIOG focus the bar is reached
                // through line scrolls posted to moz.
                t.Add("nui", u"NUIScrollbar", t.Add("moz", u"MozillaWindowClass", t.pane));
              },
              .posted = {"moz 0x114 0x1 nui", "moz 0x114 0x8 nui"}},
        Scene{"bar_in_excel_grid_focus_is_target", .focus_class = u"DirectUIHWND",
              .extra = [](ScrollWorkerTest& t) { t.Add("bar", u"ScrollBar", t.Add("grid", u"EXCEL7", t.pane)); },
              .posted = {"bar 0x114 0x1 bar", "bar 0x114 0x8 bar"}},
        Scene{"bar_in_other_grid_parent_is_target", .focus_class = u"DirectUIHWND",
              .extra = [](ScrollWorkerTest& t) { t.Add("bar", u"ScrollBar", t.Add("grid", u"Grid", t.pane)); },
              .posted = {"grid 0x114 0x1 bar", "grid 0x114 0x8 bar"}},
        Scene{"illustrator_gets_ctrl_wheel", .frame_class = u"illustrator.frame",
              .posted = {"edit 0x20A 0xFF880008 0xC8012C", "under 0x114 0x1 edit", "under 0x114 0x8 edit"}},
        Scene{"mozilla_gets_horizontal_wheel", .focus_class = u"MozillaWindowClass",
              .posted = {"edit 0x20E 0x780000 0xC8012C"}},
        Scene{"itunes_gets_shift_wheel", .pane_class = u"iTunes", .posted = {"under 0x20A 0xFF880004 0x340066"}},
        Scene{"pgl_gets_a_middle_drag_then_line_scrolls", .focus_class = u"PGLView",
              .posted = {"edit 0x200 0x10 0x9600C8", "edit 0x200 0x10 0x9600D2", "pane 0x114 0x1 edit",
                         "pane 0x114 0x8 edit"}},
        Scene{"excel_injects", .program = u"C:\\Office\\EXCEL.EXE", .version = 16, .injected = kHWheel},
        Scene{"old_excel_line_scrolls", .program = u"C:\\Office\\EXCEL.EXE", .version = 12,
              .posted = kLineScrollPaneEdit},
        Scene{"java_injects", .frame_class = u"SunAwtFrame", .injected = kHWheel},
        Scene{"frame_host_injects", .program = u"C:\\Windows\\ApplicationFrameHost.exe", .injected = kHWheel},
        Scene{"notepad_on_windows_11_injects", .frame_class = u"Notepad", .win11 = true, .injected = kHWheel},
        Scene{"notepad_before_windows_11_line_scrolls", .frame_class = u"Notepad", .posted = kLineScrollPaneEdit},
        Scene{"no_focus_no_bar_window_under_cursor", .focus = false,
              .posted = {"under 0x114 0x1 0x0", "under 0x114 0x8 0x0"}},
        // Never window 0: the step would go to the worker's own queue and be lost.
        Scene{"top_level_focus_scrolls_itself", .focus_on_frame = true,
              .posted = {"frame 0x114 0x1 frame", "frame 0x114 0x8 frame"}},
        Scene{"nothing_under_the_cursor_foreground_scrolls", .focus = false, .under = false,
              .posted = {"frame 0x114 0x1 0x0", "frame 0x114 0x8 0x0"}},
        Scene{"illustrator_nothing_under_the_cursor", .frame_class = u"illustrator.frame", .under = false,
              .posted = {"edit 0x20A 0xFF880008 0xC8012C", "edit 0x114 0x1 edit", "edit 0x114 0x8 edit"}},
        Scene{"itunes_nothing_under_the_cursor", .pane_class = u"iTunes", .under = false,
              .posted = {"edit 0x20A 0xFF880004 0x340066"}}),
    [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

// Three queued notches with nothing waiting on them collapse into one step. The first
// ScrollOneStep posts one line-scroll pair, and the second finds nothing pending.
TEST_F(ScrollWorkerTest, NotchesThatArriveWhileTheWorkerIsBusyMakeOneStep) {
  const os::WindowId frame = Add("frame", u"Frame");
  pane = Add("pane", u"Pane", frame);
  edit = Add("edit", u"Edit", pane);
  sim.desktop.SetFocus(frame, edit);
  sim.desktop.SetForeground(frame);
  for (int notch = 0; notch < 3; ++notch) actions::AddPendingScroll(1);  // no worker waits: the pulses are lost
  EXPECT_TRUE(input::ScrollOneStep());
  EXPECT_FALSE(input::ScrollOneStep());
  EXPECT_THAT(Posted(), ElementsAre("pane 0x114 0x1 edit", "pane 0x114 0x8 edit"));
}

TEST_F(ScrollWorkerTest, ForegroundChangeRecordsTheProgramAndTellsTheHost) {
  // Registers a host window so the foreground change is announced to it; it is cleared at the end
  // so later tests post nothing there.
  const os::WindowId host = Add("host", u"PointcraftDialog");
  PX_SetAppHWND(reinterpret_cast<PX_HWND>(host));
  const os::WindowId frame = Add("frame", u"XLMAIN", 0, 0, true, u"C:\\Office\\Excel.exe");
  const os::WindowId child = Add("child", u"EXCEL7", frame);
  sim.desktop.SetFileVersion(u"C:\\Office\\Excel.exe", 12u << 16);
  // The change is reported with the child, yet the recorded top_class is the frame's XLMAIN.
  // Version 12 in the high half marks it as old Excel.
  input::OnForegroundChanged(child);
  sim.desktop.SetForeground(child);
  const input::ForegroundFacts facts = input::CurrentForeground();
  EXPECT_EQ(std::u16string(facts.top_class), u"XLMAIN");
  EXPECT_TRUE(facts.excel);
  EXPECT_TRUE(facts.old_excel);
  EXPECT_FALSE(facts.frame_host);
  // The host gets one post with the changed window's id as wparam and 0 as lparam. The lambda
  // formats the id in the same %llX form that Posted uses.
  EXPECT_THAT(Posted(), ElementsAre("host 0xF3BF 0x" + [&] {
                                      char text[32];
                                      std::snprintf(text, sizeof(text), "%llX", static_cast<unsigned long long>(child));
                                      return std::string(text);
                                    }() + " 0x0"));
  PX_SetAppHWND(nullptr);
}

// Without an OnForegroundChanged call, CurrentForeground still follows each new foreground window:
// a SunAwtFrame takes the horizontal wheel and a plain window does not.
TEST_F(ScrollWorkerTest, ReadersRefreshTheFactsWhenNoChangeWasReported) {
  const os::WindowId java = Add("java", u"SunAwtFrame");
  sim.desktop.SetForeground(java);  // no foreground event arrives
  EXPECT_TRUE(input::TakesHorizontalWheel(input::CurrentForeground()));
  sim.desktop.SetForeground(Add("other", u"Other"));
  EXPECT_FALSE(input::TakesHorizontalWheel(input::CurrentForeground()));
}

}  // namespace
}  // namespace px::test
