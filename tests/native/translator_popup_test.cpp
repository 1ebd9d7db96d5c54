// The translator popup and its captures: the header, the resize zones and the smallest
// size, the placement, the wait animation on the simulated clock, the capture table
// (what is sent, shown, placed on the clipboard and pasted), and the popup's thread
// with close, language buttons and drags.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "actions/action_state.h"
#include "clipboard_blocks.h"
#include "core/settings.h"
#include "os/sim/sim_clipboard.h"
#include "os/sim/sim_platform.h"
#include "os/threads.h"
#include "popup_fixture.h"
#include "translate/text_capture.h"
#include "translate/translator.h"
#include "translate/translator_layout.h"
#include "translate/translator_popup.h"

namespace px::test {
namespace {

using os::Rect;
using sim::CanvasCall;
using sim::CanvasOp;
using translate::CaptureOutcome;
using ::testing::ElementsAre;


// ---------------------------------------------------------------------------
// The model

TEST(TranslatorHeader, ButtonsFollowTheFontSizeAndTheWidth) {
  // The header height follows the font size, and these two points pin it: size 28 gives 50 and
  // size 15 gives 27.
  EXPECT_EQ(translate::HeaderHeight(28), 50);
  EXPECT_EQ(translate::HeaderHeight(15), 27);
  // With a 50-pixel header each button is a 38-pixel square with a 6-pixel margin (6+38+6=50).
  // Button 0, the close button, sits at the right edge (400-6-38=354). Buttons 1 to 4 run from the
  // left, 44 apart: 6, 50, 94 and 138.
  const translate::HeaderButtonsLayout buttons = translate::HeaderButtonsFor(400, 50);  // side 38
  EXPECT_EQ(PrintRect(buttons.buttons[0]), PrintRect({354, 6, 392, 44}));
  EXPECT_EQ(PrintRect(buttons.buttons[1]), PrintRect({6, 6, 44, 44}));
  EXPECT_EQ(PrintRect(buttons.buttons[2]), PrintRect({50, 6, 88, 44}));
  EXPECT_EQ(PrintRect(buttons.buttons[3]), PrintRect({94, 6, 132, 44}));
  EXPECT_EQ(PrintRect(buttons.buttons[4]), PrintRect({138, 6, 176, 44}));
  // The right and bottom edges (44, 392) belong to no button, so button rectangles are half-open.
  // A point in a gap between buttons or below the header gives -1.
  const struct {
    os::Point at;
    int button;
  } cases[] = {{{6, 6}, 1}, {{43, 43}, 1}, {{44, 20}, -1}, {{50, 20}, 2}, {{175, 43}, 4}, {{200, 20}, -1},
               {{354, 6}, 0}, {{391, 43}, 0}, {{392, 20}, -1}, {{20, 100}, -1}};
  for (const auto& c : cases) EXPECT_EQ(translate::ButtonAt(buttons, c.at), c.button) << c.at.x << "," << c.at.y;
}

// Within 10 pixels of a side, a point gets that side's bit: left 1, right 2, top 4, bottom 8. So x
// 9 is on the left edge and x 10 is not, and x 391 is on the right edge while x 390 is not.
// Corners add two bits, so (399, 299) gives 2+8=10.
TEST(TranslatorHeader, ResizeZonesAlongEachSide) {
  const struct {
    os::Point at;
    int edges;
  } cases[] = {{{200, 100}, 0}, {{9, 100}, 1}, {{10, 100}, 0}, {{391, 100}, 2}, {{390, 100}, 0},
               {{200, 9}, 4},   {{200, 291}, 8}, {{0, 0}, 5},   {{399, 0}, 6},   {{0, 299}, 9}, {{399, 299}, 10}};
  for (const auto& c : cases) EXPECT_EQ(translate::EdgeCode(400, 300, c.at), c.edges) << c.at.x << "," << c.at.y;
}

// With edges 0 the whole rectangle moves. Otherwise only the named edges move, each clamped so
// that the width stays at least 300 and the height at least 200, and the opposite edges never
// move. For example, the left edge moved by +200 on 100..500 would leave a width of 200, so it
// stops at 500-300=200.
TEST(TranslatorSizing, DragsStopAtThreeHundredByTwoHundredWithTheOtherEdgesFixed) {
  const Rect start{100, 100, 500, 400};  // 400 x 300
  const struct {
    const char* name;
    int edges, dx, dy;
    Rect expected;
  } cases[] = {
      {"move", 0, -50, 20, {50, 120, 450, 420}},
      {"right edge wider", translate::kEdgeRight, 30, 0, {100, 100, 530, 400}},
      {"right edge past the least", translate::kEdgeRight, -200, 0, {100, 100, 400, 400}},
      {"left edge past the least", translate::kEdgeLeft, 200, 0, {200, 100, 500, 400}},
      {"top edge past the least", translate::kEdgeTop, 0, 250, {100, 200, 500, 400}},
      {"bottom edge past the least", translate::kEdgeBottom, 0, -250, {100, 100, 500, 300}},
      {"bottom-left corner below both", translate::kEdgeLeft | translate::kEdgeBottom, 300, -300,
       {200, 100, 500, 300}},
      {"top-right corner, only the height too small", translate::kEdgeRight | translate::kEdgeTop, 50, 150,
       {100, 200, 550, 400}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintRect(translate::Dragged(start, c.edges, c.dx, c.dy)), PrintRect(c.expected)) << c.name;
  }
}

// The popup is centred on the cursor's x, and its bottom sits 4 pixels above the cursor:
// 540-300-4=236 and 960-200=760. It is pushed back inside the monitor's left and top edges. The
// left-monitor case shows this also holds for negative coordinates: -1270-240 becomes -1280.
TEST(TranslatorPlacement, CentredAboveTheCursorAndKeptOnItsMonitor) {
  const Rect monitor{0, 0, 1920, 1080};
  const struct {
    const char* name;
    os::Point cursor;
    int width;
    os::Point place;
  } cases[] = {
      {"middle", {960, 540}, 400, {760, 236}},
      {"near the right edge", {1910, 540}, 400, {1710, 236}},
      {"a narrow popup near the right edge", {1910, 540}, 100, {1840, 236}},
      {"near the left edge", {10, 540}, 400, {0, 236}},
      {"near the top", {960, 100}, 400, {760, 0}},
      {"past the bottom", {960, 5000}, 400, {760, 1000}},
  };
  for (const auto& c : cases) {
    const os::Point place = translate::PopupPlace(c.cursor, monitor, c.width, 300);
    EXPECT_EQ(place.x, c.place.x) << c.name;
    EXPECT_EQ(place.y, c.place.y) << c.name;
  }
  const os::Point left = translate::PopupPlace({-1270, 600}, {-1280, 56, 0, 1080}, 480, 300);
  EXPECT_EQ(left.x, -1280);
  EXPECT_EQ(left.y, 296);
  // The initial area starts at (20, 20) and is 300 high. It is 480 wide on a 1920-wide monitor and
  // 300 wide on a 1024-wide one.
  EXPECT_EQ(PrintRect(translate::InitialArea({0, 0, 1920, 1080})), PrintRect({20, 20, 500, 320}));
  EXPECT_EQ(PrintRect(translate::InitialArea({0, 0, 1024, 768})), PrintRect({20, 20, 320, 320}));
}

// Frame n puts the dash at position n mod 5 among four underscores, so frame 5 is frame 0 again.
TEST(TranslatorAnimation, FramesRunTheDashToTheRight) {
  EXPECT_EQ(translate::AnimationFrame(0), u"-____");
  EXPECT_EQ(translate::AnimationFrame(1), u"_-___");
  EXPECT_EQ(translate::AnimationFrame(4), u"____-");
  EXPECT_EQ(translate::AnimationFrame(5), u"-____");
}

// Painting clears the window with the paper colour, fills the 50-pixel header band and then draws
// a 2-pixel outline. Language index i belongs to button i+1, so language 2 fills only button 3, at
// x 94.
TEST(TranslatorPainting, HeaderButtonsWithTheChosenLanguageFilledAndTheText) {
  sim::RecordingCanvas canvas;
  const os::Text text = u"Guten Morgen";
  translate::PopupLook look;
  look.width = 400;
  look.height = 300;
  look.font_face = u"Tahoma";
  look.language = 2;
  look.text = &text;
  EXPECT_FALSE(translate::PaintTranslatorPopup(canvas, look));
  const std::vector<CanvasCall>& calls = canvas.calls;
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0].op, CanvasOp::kClear);
  EXPECT_EQ(calls[0].colour, translate::kPopupPaper);
  EXPECT_EQ(calls[1].op, CanvasOp::kFillRectangle);
  EXPECT_EQ(calls[1].colour, translate::kHeaderBand);
  EXPECT_EQ(calls[1].box.height, 50);
  EXPECT_EQ(calls[2].op, CanvasOp::kRectangle);
  EXPECT_EQ(calls[2].stroke.width, 2);
  std::vector<std::u16string> labels;
  int chosen = 0;
  for (const CanvasCall& call : calls) {
    if (call.op == CanvasOp::kTextCentred) labels.push_back(call.text);
    if (call.op == CanvasOp::kFillRectangle && call.colour == translate::kChosenLanguage) {
      EXPECT_EQ(call.box.x, 94);  // the third button
      ++chosen;
    }
  }
  EXPECT_EQ(chosen, 1);
  // The centred texts are the labels of the four language buttons, from left to right.
  EXPECT_THAT(labels, ElementsAre(u"EN", u"\u65E5", u"\u7E41", u"\u7B80"));
  std::vector<CanvasCall> cross;
  for (const CanvasCall& call : calls) {
    if (call.op == CanvasOp::kLine) cross.push_back(call);
  }
  ASSERT_EQ(cross.size(), 2u) << "the close mark";
  // The cross is drawn a quarter of the 38-pixel close square in from each side: 38/4=9.5, so
  // 354+9.5 and 44-9.5.
  EXPECT_EQ(cross[0].points[0].x, 354 + 9.5f);  // the close square (354,6)-(392,44), a quarter in
  EXPECT_EQ(cross[0].points[1].y, 44 - 9.5f);
  // The body text is painted last, 7 pixels in from the left and 7 below the 50-pixel header.
  EXPECT_EQ(calls.back().op, CanvasOp::kText);
  EXPECT_EQ(calls.back().text, u"Guten Morgen");
  EXPECT_EQ(calls.back().points[0].x, 7);
  EXPECT_EQ(calls.back().points[0].y, 57);
}

