// The screen tools' windows on the simulated platform, driven through the exports and
// the actions as hosts and buttons drive them: what each shows and where, strokes,
// holes, the lens and snaps pixel by pixel, the rules between the tools, Escape, the
// hold timer of the laser and spotlight action, and the files and notices of snaps.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/notices.h"
#include "input/close_tools.h"
#include "input/input_state.h"
#include "library/library.h"
#include "os/sim/sim_clipboard.h"
#include "os/sim/sim_magnification.h"
#include "os/sim/sim_platform.h"
#include "os/sim/sim_tool_system.h"
#include "pxlib.h"
#include "tools/presentation/screen_tools.h"
#include "tools/presentation/spotlight_frame.h"
#include "tools/presentation/tool_geometry.h"
#include "tools/presentation/tool_roles.h"
#include "tools/snap/dib_block.h"

namespace px::test {
namespace {

using namespace tools::presentation;
using os::Point;
using os::Rect;

// Formats a rectangle as "(left,top)-(right,bottom)", so a failed area check prints all four edges
// in a form that reads at a glance.
std::string Print(const Rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Copies each unit of the text into one char. This is enough for the notices and file paths
// compared here, which the tests write in plain ASCII.
std::string Narrow(const os::Text& text) { return std::string(text.begin(), text.end()); }

// Records every notice the tools raise as "text for duration", so a test can compare the text and
// the duration in one string.
class RecordingNotices : public core::NoticeSink {
 public:
  void Notify(const os::Text& text, int duration_ms, int, int) override {
    // The lock lets Notify and Take run on different threads without racing on the list.
    std::lock_guard<std::mutex> hold(lock_);
    shown_.push_back(Narrow(text) + " for " + std::to_string(duration_ms));
  }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> hold(lock_);
    // Returns what was recorded and leaves the list empty, so each check sees only the notices
    // raised since the last Take.
    return std::exchange(shown_, {});
  }

 private:
  std::mutex lock_;
  std::vector<std::string> shown_;
};

// A screen whose every pixel tells where it is: x in the low 12 bits, y above them.
os::PixelImage PatternScreen(int width, int height) {
  // The screen is 3200 by 1080, wider than the 4096 that 12 bits could not hold, so no x spills
  // into the y bits.
  os::PixelImage screen{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    // For example, pixel (5, 2) gets 0xFF000000 | 2<<12 | 5. The shift binds tighter than the or,
    // so no parentheses are needed.
    for (int x = 0; x < width; ++x) screen.pixels[static_cast<size_t>(y) * width + x] = 0xFF000000u | y << 12 | x;
  }
  return screen;
}

// Gives the value PatternScreen put at (x, y), so an expected picture can be built for any screen
// point.
uint32_t PatternAt(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y) << 12 | static_cast<uint32_t>(x); }

// Reads a pixel of the window's picture in window coordinates, row by row. A window on the second
// monitor is therefore indexed from its own left edge.
uint32_t PixelOf(const sim::SimWindowState& state, int x, int y) {
  return state.picture.pixels[static_cast<size_t>(y) * state.picture.width + x];
}

// The cursor a window shows: "arrow", another shape's number, or the resource cursor
// loaded and its size ("153 at 24").
std::string HostCursor(const sim::SimWindowState& state) {
  // A loaded resource cursor takes precedence over the shape, which is why "arrow" means the host
  // set no cursors.
  const auto* image = static_cast<const sim::SimCursorImage*>(state.cursor_image);
  if (image != nullptr) return std::to_string(image->resource) + " at " + std::to_string(image->size);
  if (state.cursor_shape == os::CursorShape::kArrow) return "arrow";
  return "shape " + std::to_string(static_cast<int>(state.cursor_shape));
}

class ScreenToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every simulated subsystem is reset, so no window, file, lens or clipboard content from an
    // earlier test leaks in.
    sim.Reset();
    sim::ToolSystem().Reset();
    sim::Magnification().Reset();
    sim::Clipboards().Reset();
    // Two monitors: the primary is 1920x1080 at the origin, and the second is 1280x800 to its
    // right. Together they span x 0 to 3200, which the pattern screen covers.
    sim.desktop.AddMonitor({0, 0, {1920, 1080, 0}});
    sim.desktop.AddMonitor({1920, 0, {1280, 800, 0}});
    // The cursor starts on the primary monitor, so tools that open at the cursor open there unless
    // a test moves it first.
    sim.desktop.SetCursor({500, 400});
    sim.windows.SetScreen(PatternScreen(3200, 1080), {0, 0});
    tools.Start(&notices);
    SetActiveScreenTools(&tools);
    // This registration is what makes px_checkFunctionClose (Escape) reach the screen tools in
    // these tests.
    input::AddCloseStep(CloseActiveScreenTools);  // as the library's root adds it
  }
  void TearDown() override {
    SetActiveScreenTools(nullptr);
    tools.Stop();
    // Roles 5 to 9 are the tool windows used below. After Stop none may remain, so every test also
    // checks the teardown.
    for (int role = 5; role <= 9; ++role) EXPECT_EQ(Window(role), 0u) << "role " << role << " outlived Stop";
    // The simulated windows log any call made off a window's own thread. An empty log at the end
    // covers everything the test drove.
    EXPECT_TRUE(sim.windows.TakeViolations().empty()) << "a window call came from another thread";
  }

  os::WindowId Window(int role) { return sim.windows.WindowOfRole(static_cast<os::WindowRole>(role)); }
  // The tools never wait for their windows: these wait (bounded) until the window runs,
  // with what the tool posted to it before queued.
  os::WindowId Made(int role, size_t count = 1) {
    // Waits until count loops of the role run, for at most 10000 units of the simulator's timeout.
    // A timeout fails here, with the role named, rather than in a later check.
    EXPECT_TRUE(sim.windows.WaitForLoops(static_cast<os::WindowRole>(role), count, 10000)) << "role " << role;
    return Window(role);
  }
  template <class IdOf>
  os::WindowId Made(IdOf id_of) {
    // Polls an id that a tool fills in on another thread for at most ten seconds. It returns 0 on
    // timeout so the caller's own assertion reports it.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (id_of() == 0 && std::chrono::steady_clock::now() < bound) std::this_thread::yield();
    return id_of();
  }
  bool MadeVisible(int role) { return Made(role) != 0 && Visible(role); }
  sim::SimWindowState Shown(os::WindowId window) {
    // Settle first lets the window thread apply what was posted, so the state read reflects the
    // calls already made.
    sim.windows.Settle();
    return sim.windows.State(window);
  }
  bool Visible(int role) {
    const os::WindowId window = Window(role);
    return window != 0 && Shown(window).visible;
  }
  void Pointer(os::WindowId window, os::PointerAction action, os::PointerButton button, Point point, int wheel = 0) {
    os::PointerEvent event;
    event.action = action;
    event.button = button;
    event.point = point;
    event.wheel = wheel;
    // The cursor is moved before the event is sent. Tools that read the cursor position rather
    // than the event point then see the same place.
    sim.desktop.SetCursor(point);
    ASSERT_TRUE(sim.windows.SendPointer(window, event));
  }
  void Drag(os::WindowId window, const std::vector<Point>& points) {
    // A drag is a left down at the first point, moves through the middle points and an up at the
    // last. With two points it is a down and an up.
    Pointer(window, os::PointerAction::kDown, os::PointerButton::kLeft, points.front());
    for (size_t i = 1; i < points.size(); ++i) Pointer(window, os::PointerAction::kMove, os::PointerButton::kNone, points[i]);
    Pointer(window, os::PointerAction::kUp, os::PointerButton::kLeft, points.back());
  }
  // Runs the simulated timers for ms. The default of 20 is enough for one drawing frame in these
  // tests.
  void Frame(uint32_t ms = 20) { sim.windows.RunTimersFor(ms); }
  Rect Confinement() {
    Rect area;
    // Gives (-1,-1)-(-1,-1) when the cursor is not confined, so one comparison tells both whether
    // it is and where.
    return sim::ToolSystem().Confinement(&area) ? area : Rect{-1, -1, -1, -1};
  }

  sim::SimPlatform& sim = sim::Sim();
  RecordingNotices notices;
  ScreenTools tools{os::Current(), os::Threads()};
};

