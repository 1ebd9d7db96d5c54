// The window port of the simulated platform: monitors, the owner-thread rule, requests
// with copied data, timers on the simulated clock, and the role registry.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "os/sim/sim_platform.h"
#include "os/window.h"

namespace px::test {
namespace {

using os::Monitor;
using os::Rect;
using sim::SimMonitor;

// ---------------------------------------------------------------------------
// Monitors

struct ExpectedMonitor {
  Rect area;
  Rect work_area;
  // The width of the monitor's mode, which differs from the area once scaled: the
  // ScaledTo125Percent case has a 2560 mode and a 2560 / 1.25 = 2048 wide area.
  uint32_t mode_width;
  bool primary;
};

// The monitors are added to the simulated desktop in this order, and Monitors() is expected to
// list them in the same order. The virtual screen is the rectangle that bounds every area.
struct LayoutCase {
  const char* name;
  std::vector<SimMonitor> monitors;
  std::vector<ExpectedMonitor> expected;
  Rect virtual_screen;
};

// Turns a rectangle into text so that a failed comparison shows all four edges at once, and Rect
// needs no equality operator here.
std::string PrintRect(const Rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

class MonitorLayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  // The simulated platform is one shared instance, so it is reset before this case's monitors are
  // added; otherwise monitors from earlier cases would remain.
  void SetUp() override {
    sim::Sim().Reset();
    for (const SimMonitor& monitor : GetParam().monitors) sim::Sim().desktop.AddMonitor(monitor);
  }
  os::WindowPort& windows() { return sim::Sim().windows; }
};

// In LeftOfThePrimary the virtual screen takes its left edge from the second monitor (-1280) and
// its top from the primary (0, since the second starts at 56). Its right and bottom come from the
// primary (1920, 1080).
TEST_P(MonitorLayoutTest, ListsEveryMonitorWithItsAreaModeAndWorkArea) {
  const std::vector<Monitor> monitors = windows().Monitors();
  ASSERT_EQ(monitors.size(), GetParam().expected.size());
  for (size_t i = 0; i < monitors.size(); ++i) {
    const ExpectedMonitor& expected = GetParam().expected[i];
    EXPECT_EQ(PrintRect(monitors[i].area), PrintRect(expected.area)) << "monitor " << i;
    EXPECT_EQ(PrintRect(monitors[i].work_area), PrintRect(expected.work_area)) << "monitor " << i;
    EXPECT_EQ(monitors[i].mode.width, expected.mode_width) << "monitor " << i;
    EXPECT_EQ(monitors[i].primary, expected.primary) << "monitor " << i;
  }
  EXPECT_EQ(PrintRect(windows().VirtualScreen()), PrintRect(GetParam().virtual_screen));
}

TEST_P(MonitorLayoutTest, FindsTheMonitorOfEveryCornerAndTheNearestOneOutside) {
  for (const ExpectedMonitor& expected : GetParam().expected) {
    const Rect& a = expected.area;
    // Right and bottom edges are exclusive, so the last pixel inside the area is at right - 1,
    // bottom - 1. Both corners must map back to the monitor whose area holds them.
    for (os::Point corner : {os::Point{a.left, a.top}, os::Point{a.right - 1, a.bottom - 1}}) {
      Monitor found;
      ASSERT_TRUE(windows().MonitorNear(corner, &found));
      EXPECT_EQ(PrintRect(found.area), PrintRect(a)) << corner.x << "," << corner.y;
    }
  }
  // Far left of the leftmost monitor, level with its middle: that monitor.
  const ExpectedMonitor* leftmost = &GetParam().expected.front();
  // Only a strictly smaller left edge replaces the choice, so the earliest of several equally left
  // monitors is kept.
  for (const ExpectedMonitor& expected : GetParam().expected) {
    if (expected.area.left < leftmost->area.left) leftmost = &expected;
  }
  Monitor found;
  // In FourAtOnce the leftmost area is {-2560, -360, 0, 1080}, so the point is (-7560, 360). It
  // lies on no monitor, and the nearest one must still be found.
  ASSERT_TRUE(windows().MonitorNear({leftmost->area.left - 5000, (leftmost->area.top + leftmost->area.bottom) / 2},
                                    &found));
  EXPECT_EQ(PrintRect(found.area), PrintRect(leftmost->area));
}

// The work area is the area less the last initializer value at the bottom: 1080 - 40 = 1040, and
// in the scaled case 1280 - 48 = 1232. At 150 percent a 3840 x 2160 mode becomes a 2560 x 1440
// area, which spans -2560..0 and -360..1080.
const LayoutCase kLayouts[] = {
    {"LeftOfThePrimary",
     {{0, 0, {1920, 1080, 0}, 100, 40}, {-1280, 56, {1280, 1024, 0}}},
     {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1920, true},
      {{-1280, 56, 0, 1080}, {-1280, 56, 0, 1080}, 1280, false}},
     {-1280, 0, 1920, 1080}},
    {"ScaledTo125Percent",
     {{0, 0, {2560, 1600, 0}, 125, 48}},
     {{{0, 0, 2048, 1280}, {0, 0, 2048, 1232}, 2560, true}},
     {0, 0, 2048, 1280}},
    {"Portrait",
     {{0, 0, {1920, 1080, 0}}, {1920, -420, {1080, 1920, 1}}},
     {{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 1920, true},
      {{1920, -420, 3000, 1500}, {1920, -420, 3000, 1500}, 1080, false}},
     {0, -420, 3000, 1500}},
    {"FourAtOnce",
     {{0, 0, {1920, 1080, 0}},
      {1920, 0, {1920, 1080, 0}},
      {0, 1080, {1920, 1080, 0}},
      {-2560, -360, {3840, 2160, 0}, 150}},
     {{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 1920, true},
      {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, 1920, false},
      {{0, 1080, 1920, 2160}, {0, 1080, 1920, 2160}, 1920, false},
      {{-2560, -360, 0, 1080}, {-2560, -360, 0, 1080}, 3840, false}},
     {-2560, -360, 3840, 2160}},
};

// Each instance is named after its case, so the names must stay unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(Layouts, MonitorLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// With the platform reset and no monitor added, there is nothing to be near: MonitorNear fails and
// the list is empty.
TEST(MonitorLayout, NoMonitorGivesNothing) {
  sim::Sim().Reset();
  Monitor found;
  EXPECT_FALSE(sim::Sim().windows.MonitorNear({0, 0}, &found));
  EXPECT_TRUE(sim::Sim().windows.Monitors().empty());
}

// ---------------------------------------------------------------------------
// Windows on a thread of their own

// Request codes of the test window: each does one owner-thread call with the values.
enum Code : uint32_t { kRecord, kSetTimer, kKillTimer, kShow, kHide, kInvalidate };

// Owns a thread that creates the window and runs its loop. The window's owner thread is therefore
// not the test thread, and the constructor returns only once the window exists.
class TestWindow : public os::WindowHandler {
 public:
  explicit TestWindow(os::WindowRole role = os::WindowRole::kNone, bool takes_input = false) {
    // The window is created inside this thread, which makes this thread its owner for every later
    // owner-thread call.
    thread_ = std::thread([this, role, takes_input] {
      os::WindowOptions options;
      options.role = role;
      options.overlay = true;
      options.catches_mouse = takes_input;
      options.takes_keyboard = takes_input;
      auto window = os::Current().windows->CreateOwnedWindow(options, this);
      {
        // window_ is published under the lock before the notify. Because the constructor waits
        // with a predicate, a notify that comes before the wait is not lost.
        std::lock_guard<std::mutex> hold(lock_);
        window_ = window.get();
      }
      created_.notify_all();
      // Run blocks until Quit. Afterwards window_ is cleared, so window() returns null once the
      // loop has ended.
      window->Run();
      std::lock_guard<std::mutex> hold(lock_);
      window_ = nullptr;
    });
    std::unique_lock<std::mutex> hold(lock_);
    created_.wait(hold, [this] { return window_ != nullptr; });
  }
  ~TestWindow() override {
    // Ends the loop and joins the thread before any member is destroyed, so no handler call can
    // reach a half-destroyed object.
    window()->Quit();
    thread_.join();
  }