// ---------------------------------------------------------------------------
// Captures

// The program in front: Ctrl+C copies its selection (nothing when none), Ctrl+V pastes
// the clipboard's text over it.
class ProgramInFront : public os::InputPort {
 public:
  // Every record is logged as "vk down" or "vk up", and key-ups do nothing else. A 'C' key-down
  // with a selection puts the selection on the clipboard as if from another program, and a 'V'
  // key-down records the clipboard's text as pasted. The return value reports every record as
  // injected.
  int Inject(const os::InputRecord* records, int count) override {
    for (int i = 0; i < count; ++i) {
      const os::InputRecord& r = records[i];
      keys.push_back(std::to_string(r.vk) + ((r.flags & os::kKeyUp) ? " up" : " down"));
      EXPECT_EQ(r.extra, 12180305u) << "the library's own keys";
      if ((r.flags & os::kKeyUp) != 0) continue;
      if (r.vk == 'C' && !selection.empty()) {
        std::vector<os::ClipboardBlock> blocks = {TextBlock(selection)};
        if (private_copy) {
          // The extra block in this registered format carries no data, and its presence is what
          // turns the copy into the kPrivate outcome in the table below.
          blocks.push_back({sim::Clipboards().RegisterFormat(u"ExcludeClipboardContentFromMonitorProcessing"), {}});
        }
        sim::Clipboards().PutFromOtherProgram(blocks);
        if (busy_after_copy) sim::Clipboards().SetBusy(true);  // another program holds it next
      }
      if (r.vk == 'V') pasted.push_back(ClipboardText());
    }
    return count;
  }
  // Layout and scan codes come from the simulator, so the keys the capture builds match those it
  // would build without this port.
  os::KeyboardLayout ForegroundLayout() override { return sim::Sim().input.ForegroundLayout(); }
  uint16_t ScanCodeOf(uint16_t vk, os::KeyboardLayout layout) override {
    return sim::Sim().input.ScanCodeOf(vk, layout);
  }