// ---------------------------------------------------------------------------
// Highlighter

TEST_F(ScreenToolsTest, AQuickStrokeIsDrawnToItsEndInTheColourOfTheWheel) {
  PX_ToggleHighlight(0, 0);
  // Role 5 is the highlighter canvas. It opens on the monitor under the cursor and confines the
  // cursor to that monitor.
  const os::WindowId canvas = Made(5);
  ASSERT_NE(canvas, 0u);
  EXPECT_EQ(Print(Shown(canvas).area), Print({0, 0, 1920, 1080}));
  EXPECT_EQ(Print(Confinement()), Print({0, 0, 1920, 1080}));
  Pointer(canvas, os::PointerAction::kWheel, os::PointerButton::kNone, {100, 100}, 120);  // green
  // Down, two moves and up before any frame: the whole stroke is drawn by the next one.
  Drag(canvas, {{100, 100}, {200, 100}, {250, 100}, {300, 100}});
  Frame();
  const sim::SimWindowState state = Shown(canvas);
  // 0x4020FF20 is the value the green pen leaves. It holds at the start, the middle points and
  // near the end, so no segment of the stroke was lost.
  for (int x : {100, 150, 220, 280}) EXPECT_EQ(PixelOf(state, x, 100), 0x4020FF20u) << x;
  EXPECT_EQ(PixelOf(state, 150, 111), 0x4020FF20u);  // pen 24: 12 either side
  // Row 111 lies 11 below the line and is covered, while row 113 is outside the pen's half-width
  // of 12.
  EXPECT_EQ(PixelOf(state, 150, 113), kEmptyColour);
  EXPECT_EQ(PixelOf(state, 600, 600), kEmptyColour);
}

