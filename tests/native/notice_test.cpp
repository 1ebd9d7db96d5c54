// The notification label: its geometry, placement, fade and painting as plain
// functions, and the window on the simulated platform, driven from other threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/round_path.h"
#include "core/settings.h"
#include "library/library.h"
#include "os/sim/sim_platform.h"
#include "pxlib.h"
#include "rect_text.h"
#include "round_outline.h"
#include "tools/notices/notice_model.h"
#include "tools/notices/notifier.h"

namespace px::test {
namespace {

using os::Rect;
using sim::CanvasCall;
using sim::CanvasOp;

// ---------------------------------------------------------------------------
// Geometry

struct SizeCase {
  const char* name;
  // The value handed to NoticeFont; the cases show 0 and -5 raised to a size of 1 and 100000 cut
  // to 400.
  int scaled_font_size;
  // The text size that LabelSizeFor is given, as if already measured, so the case depends on no
  // canvas.
  os::SizeF measured;
  float font;
  tools::LabelSize expected;
};

// The label is the measured text plus twice the font size across, and the measured height plus
// font / 1.2 plus 4 down, truncated: 40 gives 80 + 100 = 180 and 33.3 + 48 + 4 = 85. The last two
// cases show the monitor capping both sides at 1920 x 1080 and empty text still getting 12 x 12.
TEST(NoticeGeometry, LabelSizeFollowsTheFontAndStaysOnTheMonitor) {
  const Rect monitor{0, 0, 1920, 1080};
  const SizeCase kCases[] = {
      {"default font", 40, {100, 48}, 40, {180, 85}},  // 2 x 40 + 100; 40 / 1.2 + 48 + 4
      {"font 0", 0, {100, 48}, 1, {102, 52}},
      {"negative font", -5, {100, 48}, 1, {102, 52}},
      {"huge font", 100000, {100, 48}, 400, {900, 385}},
      {"huge font and text", 100000, {1536, 864}, 400, {1920, 1080}},
      {"empty text", 1, {0, 0}, 1, {12, 12}},
  };
  for (const SizeCase& c : kCases) {
    const os::FontSpec font = tools::NoticeFont(c.scaled_font_size);
    EXPECT_FLOAT_EQ(font.size, c.font) << c.name;
    EXPECT_FALSE(font.bold) << c.name;
    EXPECT_EQ(std::u16string(font.family), u"Tahoma") << c.name;
    const tools::LabelSize size = tools::LabelSizeFor(c.measured, font, monitor);
    EXPECT_EQ(size.width, c.expected.width) << c.name;
    EXPECT_EQ(size.height, c.expected.height) << c.name;
  }
  // The wrapping box is 80 % of the monitor on each side: 1280 x 1024 gives 1024 x 819.2.
  const os::SizeF layout = tools::NoticeLayout({-1280, 56, 0, 1080});
  EXPECT_FLOAT_EQ(layout.width, 1024);
  EXPECT_FLOAT_EQ(layout.height, 819.2f);
}

struct PlaceCase {
  const char* name;
  // The requested top-left corner; -1 for both asks for the label centred on the monitor.
  int x, y;
  os::Point cursor;
  Rect expected;
};

// A 180 x 85 label on a monitor left of the primary one: (-1280, 56) to (0, 1080).
TEST(NoticeGeometry, PlacementOnAMonitorWithANegativeOrigin) {
  // Left, top, right and bottom, so this monitor is 1280 x 1024.
  const Rect monitor{-1280, 56, 0, 1080};
  const tools::LabelSize size{180, 85};
  // Centring takes the monitor's midpoint less half the label, in integers: (56 + 1080) / 2 - 85 /
  // 2 = 568 - 42 = 526. A label running past the right or bottom edge is moved to end 2 pixels
  // short of the cursor (right -402 for a cursor at -400), and any edge still off the monitor is
  // then pushed back onto it. With only x at -1 there is no centring: -1 + 180 passes the right
  // edge, so the label goes left of the cursor, and y 5 is raised to the top at 56.
  const PlaceCase kCases[] = {
      {"centred", -1, -1, {-400, 500}, {-730, 526, -550, 611}},
      {"inside", -1000, 300, {-400, 500}, {-1000, 300, -820, 385}},
      {"past the left edge", -5000, 300, {-400, 500}, {-1280, 300, -1100, 385}},
      {"past the top edge", -1000, -100, {-400, 500}, {-1000, 56, -820, 141}},
      {"past the right edge: left of the cursor", -50, 300, {-400, 500}, {-582, 300, -402, 385}},
      {"past the bottom edge: above the cursor", -1000, 1050, {-400, 500}, {-1000, 413, -820, 498}},
      {"past both", 100000, 100000, {-400, 500}, {-582, 413, -402, 498}},
      {"only x is -1", -1, 5, {-400, 500}, {-582, 56, -402, 141}},
      {"left of a cursor at the left edge: kept on the monitor", -50, 300, {-1270, 500}, {-1280, 300, -1100, 385}},
      {"above a cursor at the top edge: kept on the monitor", -1000, 1050, {-400, 60}, {-1000, 56, -820, 141}},
  };
  for (const PlaceCase& c : kCases) {
    EXPECT_EQ(PrintRect(tools::PlaceNotice(size, c.x, c.y, monitor, c.cursor)), PrintRect(c.expected)) << c.name;
  }
}

TEST(NoticeGeometry, AVeryLongTextIsCutWithoutSplittingACharacter) {
  EXPECT_EQ(tools::NoticeText(std::u16string(100000, u'x')).size(), tools::kMaxNoticeChars);
  std::u16string text(tools::kMaxNoticeChars - 1, u'x');
  // The pair would take the last allowed unit and one beyond, so the whole character and all after
  // it are dropped, leaving one unit under the limit.
  text += u"\U0001F600tail";  // a surrogate pair across the cut
  EXPECT_EQ(tools::NoticeText(text), std::u16string(tools::kMaxNoticeChars - 1, u'x'));
  EXPECT_EQ(tools::NoticeText(u"short"), u"short");
}

TEST(NoticeFade, NineStepsOfThirtyThenHidden) {
  tools::NoticeFade fade;
  // Start answers how long the label stays opaque and brings alpha back to 255.
  EXPECT_EQ(fade.Start(1000), 1000u);
  EXPECT_EQ(fade.alpha(), 255);
  std::vector<int> alphas;
  // Each step lowers alpha by 30 and asks for the next in 10 ms; from 15 the next step would go
  // below zero, so it hides with alpha 0 instead.
  for (;;) {
    const tools::NoticeFade::Step step = fade.Next();
    if (step.hide) {
      EXPECT_EQ(step.alpha, 0);
      break;
    }
    EXPECT_EQ(step.next_ms, 10u);
    alphas.push_back(step.alpha);
  }
  EXPECT_EQ(alphas, (std::vector<int>{225, 195, 165, 135, 105, 75, 45, 15}));
  EXPECT_EQ(fade.Start(-5), 0u);  // the system makes it its shortest timer
  EXPECT_EQ(fade.alpha(), 255);
}

TEST(NoticePainting, BackgroundTextShadowsAndOutlineInOrder) {
  sim::RecordingCanvas canvas;
  tools::PaintNotice(canvas, 180, 85, u"Saved !!", tools::NoticeFont(40));
  const std::vector<CanvasCall>& calls = canvas.calls;
  // Clear, background fill, text, then three strokes, in that order.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].op, CanvasOp::kClear);
  EXPECT_EQ(calls[0].colour, 0u);
  // r = 85 / 8 = 10; the background runs from (5, 5), 169 x 74.
  EXPECT_EQ(calls[1].op, CanvasOp::kFillPath);
  EXPECT_EQ(calls[1].colour, 0xFF718C51u);
  EXPECT_TRUE(SameSegments(calls[1].segments, Outline(5, 5, 169, 74, 10)));
  ASSERT_EQ(calls[1].segments.size(), 8u);
  // The first of the eight segments runs from 5 + 10 to 5 + 169 - 10, the straight part of the top
  // edge.
  EXPECT_EQ(calls[1].segments[0].points[0].x, 15);
  EXPECT_EQ(calls[1].segments[0].points[1].x, 164);
  EXPECT_EQ(calls[2].op, CanvasOp::kTextCentred);
  EXPECT_EQ(calls[2].text, u"Saved !!");
  EXPECT_EQ(calls[2].colour, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(calls[2].size, 40);
  EXPECT_FALSE(calls[2].bold);
  // The text box is the label less one pixel each way.
  EXPECT_FLOAT_EQ(calls[2].box.width, 179);
  EXPECT_FLOAT_EQ(calls[2].box.height, 84);
  struct Pen {
    uint32_t colour;
    float width;
    std::vector<os::PathSegment> outline;
  };
  // Two wider outlines 2 and 4 pixels out from the background, their radii grown by the same
  // amount (14 and 12 from 10), are stroked first, and the background's own outline last.
  const Pen kPens[] = {{0x08000000, 3, Outline(2, 2, 175, 80, 14)},
                       {0x10000000, 3, Outline(4, 4, 171, 76, 12)},
                       {0xFFDEDEDE, 2, Outline(5, 5, 169, 74, 10)}};
  for (int i = 0; i < 3; ++i) {
    const CanvasCall& call = calls[3 + i];
    EXPECT_EQ(call.op, CanvasOp::kDrawPath) << i;
    EXPECT_EQ(call.stroke.colour, kPens[i].colour) << i;
    EXPECT_FLOAT_EQ(call.stroke.width, kPens[i].width) << i;
    EXPECT_TRUE(SameSegments(call.segments, kPens[i].outline)) << i;
  }
}

// ---------------------------------------------------------------------------
// The window on the simulated platform

class NoticeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.Reset();
    // The primary 1920 x 1080 monitor and a 1280 x 1024 one to its left at (-1280, 56); the cursor
    // starts on the primary.
    sim.desktop.AddMonitor({0, 0, {1920, 1080, 0}});
    sim.desktop.AddMonitor({-1280, 56, {1280, 1024, 0}});
    sim.desktop.SetCursor({500, 400});
    // Start makes the notice window, so it can be looked up at once.
    notifier.Start();
    window = sim.windows.WindowOfRole(os::WindowRole::kNotice);
    ASSERT_NE(window, 0u);
  }
  void TearDown() override {
    // Stop has to destroy the window, and no window call may have come from a thread other than
    // the window's own.
    notifier.Stop();
    EXPECT_EQ(sim.windows.WindowOfRole(os::WindowRole::kNotice), 0u);
    EXPECT_TRUE(sim.windows.TakeViolations().empty()) << "a window call came from another thread";
  }