  std::u16string selection;
  bool busy_after_copy = false;
  bool private_copy = false;  // a password manager's copy
  std::vector<std::string> keys;
  std::vector<std::u16string> pasted;
};

// Each row gives the selection and how the clipboard behaves, the two options and the two
// services' answers. It then gives the expected outcome, the texts shown in order, the texts sent,
// the clipboard afterwards, what was pasted and the source remembered for later re-translation.
struct CaptureCase {
  const char* name;
  std::u16string selection;
  int clipboard;  // kReadable, kBusyAfterCopy or kPrivateCopy
  bool replace;
  bool summary;
  std::u16string translation;                  // the translation service's answer
  std::optional<std::u16string> summary_text;  // the summary service's
  CaptureOutcome outcome;
  std::vector<std::u16string> shown;
  std::vector<std::u16string> sent;
  std::u16string clipboard_after;
  std::vector<std::u16string> pasted;
  std::u16string remembered;
};

// These values select ProgramInFront's clipboard behaviour for a row.
enum { kReadable, kBusyAfterCopy, kPrivateCopy };

class CaptureTable : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureTable, SendsShowsPlacesAndPastes) {
  const CaptureCase& c = GetParam();
  // An earlier text is placed on the clipboard so each row can tell whether the capture left it,
  // replaced it with the copy, or replaced it with the result.
  sim::Sim().Reset();
  sim::Clipboards().Reset();
  sim::Clipboards().PutFromOtherProgram({TextBlock(u"password")});
  ProgramInFront program;
  program.selection = c.selection;
  os::Platform platform = os::Current();
  platform.input = &program;