TEST_F(ScreenToolsTest, ARightClickClearsAndAShowStartsEmptyWithTheColourKept) {
  PX_ToggleHighlight(0, 0);
  const os::WindowId canvas = Made(5);
  // Stepping down from the starting red reaches the eraser. Two steps up then go back through red
  // to green, so the wheel walks a cycle in both directions.
  Pointer(canvas, os::PointerAction::kWheel, os::PointerButton::kNone, {50, 50}, -120);  // the eraser
  Pointer(canvas, os::PointerAction::kWheel, os::PointerButton::kNone, {50, 50}, 120);   // red again
  Pointer(canvas, os::PointerAction::kWheel, os::PointerButton::kNone, {50, 50}, 120);   // green
  Drag(canvas, {{100, 100}, {300, 100}});
  Frame();
  EXPECT_EQ(PixelOf(Shown(canvas), 200, 100), 0x4020FF20u);
  // A right button release anywhere clears the whole canvas.
  Pointer(canvas, os::PointerAction::kUp, os::PointerButton::kRight, {900, 900});
  Frame();
  EXPECT_EQ(PixelOf(Shown(canvas), 200, 100), kEmptyColour);
  // This stroke is drawn but gets no frame before the hide. Its absence after the next show proves
  // the canvas is cleared on showing, not only drawn over.
  Drag(canvas, {{100, 200}, {300, 200}});
  PX_ToggleHighlight(0, 0);
  EXPECT_FALSE(Shown(canvas).visible);
  // Hiding the highlighter releases the cursor confinement.
  EXPECT_EQ(Print(Confinement()), Print({-1, -1, -1, -1}));
  PX_ToggleHighlight(0, 0);
  EXPECT_EQ(PixelOf(Shown(canvas), 200, 200), kEmptyColour) << "a shown highlighter starts empty";
  Drag(canvas, {{100, 300}, {300, 300}});
  Frame();
  EXPECT_EQ(PixelOf(Shown(canvas), 200, 300), 0x4020FF20u) << "the colour survives hiding";
}

TEST_F(ScreenToolsTest, TheHighlighterOnTheSecondMonitorStaysThereWhenTheLaserPenToggles) {
  sim.desktop.SetCursor({2500, 300});
  PX_ToggleHighlight(0, 0);
  const os::WindowId canvas = Made(5);
  // The canvas takes the second monitor's area, 1920..3200 by 0..800, because the cursor was there
  // when it first showed.
  EXPECT_EQ(Print(Shown(canvas).area), Print({1920, 0, 3200, 800}));
  sim.desktop.SetCursor({100, 100});
  PX_ToggleLaserPen(0, 0, 1);
  // The laser pen is shown and hidden with the cursor on the other monitor. This must not move or
  // hide the highlighter.
  PX_ToggleLaserPen(0, 0, 0);
  Drag(canvas, {{2000, 100}, {2100, 100}});
  Frame();
  const sim::SimWindowState state = Shown(canvas);
  EXPECT_TRUE(state.visible);
  // Every layered frame pushed to the window keeps the second monitor's area. A frame placed
  // elsewhere even once would fail here.
  for (const sim::LayeredFrame& frame : state.frames) EXPECT_EQ(Print(frame.area), Print({1920, 0, 3200, 800}));
  // Local x 130 is screen x 2050 minus the monitor's left edge. 0x40FF2020 is the starting colour,
  // because no wheel step ran in this test.
  EXPECT_EQ(PixelOf(state, 2050 - 1920, 100), 0x40FF2020u);
}

