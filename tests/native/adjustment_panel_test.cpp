/*
 * Tests the image-editor link, which adjusts and reads back hue, saturation and lightness through
 * a COM session, the scripts it sends, and action code 27, which shows the adjustment panel. Each
 * test runs on the simulated platform. The shell answers editor scripts with a preset text and
 * records them, the desktop decides the foreground window, and a fake panel turns the calls it
 * gets into lines. Action 27 enters editor mode only when its first byte is 1 and the editor's
 * process is in front, and then reads the values before showing the panel.
 */
#include <gmock/gmock.h>

#include <regex>
#include <string>
#include <vector>

#include "actions/action_state.h"
#include "actions/panel/panel_action.h"
#include "actions/image_editor.h"
#include "actions/worker.h"
#include "panel_fakes.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using Lines = std::vector<std::string>;

// ---------------------------------------------------------------------------
// The image-editor link

std::string ValuesOf(const actions::ImageEditorLink& link) {
  // Prints the values as "hue,saturation,lightness", so a whole state compares as one string.
  const actions::EditorValues values = link.Values();
  return std::to_string(values.hue) + "," + std::to_string(values.saturation) + "," +
         std::to_string(values.lightness);
}

class ImageEditorTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    com = sim.shell.OpenComSession();
  }
  void TearDown() override {
    com.reset();
    SimTest::TearDown();
  }

  std::unique_ptr<os::ComSession> com;
  actions::ImageEditorLink link;
};

TEST_F(ImageEditorTest, IncrementsAddUpWithinTheirRanges) {
  struct Step {
    int hue, saturation, lightness;
    const char* values;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"hue to the top", {{175, 0, 0, "175,0,0"}, {5, 0, 0, "180,0,0"}, {1, 0, 0, "180,0,0"}, {-1, 0, 0, "179,0,0"}}},
      {"hue to the bottom", {{-179, 0, 0, "-179,0,0"}, {-2, 0, 0, "-180,0,0"}, {-273, 0, 0, "-180,0,0"}}},
      {"saturation", {{0, 99, 0, "0,99,0"}, {0, 2, 0, "0,100,0"}, {0, -201, 0, "0,-100,0"}}},
      {"lightness", {{0, 0, -99, "0,0,-99"}, {0, 0, -2, "0,0,-100"}, {0, 0, 273, "0,0,100"}}},
      {"all three", {{3, -4, 5, "3,-4,5"}, {0, 0, 0, "3,-4,5"}}},
  };
  // Every script is answered "OK", so each adjustment is taken.
  sim.shell.SetEditorAnswer(u"OK");
  // The link is reset before each case, so its steps add up from 0,0,0. In "hue to the top", 175 +
  // 5 reaches 180, a further +1 stays at the limit, and -1 comes back to 179. Saturation and
  // lightness stop at -100 and 100, whatever size the step has.
  for (const Case& c : cases) {
    link = actions::ImageEditorLink();
    for (const Step& step : c.steps) {
      link.EditorAdjust(step.hue, step.saturation, step.lightness, com.get());
      EXPECT_EQ(ValuesOf(link), step.values) << c.name;
    }
    // Each step applied the values it arrived at.
    EXPECT_EQ(sim.shell.EditorScripts().back(), actions::EditorSettingScript(link.Values())) << c.name;
  }
}

TEST_F(ImageEditorTest, AnEditorThatCannotBeReachedChangesNothing) {
  // With no answer set, the adjustment is not kept and the read fails, leaving 0,0,0.
  link.EditorAdjust(10, 10, 10, com.get());
  EXPECT_FALSE(link.EditorReadValues(com.get()));
  EXPECT_EQ(ValuesOf(link), "0,0,0");
  sim.shell.SetEditorAnswer(u"1,2,3");
  ASSERT_TRUE(link.EditorReadValues(com.get()));
  // Once the shell has no editor, neither an adjustment nor a failed read changes the 1,2,3
  // already read, and no script is recorded. This differs from a wrong answer, which resets the
  // values in the next test.
  sim.shell.Reset();  // the editor is gone
  link.EditorAdjust(10, 10, 10, com.get());
  EXPECT_FALSE(link.EditorReadValues(com.get()));
  link.EditorAdjust(10, 10, 10, nullptr);  // a thread without COM
  EXPECT_EQ(ValuesOf(link), "1,2,3");
  EXPECT_THAT(sim.shell.EditorScripts(), IsEmpty());
}