  std::vector<std::u16string> shown, sent;
  std::vector<std::string> steps;
  std::u16string remembered;
  translate::CaptureServices services;
  // Both service fakes log the text and a "request" step, so the step order can be checked against
  // the wait callbacks.
  services.translate = [&](const os::Text& text) {
    sent.push_back(text);
    steps.push_back("request");
    return c.translation;
  };
  services.summarize = [&](const os::Text& text) {
    sent.push_back(text);
    steps.push_back("request");
    return c.summary_text;
  };
  services.start_waiting = [&] { steps.push_back("wait"); };
  services.stop_waiting = [&] { steps.push_back("stop"); };
  services.show = [&](const os::Text& text) { shown.push_back(text); };
  // The popup never reports itself dismissed, so every capture runs to its end.
  services.dismissed = [] { return false; };
  services.remember_source = [&](const os::Text& text) { remembered = text; };
  program.busy_after_copy = c.clipboard == kBusyAfterCopy;
  program.private_copy = c.clipboard == kPrivateCopy;
  // Byte 0 of the options turns on replacing the selection and byte 1 turns on summary mode.
  const uint8_t parameters[2] = {uint8_t(c.replace ? 1 : 0), uint8_t(c.summary ? 1 : 0)};
  // "too long" is what the TooLong row shows when the translation answers _ERR_LEN; the answer
  // _ERR shows "Connect error..." instead.
  const CaptureOutcome outcome = translate::RunCapture(translate::CaptureOptionsFrom(parameters, 2), services,
                                                       platform, sim::Clipboards(), u"too long");
  // ProgramInFront may have left the clipboard busy, so it is freed before the clipboard is read.
  sim::Clipboards().SetBusy(false);
  EXPECT_EQ(outcome, c.outcome);
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(sent, c.sent);
  EXPECT_EQ(ClipboardText(), c.clipboard_after);
  EXPECT_EQ(program.pasted, c.pasted);
  EXPECT_EQ(remembered, c.remembered);
  // Whenever something was sent, there was exactly one request, with the wait started before it
  // and stopped after it.
  if (!sent.empty()) {
    EXPECT_THAT(steps, ElementsAre("wait", "request", "stop"));
  }
  // Every capture begins with Ctrl+C: key 17 down, key 67 ('C') down and up, then key 17 up.
  ASSERT_GE(program.keys.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(program.keys.begin(), program.keys.begin() + 4),
              ElementsAre("17 down", "67 down", "67 up", "17 up"));
}