TEST_F(ScreenToolsTest, TheHostsCursorsAreCopiedAndShowInsteadOfTheMarks) {
  PX_ToggleHighlight(0, 0);
  const os::WindowId canvas = Made(5);
  EXPECT_EQ(HostCursor(Shown(canvas)), "arrow") << "no cursors: the arrow, and the mark";
  // Without host cursors the canvas draws its own mark under the cursor at (500, 400).
  EXPECT_NE(PixelOf(Shown(canvas), 500, 400), kEmptyColour) << "the mark at the cursor";
  PX_ToggleHighlight(0, 0);

  // The host hands over six pen cursors. The first shows for the starting colour, and the eraser
  // shows the last (147).
  unsigned pens[] = {153, 149, 150, 151, 152, 147};
  PX_SetCutCursor(146, nullptr, pens, nullptr);
  // The array is changed after the call. The 153 shown below proves the library copied it rather
  // than keeping the pointer.
  pens[0] = 999;  // the library keeps its own copy
  PX_ToggleHighlight(0, 0);
  sim::SimWindowState state = Shown(canvas);
  EXPECT_EQ(HostCursor(state), "153 at 24");
  EXPECT_EQ(PixelOf(state, 500, 400), kEmptyColour) << "no mark under the host's cursor";
  Pointer(canvas, os::PointerAction::kWheel, os::PointerButton::kNone, {500, 400}, -120);
  EXPECT_EQ(HostCursor(Shown(canvas)), "147 at 24") << "the eraser's cursor";
  // The snap overlay uses the first argument (146), at size 48 rather than the pens' 24.
  PX_ToggleSnap(1, 0, 0);
  EXPECT_EQ(HostCursor(Shown(Made(9))), "146 at 48");
  // Clears the cursors again, so later tests in the same process see the arrow.
  PX_SetCutCursor(0, nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Laser pen and spotlight

TEST_F(ScreenToolsTest, TheLaserDotFollowsTheCursorAndKeepsItsColourWhileShown) {
  EXPECT_EQ(PX_IsLaserPenOn(), 0);
  PX_ToggleLaserPen(0, 0, 1);
  const os::WindowId dot = Made(6);
  ASSERT_NE(dot, 0u);
  EXPECT_EQ(PX_IsLaserPenOn(), 1);
  // The dot window is 386 square and placed 192 left of and above the cursor, so its pixel (192,
  // 192) lies under the cursor.
  EXPECT_EQ(Print(Shown(dot).area), Print({500 - 192, 400 - 192, 500 - 192 + 386, 400 - 192 + 386}));
  const uint32_t red = PixelOf(Shown(dot), 192, 192);
  // The colour is fixed when the dot shows, so asking for another colour while it is shown is
  // ignored.
  PX_ToggleLaserPen(1, 0, 1);  // green asked while red shows: it stays red
  EXPECT_EQ(PixelOf(Shown(dot), 192, 192), red);
  // With click-through off, a shield window opens on each monitor. Id(0) is filled in
  // asynchronously, hence the polling Made.
  const os::WindowId shield = Made([&] { return tools.shields().Id(0); });
  ASSERT_NE(shield, 0u);
  EXPECT_TRUE(Shown(shield).visible);
  Pointer(shield, os::PointerAction::kMove, os::PointerButton::kNone, {700, 650});
  // A move over the shield moves the dot, keeping the same 192 offset from the new point.
  EXPECT_EQ(Shown(dot).area.left, 700 - 192);
  // The shield swallows the click. Nothing else opens, which the hide checks below would reveal.
  Pointer(shield, os::PointerAction::kDown, os::PointerButton::kLeft, {700, 650});  // caught, nothing else
  PX_ToggleLaserPen(0, 0, 0);
  EXPECT_FALSE(Shown(dot).visible);
  EXPECT_FALSE(Shown(shield).visible);
  EXPECT_EQ(PX_IsLaserPenOn(), 0);
}

TEST_F(ScreenToolsTest, HeldTheActionShowsTheLaserPenAndClickedItTogglesTheSpotlight) {
  const uint8_t click_through[] = {1};
  // Action 14 with a press (fourth argument 1) starts the hold timer. Its one option byte 1 asks
  // for click-through.
  PX_ExecuteAction(14, click_through, 1, 1, nullptr);
  ASSERT_NE(Made(6), 0u);
  sim.windows.Settle();
  // One unit short of kLaserHoldMs the laser pen is still off, and the final unit turns it on, so
  // the threshold is exact.
  Frame(kLaserHoldMs - 1);
  EXPECT_EQ(PX_IsLaserPenOn(), 0);
  Frame(1);
  EXPECT_EQ(PX_IsLaserPenOn(), 1) << "held 250 ms";
  // Releasing after a long hold hides the laser pen and leaves the spotlight alone.
  PX_ExecuteAction(14, click_through, 1, 0, nullptr);
  sim.windows.Settle();
  EXPECT_EQ(PX_IsLaserPenOn(), 0);
  EXPECT_EQ(PX_IsSpotLightOn(), 0);

  // A short press of 100 ms followed by a release toggles the spotlight. The first pass turns it
  // on and the second turns it off.
  for (int expected : {1, 0}) {
    PX_ExecuteAction(14, click_through, 1, 1, nullptr);
    sim.windows.Settle();
    Frame(100);
    PX_ExecuteAction(14, click_through, 1, 0, nullptr);
    sim.windows.Settle();
    // The release stops the hold timer, so running 400 more units shows no laser pen either.
    Frame(400);  // the timer was stopped: no laser pen comes
    EXPECT_EQ(PX_IsSpotLightOn(), expected);
    EXPECT_EQ(PX_IsLaserPenOn(), 0);
  }
}

TEST_F(ScreenToolsTest, TheSpotlightDimsEveryMonitorWithAHoleThatFollowsTheCursorAndTheWheel) {
  PX_ToggleSpotLight(1, 0);
  ASSERT_EQ(PX_IsSpotLightOn(), 1);
  // Turning the spotlight on publishes a flag in the shared input state, which the mouse hook
  // reads.
  EXPECT_TRUE(input::Input().spotlight_on.load());
  const os::WindowId shade = Made([&] { return tools.spotlight().ShadeId(0); });
  const os::WindowId second = Made([&] { return tools.spotlight().ShadeId(1); });
  EXPECT_EQ(shade, Window(7));
  EXPECT_EQ(Print(Shown(shade).area), Print({0, 0, 1920, 1080}));
  EXPECT_EQ(Print(Shown(second).area), Print({1920, 0, 3200, 800}));
  // The radius starts at 189. Offset 188 is inside the hole (value 0) and 190 is shade, so the
  // hole's edge lies between them.
  EXPECT_EQ(tools.spotlight().Radius(), 189);
  EXPECT_EQ(PixelOf(Shown(shade), 500, 400), 0u);
  EXPECT_EQ(PixelOf(Shown(shade), 500 + 188, 400), 0u);
  EXPECT_EQ(PixelOf(Shown(shade), 500 + 190, 400), kShadeColour);
  // The second monitor's shade has no hole, because the cursor is not on it.
  EXPECT_EQ(PixelOf(Shown(second), 10, 400), kShadeColour);
  EXPECT_FALSE(Shown(tools.shields().Id(0)).visible) << "click-through: no shield";

  sim.desktop.SetCursor({900, 300});
  // The hook's wheel callback lowers the radius by 10 per notch down: 189 becomes 179. The hole
  // follows the new cursor position on the next shade tick.
  input::Input().spotlight_wheel.load()(-120);  // what the mouse hook hands over
  Frame(kShadeTickMs);
  EXPECT_EQ(tools.spotlight().Radius(), 179);
  EXPECT_EQ(PixelOf(Shown(shade), 500, 400), kShadeColour);
  EXPECT_EQ(PixelOf(Shown(shade), 900 + 178, 300), 0u);
  EXPECT_EQ(PixelOf(Shown(shade), 900 + 180, 300), kShadeColour);
  // Fifty more notches down end at 108, not at 179 minus 500, so the radius stops at that lower
  // bound.
  for (int i = 0; i < 50; ++i) input::Input().spotlight_wheel.load()(-120);
  EXPECT_EQ(tools.spotlight().Radius(), 108);

  PX_ToggleSpotLight(1, 0);
  EXPECT_FALSE(Shown(shade).visible);
  EXPECT_FALSE(input::Input().spotlight_on.load());
  // Without click-through the shields take every click.
  PX_ToggleSpotLight(0, 0);
  // Hiding and showing again keep the radius at 108 rather than resetting it to 189.
  EXPECT_EQ(tools.spotlight().Radius(), 108) << "the radius is kept";
  EXPECT_TRUE(Shown(Made([&] { return tools.shields().Id(0); })).visible);
  EXPECT_TRUE(Shown(Made([&] { return tools.shields().Id(1); })).visible);
  // A wheel over a shield also resizes: 240 is two notches up, taking 108 to 118.
  Pointer(tools.shields().Id(0), os::PointerAction::kWheel, os::PointerButton::kNone, {900, 300}, 240);
  EXPECT_EQ(tools.spotlight().Radius(), 118);
}

TEST_F(ScreenToolsTest, AFourthMonitorGetsNoShadeAndAVanishedOneBreaksNothing) {
  // Two more monitors below make four. Only three get a shade, as ShadeId(3) stays 0 below.
  sim.desktop.AddMonitor({0, 1080, {1920, 1080, 0}});
  sim.desktop.AddMonitor({1920, 1080, {1280, 800, 0}});
  PX_ToggleSpotLight(0, 0);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Shown(Made([&] { return tools.spotlight().ShadeId(i); })).visible) << i;
  EXPECT_EQ(tools.spotlight().ShadeId(3), 0u);
  // Removing index 0 twice drops the first two monitors and leaves the two at y 1080.
  sim.desktop.RemoveMonitor(0);
  sim.desktop.RemoveMonitor(0);
  sim.desktop.SetCursor({100, 1500});
  Frame(50);
  PX_ToggleSpotLight(0, 0);
  // Hiding and showing again re-read the monitors. Shade 0 now covers the remaining monitor at y
  // 1080, and the unused third stays hidden.
  PX_ToggleSpotLight(0, 0);  // the remaining two
  EXPECT_EQ(Print(Shown(tools.spotlight().ShadeId(0)).area), Print({0, 1080, 1920, 2160}));
  EXPECT_FALSE(Shown(tools.spotlight().ShadeId(2)).visible);
}

// ---------------------------------------------------------------------------
// Magnifier

TEST_F(ScreenToolsTest, TheLensShowsTheScreenAroundTheCursorEnlargedTwice) {
  // Mode 2 hides the lens. As a first call it creates no window, so role 8 stays 0.
  PX_ToggleMag(2);  // a first call that only hides makes nothing
  EXPECT_EQ(Window(8), 0u);
  PX_ToggleMag(0);
  const os::WindowId lens = Made(8);
  ASSERT_NE(lens, 0u);
  sim::SimWindowState state = Shown(lens);
  // LensArea places a 384-square lens around the cursor within the monitor's area.
  EXPECT_EQ(Print(state.area), Print(LensArea({500, 400}, 384, {0, 0, 1920, 1080})));
  // The lens centre shows the cursor's pixel; 40 lens pixels right show 20 screen pixels right.
  EXPECT_EQ(PixelOf(state, 192, 192), PatternAt(500, 400));
  // The scale is two, so 40 lens pixels to the right of the centre (192, 192) show the screen 20
  // pixels right of the cursor.
  EXPECT_EQ(PixelOf(state, 232, 192), PatternAt(520, 400));
  // The lens corner holds 0, not screen content.
  EXPECT_EQ(PixelOf(state, 0, 0), 0u);
  sim.desktop.SetCursor({1000, 700});
  // The lens follows the cursor on its own tick, so one kLensTickMs after a move it is centred on
  // the new point.
  Frame(kLensTickMs);
  state = Shown(lens);
  EXPECT_EQ(PixelOf(state, 192, 192), PatternAt(1000, 700));
  PX_ToggleMag(2);  // made now: toggles
  EXPECT_FALSE(Shown(lens).visible);
}

// Where the magnification library loads, its control fills the lens and follows the
// cursor with the lens's source and scale; where it is missing, the screen copy enlarges.
TEST_F(ScreenToolsTest, TheLensUsesTheMagnificationLibraryWhereItLoadsAndTheScreenCopyElsewhere) {
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "library present" : "library missing");
    // Stopping the magnifier drops its window, so the next show builds a new lens. That lens
    // checks again whether the library is present.
    tools.magnifier().Stop();  // a new lens window chooses again
    sim::Magnification().Reset();
    sim::Magnification().SetPresent(present);
    sim.desktop.SetCursor({500, 400});
    PX_ToggleMag(0);
    const os::WindowId lens = Made(8);
    ASSERT_NE(lens, 0u);
    const Point later{1000, 700};
    sim.desktop.SetCursor(later);
    Frame(kLensTickMs);
    os::Monitor monitor;
    ASSERT_TRUE(sim.windows.MonitorNear(later, &monitor));
    const sim::SimLens library = sim::Magnification().Lens();
    const sim::SimWindowState state = Shown(lens);
    if (present) {
      EXPECT_EQ(library.host, lens);
      EXPECT_EQ(library.side, 384);
      ASSERT_TRUE(library.shown);
      // LensSourceAt gives the screen rectangle the library control should magnify for a 384 lens
      // at the cursor. It must match what the control was given.
      const LensSource source = LensSourceAt(later, monitor, 384);
      EXPECT_EQ(Print(library.area), Print(LensArea(later, 384, monitor.area)));
      EXPECT_EQ(Print(library.source), Print(source.source));
      EXPECT_EQ(library.scale_x, 2.0f);
      EXPECT_EQ(library.scale_y, 2.0f);
      // With the control filling the lens, the window draws no picture of its own.
      EXPECT_TRUE(state.picture.pixels.empty()) << "no screen copy drawn over the library's control";
    } else {
      EXPECT_EQ(library.host, 0u) << "no control without the library";
      ASSERT_TRUE(state.visible);
      EXPECT_EQ(Print(state.area), Print(LensArea(later, 384, monitor.area)));
      EXPECT_EQ(PixelOf(state, 192, 192), PatternAt(1000, 700));
      // Without the library, the screen copy gives the same double scale as in the test above.
      EXPECT_EQ(PixelOf(state, 232, 192), PatternAt(1020, 700)) << "enlarged twice";
    }
    PX_ToggleMag(2);
    EXPECT_FALSE(Shown(lens).visible);
  }
}