TEST_F(ImageEditorTest, ReadBackTakesThreeNumbersAndResetsOnAnythingElse) {
  struct Case {
    std::u16string answer;
    bool taken;
    const char* values;
  } cases[] = {
      {u"12,-5,3", true, "12,-5,3"},
      {u"-180,100,-100", true, "-180,100,-100"},
      {u"NO_DOC", false, "0,0,0"},
      {u"NOT_ADJUSTMENT_LAYER", false, "0,0,0"},
      {u"EMPTY_ADJUSTMENT", false, "0,0,0"},
      {u"ERR:General Photoshop error", false, "0,0,0"},
      {u"12,5", false, "0,0,0"},
      {u"12,5,", false, "0,0,0"},
      {u"12,5,3,", false, "0,0,0"},
      {u"", false, "0,0,0"},
      {u"99999999999,1,1", false, "0,0,0"},
  };
  // Before each case the values are set to 7,7,7, so a reset to 0,0,0 shows. Only exactly three
  // comma-separated numbers in range are taken. A status word, an error text, a trailing comma,
  // too few numbers, an empty answer or an out-of-range number clears them.
  for (const Case& c : cases) {
    sim.shell.SetEditorAnswer(u"OK");
    link.EditorAdjust(7, 7, 7, com.get());  // values that a reset would clear
    sim.shell.SetEditorAnswer(c.answer);
    EXPECT_EQ(link.EditorReadValues(com.get()), c.taken) << ValuesOf(link);
    EXPECT_EQ(ValuesOf(link), c.values) << std::string(c.answer.begin(), c.answer.end());
  }
  // The last script sent in the loop is the reading script, not a setting script.
  EXPECT_EQ(sim.shell.EditorScripts().back(), actions::EditorReadingScript());
}

// Every run of digits replaced, so that two scripts that differ only in their numbers
// compare equal.
std::string WithoutNumbers(const os::Text& script) {
  // Each UTF-16 unit is narrowed to a char, which keeps ASCII scripts readable, and every signed
  // integer becomes #.
  const std::string narrow(script.begin(), script.end());
  return std::regex_replace(narrow, std::regex("-?[0-9]+"), "#");
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search resumes one past each match, so overlapping occurrences are counted too.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(EditorScriptTest, OnlyTheThreeValuesChangeAndEachComesTwice) {
  const os::Text low = actions::EditorSettingScript({-180, -100, -100});
  const os::Text high = actions::EditorSettingScript({180, 100, 7});
  // The scripts for the lowest and the highest values differ only in their numbers, so nothing but
  // the three values depends on the input.
  EXPECT_EQ(WithoutNumbers(low), WithoutNumbers(high));
  EXPECT_EQ(Count(std::string(low.begin(), low.end()), "hueSaturation(-180, -100, -100)"), 2u);
  EXPECT_EQ(Count(std::string(high.begin(), high.end()), "hueSaturation(180, 100, 7)"), 2u);
  const std::string script(high.begin(), high.end());
  // The setting script must hold every answer the link tells apart, and the layer kind it checks.
  // The reading script must hold its own status words and the listed keys.
  for (const char* answer : {"'NO_DOC'", "'OK'", "'ERR:'", "LayerKind.HUESATURATION"}) {
    EXPECT_NE(script.find(answer), std::string::npos) << answer;
  }
  const os::Text reading = actions::EditorReadingScript();
  const std::string read(reading.begin(), reading.end());
  for (const char* answer : {"'NO_DOC'", "'NOT_ADJUSTMENT_LAYER'", "'EMPTY_ADJUSTMENT'", "'H   '", "'Strt'", "'Lght'"}) {
    EXPECT_NE(read.find(answer), std::string::npos) << answer;
  }
}

// ---------------------------------------------------------------------------
// Action code 27

class PanelActionTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    actions::SetPanelControl(&panel);
    // Editor mode starts at 0, so each test begins from a known mode.
    actions::Modes().image_editor_mode = 0;
  }
  void TearDown() override {
    actions::SetPanelControl(nullptr);
    SimTest::TearDown();
  }

  // The foreground window's executable path decides whether the editor is in front: the first
  // helper gives it the editor's executable, the second another program's.
  void PhotoshopInFront() { sim.desktop.SetForeground(sim.desktop.AddWindow({u"Photoshop", u"C:\\Adobe\\PHOTOSHOP.EXE"})); }
  void NotepadInFront() { sim.desktop.SetForeground(sim.desktop.AddWindow({u"Notepad", u"C:\\Windows\\notepad.exe"})); }

  FakePanel panel;
};

TEST_F(PanelActionTest, APressShowsThePanelInTheModeOfTheForegroundProgram) {
  struct Case {
    const char* name;
    bool photoshop;
    uint8_t p0;
    int32_t mode;
    Lines panel_lines;
    Lines observed;
  } cases[] = {
      {"normal", false, 0, 0, {"show"}, {}},
      {"editor asked, another program", false, 1, 0, {"show"}, {}},
      {"editor", true, 1, 1, {"show editor [library thread]"}, {"editor read [library thread]"}},
      {"photoshop without the editor byte", true, 0, 0, {"show"}, {}},
      {"photoshop with another byte", true, 2, 0, {"show"}, {}},
  };
  sim.shell.SetEditorAnswer(u"1,2,3");
  for (const Case& c : cases) {
    FakePanel hidden;
    actions::SetPanelControl(&hidden);
    c.photoshop ? PhotoshopInFront() : NotepadInFront();
    // Each case starts from the opposite of the mode it expects, so a mode left unchanged fails.
    // Only the editor in front with first byte 1 gives mode 1. There the read and the showing both
    // happen on the library thread, as their lines show.
    actions::Modes().image_editor_mode = 1 - c.mode;
    EXPECT_THAT(Execute(27, {c.p0}, true), c.observed) << c.name;
    EXPECT_EQ(hidden.TakeLines(), c.panel_lines) << c.name;
    EXPECT_EQ(actions::Modes().image_editor_mode.load(), c.mode) << c.name;
  }
}