  sim::SimWindowState Shown() {
    // Settle first, so that notices handed over from the test's thread have reached the window
    // before its state is read.
    sim.windows.Settle();
    return sim.windows.State(window);
  }
  std::u16string PaintedText() {
    sim.windows.Settle();
    for (const CanvasCall& call : sim.windows.LastPaint()) {
      // The first centred-text call of the last paint is taken as the text shown.
      if (call.op == CanvasOp::kTextCentred) return call.text;
    }
    return u"(none)";
  }

  sim::SimPlatform& sim = sim::Sim();
  tools::Notifier notifier{os::Current(), os::Threads()};
  os::WindowId window = 0;
};

// "Saved !!" measures 8 x 20 by 48 on the simulated canvas: a 240 x 85 label.
TEST_F(NoticeWindowTest, ANoticeShowsCentredOnTheCursorsMonitor) {
  // 8 characters of 20 give 160, so 2 x 40 + 160 = 240 across; centred on the primary monitor that
  // is 960 - 120 = 840 and 540 - 42 = 498.
  notifier.Notify(u"Saved !!", 1000, -1, -1);
  sim::SimWindowState state = Shown();
  EXPECT_TRUE(state.visible);
  EXPECT_EQ(state.alpha, 255);
  EXPECT_EQ(PrintRect(state.area), PrintRect({840, 498, 1080, 583}));
  EXPECT_EQ(state.picture.width, 240);
  EXPECT_EQ(state.picture.height, 85);
  EXPECT_EQ(PaintedText(), u"Saved !!");
  // A single pending timer, 777 here, is what the later tests check to show notices do not pile up
  // timers.
  EXPECT_EQ(sim.windows.Timers(window), std::vector<uint32_t>{777});

  sim.desktop.SetCursor({-600, 700});  // on the monitor left of the primary one
  notifier.Notify(u"Saved !!", 1000, -1, -1);
  // The left monitor's midpoint (-640, 568) less half the label gives (-760, 526).
  EXPECT_EQ(PrintRect(Shown().area), PrintRect({-760, 526, -520, 611}));
}

TEST_F(NoticeWindowTest, OpaqueForItsTimeThenNineFadeStepsOnTheSimulatedClock) {
  const uint64_t start = sim.clock.NowMs();
  notifier.Notify(u"50%", 1000, -1, -1);
  sim.windows.Settle();
  sim.windows.RunTimersFor(999);
  // At 999 ms only the first, opaque frame has been shown.
  EXPECT_EQ(Shown().frames.size(), 1u);
  EXPECT_TRUE(Shown().visible);
  // The first fade step falls at 1000 ms, the eighth at 1070 and the hiding step at 1080.
  sim.windows.RunTimersFor(1 + 8 * 10);
  const sim::SimWindowState state = Shown();
  EXPECT_FALSE(state.visible);
  ASSERT_EQ(state.frames.size(), 9u);  // shown, then eight fainter frames; the ninth step hides it
  for (size_t i = 0; i < state.frames.size(); ++i) {
    // Frame i after the first is at 1000 + 10 (i - 1) ms with alpha 255 - 30 i, so frame 8 is at
    // 1070 ms with 15.
    const uint64_t expected_ms = i == 0 ? 0 : 1000 + 10 * (i - 1);
    EXPECT_EQ(state.frames[i].time_ms - start, expected_ms) << i;
    EXPECT_EQ(state.frames[i].alpha, i == 0 ? 255 : 255 - 30 * static_cast<int>(i)) << i;
  }
  EXPECT_TRUE(sim.windows.Timers(window).empty());
}

TEST_F(NoticeWindowTest, ANewNoticeDuringTheFadeIsOpaqueForItsWholeTime) {
  notifier.Notify(u"first", 1000, -1, -1);
  sim.windows.Settle();
  sim.windows.RunTimersFor(1030);
  // Steps at 1000, 1010, 1020 and 1030 ms have brought alpha to 255 - 4 x 30 = 135.
  EXPECT_EQ(Shown().alpha, 135);
  notifier.Notify(u"second", 500, -1, -1);
  EXPECT_EQ(Shown().alpha, 255);
  EXPECT_EQ(PaintedText(), u"second");
  const size_t frames = Shown().frames.size();
  sim.windows.RunTimersFor(499);
  // No frame is added during the new 500 ms; the frames of the repaint were counted before this.
  EXPECT_EQ(Shown().frames.size(), frames);
  EXPECT_EQ(Shown().alpha, 255);
  sim.windows.RunTimersFor(1);
  EXPECT_EQ(Shown().alpha, 225);
}

TEST_F(NoticeWindowTest, ExplicitPositionsPastTheEdgesStayOnTheMonitor) {
  sim.desktop.SetCursor({1900, 1070});
  notifier.Notify(u"Saved !!", 1000, 5000, 5000);
  // Past both far edges, so the label ends 2 pixels left of and above the cursor: 1898 - 240 =
  // 1658 and 1068 - 85 = 983.
  EXPECT_EQ(PrintRect(Shown().area), PrintRect({1658, 983, 1898, 1068}));  // left of and above the cursor
  notifier.Notify(u"Saved !!", 1000, -5000, -5000);
  // Past both near edges, so each is pushed back to the monitor's top-left corner.
  EXPECT_EQ(PrintRect(Shown().area), PrintRect({0, 0, 240, 85}));
}

TEST_F(NoticeWindowTest, AHundredThousandCharactersWrapInsideTheMonitor) {
  notifier.Notify(std::u16string(100000, u'x'), 1000, -1, -1);
  const sim::SimWindowState state = Shown();
  EXPECT_TRUE(state.visible);
  EXPECT_GE(state.area.left, 0);
  EXPECT_GE(state.area.top, 0);
  EXPECT_LE(state.area.right, 1920);
  EXPECT_LE(state.area.bottom, 1080);
  // The text wraps at 80 % of 1920 = 1536 and the label adds 2 x 40 on top of that.
  EXPECT_LE(state.area.width(), 1536 + 80);  // wrapped at 80 % of the width
  // The painted text is already cut to kMaxNoticeChars.
  EXPECT_EQ(PaintedText().size(), tools::kMaxNoticeChars);
}

TEST_F(NoticeWindowTest, FromEightThreadsAtOnceTheLastOneWins) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([this, t] {
      for (int k = 0; k < 50; ++k) {
        const std::string text = "thread " + std::to_string(t) + " #" + std::to_string(k);
        notifier.Notify(std::u16string(text.begin(), text.end()), 1000, -1, -1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::u16string last = PaintedText();
  ASSERT_GE(last.size(), 4u);
  // Each thread sends its #49 last, so whichever notice is handled last ends in " #49".
  EXPECT_EQ(last.substr(last.size() - 4), u" #49");
  EXPECT_TRUE(Shown().visible);
  // One after the other: the later one is what shows.
  std::thread([this] { notifier.Notify(u"earlier", 1000, -1, -1); }).join();
  std::thread([this] { notifier.Notify(u"later", 1000, -1, -1); }).join();
  EXPECT_EQ(PaintedText(), u"later");
  // Some 400 notices still leave one timer pending.
  EXPECT_EQ(sim.windows.Timers(window), std::vector<uint32_t>{777});
}

TEST_F(NoticeWindowTest, AMonitorThatVanishesLeavesTheNoticeToFadeOrUnshown) {
  notifier.Notify(u"Saved !!", 1000, -1, -1);
  EXPECT_TRUE(Shown().visible);
  sim.desktop.RemoveMonitor(0);
  // Removing index 0 twice takes away both monitors.
  sim.desktop.RemoveMonitor(0);
  // A notice already shown still fades and hides on its timers: 1000 ms opaque and 80 ms of steps
  // fit in 1100 ms.
  sim.windows.RunTimersFor(1100);
  EXPECT_FALSE(Shown().visible);
  notifier.Notify(u"nowhere", 1000, -1, -1);
  // With no monitor a new notice is not shown and starts no timer.
  EXPECT_FALSE(Shown().visible);
  EXPECT_TRUE(sim.windows.Timers(window).empty());
}

// The export reaches the process's library, started and stopped here as PX_InitLib and
// PX_FreeLib do: PX_InitLib itself starts it once per process, which its own test walks.
TEST(NoticeExport, DoesNothingBeforeTheStartAndAfterTheStop) {
  sim::Sim().Reset();
  sim::Sim().desktop.AddMonitor({0, 0, {1920, 1080, 0}});
  // Before the library is started a notice makes no window.
  px_notifyMessage(u"too early", 1000, -1, -1);
  EXPECT_EQ(sim::Sim().windows.WindowOfRole(os::WindowRole::kNotice), 0u);
  ASSERT_TRUE(library::TheLibrary().Start());
  EXPECT_EQ(sim::Sim().windows.WindowOfRole(os::WindowRole::kNotice), 0u) << "made with the first notice";
  px_notifyMessage(u"in time", 1000, -1, -1);
  // The window is made on another thread; the wait gives it up to 10000 ms to run one loop.
  ASSERT_TRUE(sim::Sim().windows.WaitForLoops(os::WindowRole::kNotice, 1, 10000)) << "made without waiting for it";
  const os::WindowId window = sim::Sim().windows.WindowOfRole(os::WindowRole::kNotice);
  ASSERT_NE(window, 0u);
  // The library hands out the same window as the simulated platform knows.
  EXPECT_EQ(reinterpret_cast<os::WindowId>(px_libraryWindow(PX_WINDOW_NOTICE)), window);
  sim::Sim().windows.Settle();
  EXPECT_TRUE(sim::Sim().windows.State(window).visible);
  px_notifyMessage(nullptr, 1000, -1, -1);  // an empty notice
  library::TheLibrary().Stop();
  px_notifyMessage(u"too late", 1000, -1, -1);
  // After Stop the library no longer hands out a window, and the late notice made none.
  EXPECT_EQ(px_libraryWindow(PX_WINDOW_NOTICE), nullptr);
  EXPECT_TRUE(sim::Sim().windows.TakeViolations().empty());
}

}  // namespace
}  // namespace px::test