// ---------------------------------------------------------------------------
// The rules between the tools, and Escape

TEST_F(ScreenToolsTest, OneToolAtATimeAndEscapeLeavesOnlyTheLaserPen) {
  PX_ToggleLaserPen(0, 0, 1);
  PX_ToggleSpotLight(1, 0);
  // Each tool that shows hides the previous one: the spotlight hides the laser pen, the lens hides
  // the spotlight, and so on down the chain.
  EXPECT_EQ(PX_IsLaserPenOn(), 0) << "the spotlight hides the laser pen";
  PX_ToggleMag(0);
  EXPECT_EQ(PX_IsSpotLightOn(), 0);
  EXPECT_FALSE(input::Input().spotlight_on.load());
  PX_ToggleHighlight(0, 0);
  ASSERT_NE(Made(8), 0u);
  EXPECT_FALSE(Visible(8));
  PX_ToggleSnap(1, 0, 0);
  ASSERT_NE(Made(5), 0u);
  EXPECT_FALSE(Visible(5));
  EXPECT_TRUE(MadeVisible(9));
  // The snap overlay confines the cursor to the monitor, like the highlighter.
  EXPECT_EQ(Print(Confinement()), Print({0, 0, 1920, 1080}));
  // Showing the laser pen hides no other tool, so the overlay stays up.
  PX_ToggleLaserPen(0, 0, 1);  // hides nothing
  EXPECT_TRUE(Visible(9));
  // Escape runs the close step added in SetUp. It hides the snap overlay and releases confinement
  // but keeps the laser pen.
  px_checkFunctionClose();
  EXPECT_FALSE(Visible(9));
  EXPECT_EQ(Print(Confinement()), Print({-1, -1, -1, -1}));
  EXPECT_TRUE(MadeVisible(6)) << "Escape leaves the laser pen";
  PX_ToggleSpotLight(0, 0);
  // The second argument 1 asks only to hide, and the highlighter is already hidden. The spotlight
  // shown just before must survive it so Escape can close it.
  PX_ToggleHighlight(0, 1);  // hiding a hidden tool lets nothing go
  px_checkFunctionClose();
  EXPECT_EQ(PX_IsSpotLightOn(), 0);
  EXPECT_FALSE(Visible(7));
}