// When text was copied, "" is shown first to empty the popup. Replacing pastes the result and
// shows nothing more, and a failure shows an error and leaves the copied text on the clipboard.
// Summary mode remembers no source, and the remembered source is trimmed while the sent text is
// not. An empty selection, a busy clipboard or a private copy sends nothing.
const CaptureCase kCaptures[] = {
    {"TranslateAndShow", u"Hello", kReadable, false, false, u"Hallo", {}, CaptureOutcome::kShown, {u"", u"Hallo"},
     {u"Hello"}, u"Hallo", {}, u"Hello"},
    {"Replace", u"Hello", kReadable, true, false, u"Hallo", {}, CaptureOutcome::kPasted, {u""}, {u"Hello"}, u"Hallo",
     {u"Hallo"}, u"Hello"},
    {"Summary", u"A long text", kReadable, false, true, u"", u"Short", CaptureOutcome::kShown, {u"", u"Short"},
     {u"A long text"}, u"Short", {}, u""},
    {"SummaryReplacing", u"A long text", kReadable, true, true, u"", u"Short", CaptureOutcome::kPasted, {u""},
     {u"A long text"}, u"Short", {u"Short"}, u""},
    {"FailedSummaryIsAFailure", u"A long text", kReadable, true, true, u"", std::nullopt, CaptureOutcome::kFailed,
     {u"", u"Connect error..."}, {u"A long text"}, u"A long text", {}, u""},
    {"TooLong", u"x", kReadable, true, false, u"_ERR_LEN", {}, CaptureOutcome::kFailed, {u"", u"too long"}, {u"x"}, u"x",
     {}, u"x"},
    {"NoAnswer", u"x", kReadable, false, false, u"_ERR", {}, CaptureOutcome::kFailed, {u"", u"Connect error..."}, {u"x"},
     u"x", {}, u"x"},
    {"NothingSelectedSendsNothing", u"", kReadable, false, false, u"never", {}, CaptureOutcome::kNothingCopied, {}, {},
     u"password", {}, u""},
    {"ClipboardBusy", u"Hello", kBusyAfterCopy, false, false, u"never", {}, CaptureOutcome::kNoText, {}, {}, u"Hello", {}, u""},
    {"WhiteSpaceIsSentButNotRemembered", u"  \t ", kReadable, false, false, u" ", {}, CaptureOutcome::kShown,
     {u"", u" "}, {u"  \t "}, u" ", {}, u""},
    {"TrimmedForMemoryOnly", u"  Hi  ", kReadable, false, false, u"Salut", {}, CaptureOutcome::kShown,
     {u"", u"Salut"}, {u"  Hi  "}, u"Salut", {}, u"Hi"},
    {"PrivateCopySendsNothing", u"hunter2", kPrivateCopy, false, false, u"never", {}, CaptureOutcome::kPrivate, {}, {},
     u"hunter2", {}, u""},
};

// Each instance is named after its row's name field.
INSTANTIATE_TEST_SUITE_P(Captures, CaptureTable, ::testing::ValuesIn(kCaptures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The popup's thread

// A translation service that answers only when the test lets it.
class HeldService {
 public:
  // Each call records the text and the current target language, wakes any waiter and then blocks
  // until more releases than answers have been given. A Release made before a request therefore
  // lets that request through at once.
  os::Text Translate(const os::Text& text) {
    std::unique_lock<std::mutex> hold(lock_);
    requests_.push_back(text);
    languages_.push_back(translate::TargetLanguage());
    changed_.notify_all();
    changed_.wait(hold, [this] { return released_ > answered_; });
    ++answered_;
    return u"answer " + text;
  }
  // This blocks until at least count requests have reached Translate, counting all of them since
  // the start.
  void WaitForRequests(size_t count) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return requests_.size() >= count; });
  }
  void Release() {
    std::lock_guard<std::mutex> hold(lock_);
    ++released_;
    changed_.notify_all();
  }
  std::vector<int> Languages() {
    std::lock_guard<std::mutex> hold(lock_);
    return languages_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<os::Text> requests_;
  std::vector<int> languages_;
  int released_ = 0;
  int answered_ = 0;
};

class TranslatorPopupTest : public PopupTest {
 protected:
  // The language is reset to 0 and the font size set to 28, which gives the 50-pixel header used
  // below. The popup starts on two monitors side by side, with the cursor at (960, 540) on the
  // first.
  void SetUp() override {
    SimTest::SetUp();
    translate::SetTargetLanguage(0);
    core::Settings().font_size.store(28);
    StartPopup({{0, 0, {1920, 1080, 0}}, {1920, 0, {1280, 1024, 0}}}, {960, 540}, [this] { return popup.Start(); },
               os::WindowRole::kTranslatorPopup);
  }
  // Two releases free any request still held here, such as the first translation and a
  // re-translation, so the popup's work can end before Stop.
  void TearDown() override {
    service.Release();
    service.Release();
    WaitIdle();
    popup.Stop();
    translate::SetTargetLanguage(0);
    SimTest::TearDown();
  }