  // Returns null before the window is created and after its loop has ended. Callers here use it
  // only while the window runs.
  os::Window* window() {
    std::lock_guard<std::mutex> hold(lock_);
    return window_;
  }

  void OnTimer(uint32_t timer) override { Log("timer " + std::to_string(timer)); }
  void OnPaint() override { Log("paint"); }
  void OnPointer(const os::PointerEvent& event) override {
    // The "wrong thread: " prefix marks a call made off the owner thread. Expected log lines
    // without it prove that the event arrived on the owner thread.
    Log(OwnerThread() + "pointer " + std::to_string(static_cast<int>(event.action)) + " at " +
        std::to_string(event.point.x) + "," + std::to_string(event.point.y));
  }
  void OnKey(const os::KeyEvent& event) override {
    Log(OwnerThread() + "key " + std::to_string(event.vk) + (event.down ? " down" : " up"));
  }
  void OnCharacter(char16_t unit) override { Log(OwnerThread() + "character " + std::to_string(unit)); }
  // Runs on the owner thread and makes the owner call named by the code, then logs "owner call
  // <code> done" or "refused". kRecord logs its text and returns before that line. For example,
  // code 1 with values 7 and 50 sets timer 7 to 50 ms.
  void OnRequest(const os::WindowRequest& request) override {
    os::Window& w = *window();
    bool done = true;
    switch (request.code) {
      case kRecord: Log("request " + std::string(request.text.begin(), request.text.end())); return;
      case kSetTimer: done = w.SetTimer(static_cast<uint32_t>(request.value), static_cast<uint32_t>(request.value2)); break;
      case kKillTimer: done = w.KillTimer(static_cast<uint32_t>(request.value)); break;
      // The shown area, {10, 20, 14, 22}, is 4 wide and 2 high, matching the 4 x 2 Picture; 200 is
      // the alpha the test later finds in the recorded frame.
      case kShow: done = w.ShowLayered(Picture(), {10, 20, 14, 22}, 200); break;
      case kHide: done = w.Hide(); break;
      case kInvalidate: done = w.Invalidate(); break;
    }
    Log(std::string("owner call ") + std::to_string(request.code) + (done ? " done" : " refused"));
  }