TEST_F(ScreenToolsTest, FirstCallsThatOnlyHideMakeNothingButTheLaserPenAndSpotlightWindows) {
  // Each of these calls only hides a tool that was never made. None of them creates a window.
  PX_ToggleHighlight(0, 1);
  PX_ToggleMag(1);
  PX_ToggleSnap(0, 1, 0);
  PX_SaveSnap(nullptr, 1);
  EXPECT_EQ(Window(5), 0u);
  EXPECT_EQ(Window(8), 0u);
  EXPECT_EQ(Window(9), 0u);
  // The laser pen and spotlight windows are created even by calls that leave them hidden.
  PX_ToggleLaserPen(0, 0, 0);
  PX_ToggleSpotLight(0, 1);
  EXPECT_NE(Made(6), 0u);
  EXPECT_NE(Made(7), 0u);
  EXPECT_FALSE(Visible(6));
  EXPECT_FALSE(Visible(7));
  EXPECT_EQ(PX_IsLaserPenOn(), 0);
}

TEST_F(ScreenToolsTest, ActionsOpenTheirTools) {
  // Each action gets two option bytes. rectangle_notify sets both, and for the snap they choose
  // the rectangle mode and notify-on-copy.
  const uint8_t none[] = {0, 0};
  const uint8_t rectangle_notify[] = {1, 1};
  PX_ExecuteAction(17, none, 2, 1, nullptr);
  EXPECT_TRUE(MadeVisible(5));
  PX_ExecuteAction(17, none, 2, 0, nullptr);
  // Action 17 acts on the press only, so the release leaves the highlighter shown.
  EXPECT_TRUE(Visible(5)) << "the release does nothing";
  PX_ExecuteAction(20, none, 2, 1, nullptr);
  EXPECT_TRUE(MadeVisible(8));
  EXPECT_FALSE(Visible(5));
  PX_ExecuteAction(18, rectangle_notify, 2, 1, nullptr);
  // Action 18 acts on the release instead, so the press alone shows no overlay.
  EXPECT_FALSE(Visible(9)) << "the snap opens on the release";
  PX_ExecuteAction(18, rectangle_notify, 2, 0, nullptr);
  EXPECT_TRUE(MadeVisible(9));
  EXPECT_FALSE(Visible(8));
}