  // Until the capture or re-translation has ended and the popup handled what it posted.
  void WaitIdle() {
    // This spins for a bounded number of yields rather than forever, then checks that the popup is
    // idle. Settle delivers what the popup posted to its window.
    for (int i = 0; i < 10000000 && popup.Busy(); ++i) std::this_thread::yield();
    EXPECT_FALSE(popup.Busy());
    sim.windows.Settle();
  }

  // The text the popup shows last.
  std::u16string ShownText() {
    // The header labels are centred texts, so the first plain text call is the body.
    for (const CanvasCall& call : sim.windows.LastPaint()) {
      if (call.op == CanvasOp::kText) return call.text;
    }
    return u"";
  }

  // The client point is offset by the window's top-left corner, since the simulator takes pointer
  // positions in screen coordinates.
  bool Press(os::Point client) {
    const Rect area = sim.windows.State(window).area;
    os::PointerEvent press;
    press.action = os::PointerAction::kDown;
    press.button = os::PointerButton::kLeft;
    press.point = {area.left + client.x, area.top + client.y};
    return sim.windows.SendPointer(window, press);
  }

  void StartHeldCapture(const std::u16string& selection) {
    program.selection = selection;
    // A null parameter pointer with count 0 gives the default options: translate and show.
    ASSERT_TRUE(popup.StartCapture(nullptr, 0));
  }

  ProgramInFront program;
  // The platform is a copy of the current one with its input pointed at this fixture's program,
  // which is declared before it.
  os::Platform platform = [this] {
    os::Platform with_program = os::Current();
    with_program.input = &program;
    return with_program;
  }();
  HeldService service;
  // The popup is declared after platform and service, which it uses, so they are built before it.
  // Its summary call always gives nullopt.
  translate::TranslatorPopup popup{platform, os::Threads(),
                                   translate::WebCalls{[this](const os::Text& t) { return service.Translate(t); },
                                                       [](const os::Text&) { return std::optional<os::Text>(); }}};
};

// A 480x300 popup is centred above (960, 540): 960-240=720 and 540-300-4=236. A later message
// keeps that place even after the cursor moves to the second monitor.
TEST_F(TranslatorPopupTest, AMessageShowsAHiddenPopupAboveTheCursorAndNeverMovesAShownOne) {
  EXPECT_FALSE(sim.windows.State(window).visible) << "made hidden";
  popup.Message(u"first");
  sim.windows.Settle();
  sim::SimWindowState state = sim.windows.State(window);
  EXPECT_TRUE(state.visible);
  EXPECT_FALSE(state.options.takes_keyboard) << "shown without activation";
  EXPECT_EQ(PrintRect(state.area), PrintRect({720, 236, 1200, 536}));  // 480 x 300 above (960, 540)
  EXPECT_EQ(ShownText(), u"first");
  sim.desktop.SetCursor({2500, 900});  // the other monitor
  popup.Message(u"second");
  sim.windows.Settle();
  EXPECT_EQ(PrintRect(sim.windows.State(window).area), PrintRect({720, 236, 1200, 536}));
  EXPECT_EQ(ShownText(), u"second");
}

// The held request keeps the capture busy. The first step of 10 ms and then each step of 150 ms
// advance one frame, starting at frame 1. After 5000 ms more the timer is gone, and the last frame
// stays until the answer replaces it.
TEST_F(TranslatorPopupTest, TheWaitAnimationRunsOnItsTimersAndStopsAfterFiveSeconds) {
  StartHeldCapture(u"Hello");
  service.WaitForRequests(1);
  sim.windows.Settle();
  std::vector<std::u16string> frames;
  for (int step = 0; step < 6; ++step) {
    sim.windows.RunTimersFor(step == 0 ? 10 : 150);
    frames.push_back(ShownText());
  }
  EXPECT_THAT(frames, ElementsAre(u"_-___", u"__-__", u"___-_", u"____-", u"-____", u"_-___"));
  sim.windows.RunTimersFor(5000);
  EXPECT_TRUE(sim.windows.Timers(window).empty()) << "the limit stopped it";
  const std::u16string last = ShownText();
  sim.windows.RunTimersFor(1000);
  EXPECT_EQ(ShownText(), last) << "the last frame stays";
  service.Release();
  WaitIdle();
  EXPECT_EQ(ShownText(), u"answer Hello");
  EXPECT_FALSE(popup.Busy());
}