TEST_F(PanelActionTest, InEditorModeTheValuesAreReadOnTheWorkerBeforeTheShowing) {
  PhotoshopInFront();
  sim.shell.SetEditorAnswer(u"12,-5,3");
  Execute(27, {1}, true);
  ASSERT_EQ(panel.Calls().size(), 1u);
  const auto effects = sim.shell.Effects();
  ASSERT_EQ(effects.size(), 1u);
  // The editor's effect has an earlier sequence stamp than the panel call, and a thread other than
  // the test's, so the read ran on the worker before the showing.
  EXPECT_LT(effects[0].stamp.sequence, panel.Calls()[0].stamp.sequence);
  EXPECT_NE(effects[0].stamp.thread, std::this_thread::get_id());
  EXPECT_EQ(ValuesOf(actions::ImageEditor()), "12,-5,3");
}

// An action that waited on the worker behind injected input runs there, with the
// worker's COM session: it reads the editor itself instead of posting.
TEST_F(PanelActionTest, WithASessionAtHandTheEditorIsReadWithoutPosting) {
  PhotoshopInFront();
  sim.shell.SetEditorAnswer(u"4,5,6");
  const std::unique_ptr<os::ComSession> com = sim.shell.OpenComSession();
  const uint8_t list[1] = {1};
  // With a session passed in, the action reads on the calling thread, so neither line carries a
  // thread tag.
  actions::RunPanelAction(actions::CopyCall(list, 1, 1, nullptr), com.get());
  EXPECT_THAT(TakeObservations(), ElementsAre("editor read"));
  EXPECT_THAT(panel.TakeLines(), ElementsAre("show editor"));
  EXPECT_EQ(ValuesOf(actions::ImageEditor()), "4,5,6");
}

TEST_F(PanelActionTest, WithoutTheWorkerTheEditorPanelShowsUnread) {
  // With the worker stopped no thread has a COM session, so the panel shows in editor mode with
  // its values unread and no script is sent.
  worker.Stop();
  PhotoshopInFront();
  sim.shell.SetEditorAnswer(u"12,-5,3");
  EXPECT_THAT(Execute(27, {1}, true), IsEmpty());
  EXPECT_THAT(panel.TakeLines(), ElementsAre("show editor"));
  EXPECT_THAT(sim.shell.SessionThreads(), Not(Contains(std::this_thread::get_id())));  // no COM here
  EXPECT_THAT(sim.shell.EditorScripts(), IsEmpty());
}

TEST_F(PanelActionTest, PressesAndReleasesWhileShowing) {
  struct Case {
    const char* name;
    bool showing;
    bool just_shown;
    bool pressed;
    Lines panel_lines;
  } cases[] = {
      {"click without moving, then press", true, true, true, {"fade 50"}},
      {"press while fading", true, false, true, {}},
      {"release after moving", true, false, false, {"fade 100"}},
      {"release without moving", true, true, false, {}},
      {"release before the panel showed", false, false, false, {}},
  };
  for (const Case& c : cases) {
    FakePanel fresh;
    actions::SetPanelControl(&fresh);
    // SetShowing marks the fresh panel as shown, and says whether it was just shown. A press on a
    // just-shown panel fades it after 50 ms, and a release after a move fades it after 100 ms. A
    // release on a just-shown panel, or before any showing, does nothing.
    if (c.showing) fresh.SetShowing(c.just_shown);
    EXPECT_THAT(Execute(27, {0}, c.pressed), IsEmpty()) << c.name;
    EXPECT_EQ(fresh.TakeLines(), c.panel_lines) << c.name;
  }
}

TEST_F(PanelActionTest, WithoutAPanelNothingHappens) {
  // With no panel installed, a press and a release observe nothing and leave editor mode at 0,
  // even with the editor in front.
  actions::SetPanelControl(nullptr);
  PhotoshopInFront();
  sim.shell.SetEditorAnswer(u"1,2,3");
  EXPECT_THAT(Execute(27, {1}, true), IsEmpty());
  EXPECT_THAT(Execute(27, {1}, false), IsEmpty());
  EXPECT_EQ(actions::Modes().image_editor_mode.load(), 0);
}

}  // namespace
}  // namespace px::test