// ---------------------------------------------------------------------------
// Region snap

TEST_F(ScreenToolsTest, ARectangleSnapPutsTheExactOpaquePixelsOnTheClipboardAndSavesThem) {
  PX_ToggleSnap(1, 0, 0);
  const os::WindowId overlay = Made(9);
  ASSERT_NE(overlay, 0u);
  // The selection is the box of the first and last points, 100..160 by 100..130, giving 60 by 30
  // pixels. The middle points do not widen it.
  Drag(overlay, {{100, 100}, {120, 110}, {150, 120}, {160, 130}});
  sim.windows.Settle();
  os::PixelImage expected{60, 30, {}};
  for (int y = 100; y < 130; ++y) {
    for (int x = 100; x < 160; ++x) expected.pixels.push_back(PatternAt(x, y));
  }
  std::vector<uint8_t> block;
  // The clipboard is read with a bound of 1 << 20 bytes. The block must equal DibBlock of the
  // exact screen pixels, so no dim or edge leaks into the copy.
  ASSERT_TRUE(sim::Clipboards().Read(os::kClipboardDib, 1 << 20, &block));
  EXPECT_EQ(block, tools::snap::DibBlock(expected));
  Frame();
  sim::SimWindowState state = Shown(overlay);
  EXPECT_TRUE(state.visible);
  // After the copy the overlay stays up. Outside the selection it shows the dim colour, and inside
  // it shows the empty colour.
  EXPECT_EQ(PixelOf(state, 50, 50), tools::snap::kDimColour);
  EXPECT_EQ(PixelOf(state, 130, 115), kEmptyColour);
  EXPECT_TRUE(notices.Take().empty()) << "no notice without notify-on-copy";

  Pointer(overlay, os::PointerAction::kUp, os::PointerButton::kRight, {300, 300});
  // A right-click saves the last picture. Doing it twice gives the same notice path twice but
  // leaves one file, so saving the same picture again adds no file.
  Pointer(overlay, os::PointerAction::kUp, os::PointerButton::kRight, {300, 300});  // the same picture again
  const std::string path = "C:\\Users\\user\\Desktop\\Screen Snap\\screen_2024-03-05_14h07m09s.png";
  // Saves are noticed for 3000 and name the full path under the desktop's "Screen Snap" folder.
  EXPECT_EQ(notices.Take(), (std::vector<std::string>{"Save to \"" + path + "\" for 3000", "Save to \"" + path + "\" for 3000"}));
  const auto files = sim::ToolSystem().Files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(Narrow(files.begin()->first), path);
  const os::Text saved = files.begin()->first;
  EXPECT_EQ(files.begin()->second.pixels, expected.pixels);

  // Another picture in the same second goes beside it.
  Drag(overlay, {{10, 10}, {20, 20}});
  // A different picture saved within the same second gets a second file, and the first file's
  // pixels stay as they were.
  Pointer(overlay, os::PointerAction::kUp, os::PointerButton::kRight, {300, 300});
  EXPECT_EQ(sim::ToolSystem().Files().size(), 2u);
  EXPECT_EQ(sim::ToolSystem().Files().at(saved).pixels, expected.pixels) << "the first file is untouched";
}

TEST_F(ScreenToolsTest, ALassoOnTheSecondMonitorIsCutToItsBoxWithTransparentCorners) {
  sim.desktop.SetCursor({2500, 300});
  PX_ToggleSnap(0, 0, 0);
  const os::WindowId overlay = Made(9);
  // The overlay takes the monitor under the cursor, which here is the second one.
  EXPECT_EQ(Print(Shown(overlay).area), Print({1920, 0, 3200, 800}));
  // The lasso is a right triangle with two 40-pixel legs, from (2000, 100) right to 2040 and down
  // to 140. Its box is 40 by 40.
  Drag(overlay, {{2000, 100}, {2040, 100}, {2000, 140}});
  sim.windows.Settle();
  std::vector<uint8_t> block;
  ASSERT_TRUE(sim::Clipboards().Read(os::kClipboardDib, 1 << 20, &block));
  // The block is 40*40*4 bytes of pixels plus 52 more. The pixels start at byte 40, four
  // little-endian bytes each.
  ASSERT_EQ(block.size(), 40u * 40 * 4 + 52);
  auto pixel = [&](int x, int y) {  // rows bottom-up
    // Rows are stored bottom-up, so row y sits at 39 - y. Pixel (2, 2) is the fourth-from-top-left
    // byte group of the last stored row.
    const size_t at = 40 + (static_cast<size_t>(39 - y) * 40 + x) * 4;
    return static_cast<uint32_t>(block[at] | block[at + 1] << 8 | block[at + 2] << 16 | block[at + 3] << 24);
  };
  EXPECT_EQ(pixel(2, 2), PatternAt(2002, 102));
  // (37, 37) lies past the hypotenuse (37 + 37 > 40), so it is outside the lasso and comes out
  // transparent 0.
  EXPECT_EQ(pixel(37, 37), 0u);
}