TEST_F(TranslatorPopupTest, CloseWorksWhileBusyAndTheAnswerThenStaysUnshown) {
  StartHeldCapture(u"Hello");
  service.WaitForRequests(1);
  sim.windows.RunTimersFor(10);
  ASSERT_TRUE(sim.windows.State(window).visible);
  EXPECT_FALSE(popup.StartCapture(nullptr, 0)) << "one capture at a time";
  // The close button of a 480-wide popup spans 436 to 474 (480-6-38=436), so x 440 is inside it.
  // Closing hides the popup and stops its timers. The later answer neither shows the popup nor
  // goes to the clipboard, which keeps the copied text.
  ASSERT_TRUE(Press({480 - 50 + 10, 20}));  // the close button of a 480-pixel popup
  EXPECT_FALSE(sim.windows.State(window).visible);
  EXPECT_TRUE(sim.windows.Timers(window).empty());
  service.Release();
  WaitIdle();
  EXPECT_FALSE(sim.windows.State(window).visible);
  EXPECT_EQ(ClipboardText(), u"Hello") << "nothing placed";
}

// x 55 falls in button 2 (50 to 88), which is language 1, and x 11 falls in button 1, EN. Presses
// made while busy change nothing. Once idle, a new language is set at once, and a timer then
// translates the last source again, so the service sees language 0 and then language 1.
TEST_F(TranslatorPopupTest, ALanguageButtonTranslatesTheLastSourceAgainOnceIdle) {
  StartHeldCapture(u"Hello");
  service.WaitForRequests(1);
  ASSERT_TRUE(Press({6 + 44 + 5, 20}));  // 日 while busy: nothing
  EXPECT_EQ(translate::TargetLanguage(), 0);
  service.Release();
  WaitIdle();
  ASSERT_TRUE(Press({6 + 5, 20}));  // EN, already chosen: nothing
  sim.windows.RunTimersFor(200);
  ASSERT_TRUE(Press({6 + 44 + 5, 20}));
  EXPECT_EQ(translate::TargetLanguage(), 1);
  sim.windows.RunTimersFor(100);  // timer 15
  service.WaitForRequests(2);
  service.Release();
  WaitIdle();
  EXPECT_THAT(service.Languages(), ElementsAre(0, 1));
  EXPECT_EQ(ShownText(), u"answer Hello");
  EXPECT_EQ(popup.LastSource(), u"Hello");
}

// The service is released before the request, so the answer comes back at once. Action 22 with
// parameters {1, 0} turns on replacing, and only the call with true starts a capture.
TEST_F(TranslatorPopupTest, Action22ReplacesTheSelectionWithTheTranslation) {
  actions::SetTranslator(&popup);
  program.selection = u"Hello";
  service.Release();  // answers at once
  Execute(22, {1, 0}, false);
  EXPECT_FALSE(popup.Busy()) << "the release starts nothing";
  Execute(22, {1, 0}, true);
  WaitIdle();
  actions::SetTranslator(nullptr);
  EXPECT_THAT(program.pasted, ElementsAre(u"answer Hello"));
  EXPECT_TRUE(sim.windows.State(window).visible) << "shown, empty, while the answer was pasted";
  EXPECT_EQ(ShownText(), u"");
}

// The press is 2 pixels in from the bottom-left corner, inside both the left and bottom zones.
// Moving right 400 and up 250 would leave 80x50, so the drag stops at 300x200 with the right and
// top edges unchanged.
TEST_F(TranslatorPopupTest, DraggingTheBottomLeftCornerStopsAtTheLeastSize) {
  popup.Message(u"x");
  sim.windows.Settle();
  const Rect start = sim.windows.State(window).area;  // (720,236)-(1200,536)
  ASSERT_TRUE(Press({2, start.height() - 2}));
  os::PointerEvent move;
  move.action = os::PointerAction::kMove;
  move.point = {start.left + 2 + 400, start.bottom - 2 - 250};
  ASSERT_TRUE(sim.windows.SendPointer(window, move));
  os::PointerEvent up;
  up.action = os::PointerAction::kUp;
  up.button = os::PointerButton::kLeft;
  up.point = move.point;
  ASSERT_TRUE(sim.windows.SendPointer(window, up));
  EXPECT_EQ(PrintRect(sim.windows.State(window).area),
            PrintRect({start.right - 300, start.top, start.right, start.top + 200}));
}

}  // namespace
}  // namespace px::test