  // Swaps the log out under the lock, so each call returns only the lines logged since the
  // previous call.
  std::vector<std::string> TakeLog() {
    std::lock_guard<std::mutex> hold(lock_);
    return std::exchange(log_, {});
  }

  // Width 4 and height 2 make 8 pixels, all of one colour.
  static os::PixelImage Picture() { return {4, 2, std::vector<uint32_t>(8, 0xFF112233)}; }

 private:
  std::string OwnerThread() const { return std::this_thread::get_id() == thread_.get_id() ? "" : "wrong thread: "; }

  void Log(std::string line) {
    std::lock_guard<std::mutex> hold(lock_);
    log_.push_back(std::move(line));
  }

  // Guards window_ and log_. Those fields are written on the owner thread and read on the test
  // thread.
  std::mutex lock_;
  std::condition_variable created_;
  os::Window* window_ = nullptr;
  std::vector<std::string> log_;
  std::thread thread_;
};

class WindowLayerTest : public ::testing::Test {
 protected:
  void SetUp() override { sim().Reset(); }
  // Each test must have taken any owner-thread violations it provoked; one left over fails here.
  void TearDown() override { EXPECT_TRUE(sim().windows.TakeViolations().empty()); }

  static sim::SimPlatform& sim() { return sim::Sim(); }