TEST_F(ScreenToolsTest, NotifyOnCopyShowsTheTranslatedNoticeAndClosesTheOverlay) {
  const PX_LANGUAGE_ENTRY entries[] = {{u"saved", u"Kept!"}};
  const PX_LANGUAGE_TABLE table{entries, 1};
  // The table maps the "saved" key to "Kept!", so the notice text comes from the language table.
  PX_SetLanguage(&table);
  PX_ToggleSnap(1, 0, 1);
  Drag(Made(9), {{100, 100}, {200, 200}});
  sim.windows.Settle();
  PX_SetLanguage(nullptr);
  // The copy notice lasts 1500, shorter than the 3000 of the save notices.
  EXPECT_EQ(notices.Take(), std::vector<std::string>{"Kept! for 1500"});
  EXPECT_TRUE(Visible(9));
  Frame(200);
  // With notify-on-copy the overlay closes by itself within 200 units after copying and releases
  // confinement.
  EXPECT_FALSE(Visible(9));
  EXPECT_EQ(Print(Confinement()), Print({-1, -1, -1, -1}));
  PX_ToggleSnap(1, 0, 1);
  EXPECT_TRUE(Visible(9)) << "closed by itself, it shows on the next toggle";
}

TEST_F(ScreenToolsTest, FailuresShowFailureNotices) {
  PX_ToggleSnap(1, 0, 0);
  const os::WindowId overlay = Made(9);
  // A right-click before any snap has nothing to save, so it gives a 2000 notice and writes no
  // file.
  Pointer(overlay, os::PointerAction::kUp, os::PointerButton::kRight, {300, 300});
  EXPECT_EQ(notices.Take(), std::vector<std::string>{"No image... for 2000"});
  sim::Clipboards().SetBusy(true);
  // The drag from (100, 100) to (101, 101) selects a single pixel. With the clipboard busy the
  // copy fails, yet the picture is kept for saving.
  Drag(overlay, {{100, 100}, {101, 101}});  // a snap of one pixel
  sim.windows.Settle();
  sim::Clipboards().SetBusy(false);
  EXPECT_EQ(notices.Take(), std::vector<std::string>{"Copy failed for 3000"});
  sim::ToolSystem().SetReadOnly(true);
  // A read-only file system fails the save, and no file is left.
  Pointer(overlay, os::PointerAction::kUp, os::PointerButton::kRight, {300, 300});
  EXPECT_EQ(notices.Take(), std::vector<std::string>{"Save failed for 3000"});
  EXPECT_TRUE(sim::ToolSystem().Files().empty());
  sim::ToolSystem().SetReadOnly(false);
  sim::ToolSystem().SetDesktopFolder(u"");
  PX_SaveSnap(nullptr, 0);
  sim.windows.Settle();
  EXPECT_EQ(notices.Take(), std::vector<std::string>{"Save failed for 3000"});
  sim::ToolSystem().SetDesktopFolder(u"E:\\Desk");
  PX_SaveSnap(nullptr, 0);
  sim.windows.Settle();
  EXPECT_EQ(notices.Take(), std::vector<std::string>{
                                "Save to \"E:\\Desk\\Screen Snap\\screen_2024-03-05_14h07m09s.png\" for 3000"});
  // The file that finally saves is the one-pixel picture from the failed copy, so width 1 proves
  // the picture outlived both failures.
  EXPECT_EQ(sim::ToolSystem().Files().begin()->second.width, 1);
}

// ---------------------------------------------------------------------------
// Through the library's start and stop

// The process's library, started and stopped as PX_InitLib and PX_FreeLib do (PX_InitLib
// itself starts it once per process, which its own test walks).
TEST(ScreenToolsLibrary, ToolsRunBetweenInitAndFree) {
  // This test drives the process-wide library rather than the fixture's own ScreenTools. It sets
  // up one monitor itself.
  sim::Sim().Reset();
  sim::Sim().desktop.AddMonitor({0, 0, {1920, 1080, 0}});
  // Before Start the toggle does nothing: no highlighter window exists to return.
  PX_ToggleHighlight(0, 0);
  EXPECT_EQ(px_libraryWindow(PX_WINDOW_HIGHLIGHTER), nullptr);
  ASSERT_TRUE(library::TheLibrary().Start());
  EXPECT_EQ(px_libraryWindow(PX_WINDOW_HIGHLIGHTER), nullptr) << "made on first use";
  PX_ToggleHighlight(0, 0);
  // Starting makes no window; the toggle after it does. The test waits for the window's loop,
  // since the toggle returns without waiting.
  ASSERT_TRUE(sim::Sim().windows.WaitForLoops(kHighlighterRole, 1, 10000)) << "made without waiting for it";
  EXPECT_NE(px_libraryWindow(PX_WINDOW_HIGHLIGHTER), nullptr);
  px_checkFunctionClose();
  sim::Sim().windows.Settle();
  // The close step reaches the library's tools as well, so the highlighter is hidden.
  EXPECT_FALSE(sim::Sim().windows.State(sim::Sim().windows.WindowOfRole(kHighlighterRole)).visible);
  library::TheLibrary().Stop();
  EXPECT_EQ(px_libraryWindow(PX_WINDOW_HIGHLIGHTER), nullptr);
  // After Stop the window is gone, and a toggle does not bring it back.
  PX_ToggleHighlight(0, 0);
  EXPECT_EQ(px_libraryWindow(PX_WINDOW_HIGHLIGHTER), nullptr);
  EXPECT_TRUE(sim::Sim().windows.TakeViolations().empty());
}

}  // namespace
}  // namespace px::test