  static void Post(TestWindow& w, uint32_t code, intptr_t value = 0, intptr_t value2 = 0) {
    os::WindowRequest request;
    request.code = code;
    request.value = value;
    request.value2 = value2;
    // ASSERT_TRUE inside a void helper returns only from the helper. The test goes on after a
    // failed post, and the failure is still reported.
    ASSERT_TRUE(w.window()->Post(std::move(request)));
  }
};

TEST_F(WindowLayerTest, RequestsCarryCopiesAndArriveInOrderOnTheOwnerThread) {
  TestWindow w;
  // The texts are posted from a thread that has ended before the window handles them. The log
  // therefore shows that each request carried its own copy and that posting order was kept.
  std::thread poster([&] {
    for (const char16_t* text : {u"first", u"second", u"third"}) {
      os::WindowRequest request;
      request.code = kRecord;
      request.text = text;
      EXPECT_TRUE(w.window()->Post(std::move(request)));
    }
  });
  poster.join();  // the poster's texts are gone now
  sim().windows.Settle();
  EXPECT_EQ(w.TakeLog(), (std::vector<std::string>{"request first", "request second", "request third"}));
}

TEST_F(WindowLayerTest, OwnerCallsWorkOnTheOwnerThread) {
  TestWindow w;
  // Codes 1, 3, 4, 2 and 5 are posted in this order and logged in the same order. The paint at the
  // end follows the Invalidate.
  for (uint32_t code : {kSetTimer, kShow, kHide, kKillTimer, kInvalidate}) Post(w, code, 7, 50);
  sim().windows.Settle();
  EXPECT_EQ(w.TakeLog(), (std::vector<std::string>{"owner call 1 done", "owner call 3 done", "owner call 4 done",
                                                   "owner call 2 done", "owner call 5 done", "paint"}));
  // Hide came after Show, so the window ends invisible while keeping the one frame that Show
  // recorded.
  const sim::SimWindowState state = sim().windows.State(w.window()->Id());
  EXPECT_FALSE(state.visible);
  ASSERT_EQ(state.frames.size(), 1u);
  EXPECT_EQ(PrintRect(state.frames[0].area), PrintRect({10, 20, 14, 22}));
  EXPECT_EQ(state.frames[0].alpha, 200);
}

// Wine lets any thread do these; the simulated platform refuses them and records it.
TEST_F(WindowLayerTest, OwnerCallsFromAnotherThreadAreRefusedAndRecorded) {
  TestWindow w;
  os::Window& window = *w.window();
  struct Call {
    const char* name;
    bool (*call)(os::Window&);
  };
  const Call kCalls[] = {
      {"SetTimer", [](os::Window& x) { return x.SetTimer(777, 10); }},
      {"KillTimer", [](os::Window& x) { return x.KillTimer(777); }},
      {"ShowLayered", [](os::Window& x) { return x.ShowLayered(TestWindow::Picture(), {0, 0, 4, 2}, 255); }},
      {"Hide", [](os::Window& x) { return x.Hide(); }},
      {"Invalidate", [](os::Window& x) { return x.Invalidate(); }},
  };
  // Each call is made from the test thread, not the owner, and is refused with exactly one
  // violation. rfind(name, 0) == 0 checks that the violation's text starts with the call's name.
  // Taking the violations on every iteration keeps them apart, and leaves none for TearDown.
  for (const Call& c : kCalls) {
    EXPECT_FALSE(c.call(window)) << c.name;
    const std::vector<std::string> violations = sim().windows.TakeViolations();
    ASSERT_EQ(violations.size(), 1u) << c.name;
    EXPECT_EQ(violations[0].rfind(c.name, 0), 0u) << violations[0];
  }
  // Even after all queued work is handled, no refused call has had an effect: no timer, no frame,
  // and no paint logged.
  sim().windows.Settle();
  EXPECT_TRUE(sim().windows.Timers(window.Id()).empty());
  EXPECT_TRUE(sim().windows.State(window.Id()).frames.empty());
  EXPECT_TRUE(w.TakeLog().empty());  // no paint was asked for
}

TEST_F(WindowLayerTest, TimersFireOnTheSimulatedClockUntilKilled) {
  TestWindow w;
  Post(w, kSetTimer, 5, 50);
  // Timer 5 fires every 50 ms. Timer 6 asked for 3 ms and is expected to run every 10 ms.
  Post(w, kSetTimer, 6, 3);  // the system makes it 10 ms
  sim().windows.Settle();
  // Drops the two set-timer confirmations, so the counts below hold only timer lines.
  w.TakeLog();
  const uint64_t start = sim().clock.NowMs();
  // In 49 ms only timer 6 is due, at 10, 20, 30 and 40. At 50 both timers are due, and they are
  // logged lower number first.
  sim().windows.RunTimersFor(49);
  EXPECT_EQ(w.TakeLog().size(), 4u);  // timer 6 at 10, 20, 30, 40
  sim().windows.RunTimersFor(1);
  EXPECT_EQ(w.TakeLog(), (std::vector<std::string>{"timer 5", "timer 6"}));  // both due: in order of number
  Post(w, kKillTimer, 5);
  Post(w, kKillTimer, 6);
  // The log holds only the two kill confirmations, so neither timer fired in these 200 ms. The
  // clock has moved 49 + 1 + 200 = 250 ms in all.
  sim().windows.RunTimersFor(200);
  EXPECT_EQ(w.TakeLog(), (std::vector<std::string>{"owner call 2 done", "owner call 2 done"}));
  EXPECT_EQ(sim().clock.NowMs(), start + 250);
}

// The role maps to the window's id only while the TestWindow exists. After its destructor has quit
// and joined, the lookup gives 0, as it does for a role that no window has.
TEST_F(WindowLayerTest, TheRoleRegistryFindsAWindowWhileItExists) {
  os::WindowId id = 0;
  {
    TestWindow w(os::WindowRole::kNotice);
    id = w.window()->Id();
    EXPECT_EQ(os::Current().windows->WindowOfRole(os::WindowRole::kNotice), id);
    EXPECT_EQ(os::Current().windows->WindowOfRole(os::WindowRole::kAdjustmentPanel), 0u);
  }
  EXPECT_NE(id, 0u);
  EXPECT_EQ(os::Current().windows->WindowOfRole(os::WindowRole::kNotice), 0u);
}

TEST_F(WindowLayerTest, InputReachesOnlyAWindowThatTakesItOnItsOwnerThread) {
  TestWindow plain;
  // takes_input sets both catches_mouse and takes_keyboard. The plain window has neither, so every
  // send to it fails and nothing is logged.
  TestWindow taking(os::WindowRole::kNone, true);
  os::PointerEvent press;
  press.action = os::PointerAction::kDown;
  press.button = os::PointerButton::kLeft;
  press.point = {-30, 40};
  os::KeyEvent key;
  key.vk = 0x1B;
  EXPECT_FALSE(sim().windows.SendPointer(plain.window()->Id(), press));
  EXPECT_FALSE(sim().windows.SendKey(plain.window()->Id(), key));
  EXPECT_FALSE(sim().windows.SendCharacter(plain.window()->Id(), u'a'));
  EXPECT_TRUE(plain.TakeLog().empty());
  EXPECT_TRUE(sim().windows.SendPointer(taking.window()->Id(), press));
  EXPECT_TRUE(sim().windows.SendKey(taking.window()->Id(), key));
  EXPECT_TRUE(sim().windows.SendCharacter(taking.window()->Id(), u'a'));
  // The action kDown logs as 1, key 0x1B as 27, and 'a' as 97. No line carries the wrong-thread
  // prefix.
  EXPECT_EQ(taking.TakeLog(), (std::vector<std::string>{"pointer 1 at -30,40", "key 27 down", "character 97"}));
  EXPECT_FALSE(sim().windows.SendPointer(0x7FFF, press));  // no such window
}

TEST_F(WindowLayerTest, AScreenCaptureCopiesTheScreenOpaqueAndReadsBlackOutsideIt) {
  // A 3 x 2 screen whose top-left pixel sits at (-1, 0); its alpha bytes are 0, as GDI
  // leaves them.
  sim().windows.SetScreen({3, 2, {0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006}}, {-1, 0});
  os::PixelImage picture;
  ASSERT_TRUE(os::Current().windows->CaptureScreen({0, 0, 3, 2}, &picture));
  ASSERT_EQ(picture.width, 3);
  ASSERT_EQ(picture.height, 2);
  // The screen starts at x = -1. Captured column 0 is screen column 1 (0x000002), column 1 is
  // screen column 2 (0x000003), and column 2 lies past the 3-wide screen, so it reads black. Every
  // pixel gets alpha 0xFF.
  EXPECT_EQ(picture.pixels, (std::vector<uint32_t>{0xFF000002, 0xFF000003, 0xFF000000,  //
                                                   0xFF000005, 0xFF000006, 0xFF000000}));
  // A rectangle with left equal to right has no pixels, and the capture fails.
  EXPECT_FALSE(os::Current().windows->CaptureScreen({5, 5, 5, 9}, &picture));  // empty
}

// ---------------------------------------------------------------------------
// Text measuring of the recording canvas: half the size per character, 1.2 times the
// size per line.

struct MeasureCase {
  const char16_t* text;
  float size;
  os::SizeF layout;
  os::SizeF expected;
};

TEST(RecordingCanvasMeasure, WrapsAtTheWidthAndCutsAtTheHeight) {
  // abcd at size 10 is 4 x 5 = 20 wide and 12 high. With "ab\ncdef" the wider line (20) sets the
  // width over 2 lines of 12. A 20 width holds 4 characters, giving lines of 4, 4 and 2 and a
  // height of 36. With a 25 height only 24 fits. A width of 1 still places one character per line,
  // so 4 lines make 48 and the width reported is the layout's 1.
  const MeasureCase kCases[] = {
      {u"abcd", 10, {1000, 1000}, {20, 12}},
      {u"ab\ncdef", 10, {1000, 1000}, {20, 24}},
      {u"abcdefghij", 10, {20, 1000}, {20, 36}},  // four per line: 4, 4, 2
      {u"abcdefghij", 10, {20, 25}, {20, 24}},    // the third line does not fit
      {u"abcd", 10, {1, 1000}, {1, 48}},          // one character per line at least
      {u"abcd", 0, {1000, 1000}, {0, 0}},
      {u"", 10, {1000, 1000}, {0, 0}},
  };
  sim::RecordingCanvas canvas;
  for (const MeasureCase& c : kCases) {
    const os::SizeF size = canvas.MeasureText(c.text, {u"Tahoma", c.size, false}, c.layout);
    // Narrows each UTF-16 unit to char, which keeps these ASCII texts readable in the failure
    // message.
    EXPECT_FLOAT_EQ(size.width, c.expected.width) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_FLOAT_EQ(size.height, c.expected.height) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

}  // namespace
}  // namespace px::test
