// The capture editor on its helper thread, on the simulated platform: opening over the
// whole virtual screen (here with a monitor left of and above the primary), a region
// dragged out, the toolbar placed by it, the output on the clipboard, a busy clipboard,
// Escape, code 37, and the helper made on demand by one caller at a time.
#include <gmock/gmock.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "actions/capture_editor_control.h"
#include "os/sim/sim_clipboard.h"
#include "os/sim/sim_platform.h"
#include "pxlib.h"
#include "tools/editor/capture_editor.h"
#include "tools/editor/toolbar_layout.h"

namespace px::ScreenCapturer {
namespace {

using os::PointerAction;
using os::PointerButton;

// Notify is called from the editor's thread while the test reads from its own, so both sides take
// lock_. Texts returns a copy, and the three int arguments are ignored.
class RecordingNotices : public core::NoticeSink {
 public:
  void Notify(const os::Text& text, int, int, int) override {
    std::lock_guard<std::mutex> hold(lock_);
    texts_.push_back(text);
  }
  std::vector<os::Text> Texts() {
    std::lock_guard<std::mutex> hold(lock_);
    return texts_;
  }

 private:
  std::mutex lock_;
  std::vector<os::Text> texts_;
};

// The virtual screen: the primary 1920 x 1080 at (0, 0) and a 1280 x 1024 monitor at
// (-1280, -200), so it spans (-1280, -200) to (1920, 1080).
constexpr os::Rect kScreen{-1280, -200, 1920, 1080};

// The alpha is opaque and the colour depends on the position, so a copied pixel tells where it
// came from. x and y are offsets in the screen picture, whose (0, 0) lies at desktop (-1280,
// -200).
uint32_t ScreenPixel(int x, int y) { return 0xFF000000u | static_cast<uint32_t>((x * 7 + y * 131) & 0xFFFFFF); }

class CaptureEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.Reset();
    sim::Clipboards().Reset();
    sim.desktop.AddMonitor({0, 0, {1920, 1080, 0}, 100, 40});
    sim.desktop.AddMonitor({-1280, -200, {1280, 1024, 0}, 100, 0});
    sim.desktop.SetCursor({500, 500});
    // The picture is kScreen's size, 3200 x 1280, filled row by row, so pixels[y * 3200 + x] is
    // ScreenPixel(x, y).
    os::PixelImage screen{kScreen.width(), kScreen.height(), {}};
    for (int y = 0; y < screen.height; ++y) {
      for (int x = 0; x < screen.width; ++x) screen.pixels.push_back(ScreenPixel(x, y));
    }
    // The picture is placed with its top-left corner at the virtual screen's top-left, so desktop
    // (x, y) maps to picture (x + 1280, y + 200).
    sim.windows.SetScreen(screen, {kScreen.left, kScreen.top});
    // The sink is set before Start so that notices raised on the helper thread from the first
    // request on are recorded.
    editor.SetNotices(&notices);
    ASSERT_TRUE(editor.Start());
    ASSERT_NE(Window(os::WindowRole::kCaptureHelper), 0u);
  }

  // Stop must take down both the helper and any editor window, and the simulated window layer must
  // have recorded no rule violations.
  void TearDown() override {
    editor.Stop();
    EXPECT_EQ(Window(os::WindowRole::kCaptureHelper), 0u);
    EXPECT_EQ(Window(os::WindowRole::kCaptureEditor), 0u);
    EXPECT_EQ(sim.windows.TakeViolations(), std::vector<std::string>());
  }

  os::WindowId Window(os::WindowRole role) { return sim.windows.WindowOfRole(role); }

  // Request only queues the toggle for the helper thread; the editor window exists only after
  // Settle lets that thread run.
  void Open() {
    ASSERT_TRUE(editor.Request(kToggleEditor));
    sim.windows.Settle();
    ASSERT_NE(Window(os::WindowRole::kCaptureEditor), 0u);
  }

  // Moves carry no button and every other action carries the left button, which is what Drag needs
  // for a press, a hold and a release.
  void Pointer(os::WindowRole role, PointerAction action, int x, int y) {
    os::PointerEvent event;
    event.action = action;
    event.button = action == PointerAction::kMove ? PointerButton::kNone : PointerButton::kLeft;
    event.point = {x, y};
    ASSERT_TRUE(sim.windows.SendPointer(Window(role), event));
  }
  // Points are in desktop coordinates. The midpoint move uses integer division, so (100, 50) to
  // (-100, 250) passes through (0, 150).
  void Drag(int x0, int y0, int x1, int y1) {
    Pointer(os::WindowRole::kCaptureEditor, PointerAction::kDown, x0, y0);
    Pointer(os::WindowRole::kCaptureEditor, PointerAction::kMove, (x0 + x1) / 2, (y0 + y1) / 2);
    Pointer(os::WindowRole::kCaptureEditor, PointerAction::kMove, x1, y1);
    Pointer(os::WindowRole::kCaptureEditor, PointerAction::kUp, x1, y1);
  }
  // The key may close the editor before the call returns.
  void Key(uint16_t vk) {
    // Only a key-down is sent. The window is looked up before sending because the key may close
    // it, and Settle lets the helper thread finish handling it.
    os::KeyEvent down;
    down.vk = vk;
    const os::WindowId window = Window(os::WindowRole::kCaptureEditor);
    ASSERT_NE(window, 0u);
    sim.windows.SendKey(window, down);
    sim.windows.Settle();
  }

  sim::SimPlatform& sim = sim::Sim();
  RecordingNotices notices;
  CaptureEditor editor{os::Current(), os::Threads()};
};

TEST_F(CaptureEditorTest, OpensOverTheWholeVirtualScreenAndTogglesClosed) {
  Open();
  const sim::SimWindowState state = sim.windows.State(Window(os::WindowRole::kCaptureEditor));
  EXPECT_TRUE(state.options.opaque && state.options.catches_mouse && state.options.takes_keyboard);
  EXPECT_TRUE(state.visible);
  EXPECT_EQ(std::vector<int>({state.area.left, state.area.top, state.area.right, state.area.bottom}),
            std::vector<int>({-1280, -200, 1920, 1080}));
  ASSERT_NE(state.shown_picture, nullptr);
  // 3200 is the whole virtual screen's width, from -1280 to 1920.
  EXPECT_EQ(state.shown_picture->width, 3200);
  EXPECT_EQ(state.shown_picture->pixels[0], ScreenPixel(0, 0)) << "the frozen screen, nothing dimmed yet";
  // The crosshair of phase 0: a picture of 2 × max(10, 72 / 4) + 16 pixels.
  const auto* cursor = static_cast<const sim::SimCursorImage*>(state.cursor_image);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->picture.width, 52);
  // The hotspot at 26 is half of the 52-pixel width, so the crosshair is centred on the pointer.
  EXPECT_EQ(cursor->hotspot.x, 26);
  EXPECT_EQ(Window(os::WindowRole::kCaptureToolbar), 0u) << "no toolbar before a region";

  // Toggle while open closes the editor, again only after Settle.
  editor.Toggle();
  sim.windows.Settle();
  EXPECT_EQ(Window(os::WindowRole::kCaptureEditor), 0u);
}

TEST_F(CaptureEditorTest, ARegionBringsTheToolbarAndConfirmCopiesItWithItsAnnotations) {
  Open();
  // The drag is normalised to (-100, 50)-(100, 250), a 200 x 200 region. Adding 1280 and 200 gives
  // editor coordinates (1180, 250)-(1380, 450).
  Drag(100, 50, -100, 250);  // right to left, in desktop coordinates
  const os::WindowId toolbar = Window(os::WindowRole::kCaptureToolbar);
  ASSERT_NE(toolbar, 0u);
  const sim::SimWindowState bar = sim.windows.State(toolbar);
  EXPECT_EQ(bar.options.owner, Window(os::WindowRole::kCaptureEditor));
  // The region in editor coordinates is (1180, 250) - (1380, 450), in desktop
  // coordinates (-100, 50) - (100, 250): the toolbar goes below it, right-aligned.
  const ToolbarMetrics metrics = MetricsFor(1920);
  const os::Point at = ToolbarPlacement(metrics, {1180, 250, 1380, 450}, kScreen);
  EXPECT_EQ(std::vector<int>({bar.area.left, bar.area.top}), std::vector<int>({at.x, at.y}));
  // x = 100 - 1188 = -1088 puts the toolbar's right edge on the region's right edge at desktop
  // 100. y = 260 is 10 pixels below the region's bottom at 250.
  EXPECT_EQ(std::vector<int>({at.x, at.y}), std::vector<int>({100 - 1188, 260}));
  EXPECT_EQ(bar.area.width(), 1188);

  // This second drag starts inside the region, so it draws a shape instead of selecting a new
  // region.
  Drag(0, 100, 60, 180);  // a rectangle (the tool at first) inside the region
  const std::vector<os::Rect> updates = sim.windows.State(Window(os::WindowRole::kCaptureEditor)).picture_updates;
  ASSERT_FALSE(updates.empty());
  // The last update is narrower than the 200-pixel region, so the repaint covers only the shape
  // and not the whole region.
  EXPECT_LT(updates.back().width(), 200) << "a drag step repaints around the shape only";

  Key(0x0D);  // Enter
  EXPECT_EQ(Window(os::WindowRole::kCaptureEditor), 0u) << "copied, then closed";
  os::PixelImage copied;
  ASSERT_TRUE(sim::Clipboards().Image(&copied));
  ASSERT_EQ(copied.width, 200);
  ASSERT_EQ(copied.height, 200);
  // The copy starts at picture (1180, 250) and its last pixel is (1379, 449), so the region's
  // right and bottom edges are exclusive.
  EXPECT_EQ(copied.pixels[0], ScreenPixel(1180, 250));
  EXPECT_EQ(copied.pixels.back(), ScreenPixel(1379, 449));
  EXPECT_TRUE(notices.Texts().empty());
}

// A busy clipboard must not lose the work: the editor stays open, exactly one notice containing
// "busy" is raised, and nothing is written. Once the clipboard is free, a second Enter copies the
// 200-pixel-wide region and closes the editor.
TEST_F(CaptureEditorTest, ABusyClipboardKeepsTheEditorOpenAndSaysSo) {
  Open();
  Drag(100, 100, 300, 300);
  sim::Clipboards().SetBusy(true);
  Key(0x0D);
  EXPECT_NE(Window(os::WindowRole::kCaptureEditor), 0u);
  ASSERT_EQ(notices.Texts().size(), 1u);
  EXPECT_NE(notices.Texts()[0].find(u"busy"), os::Text::npos);
  os::PixelImage copied;
  EXPECT_FALSE(sim::Clipboards().Image(&copied));

  sim::Clipboards().SetBusy(false);
  Key(0x0D);
  EXPECT_EQ(Window(os::WindowRole::kCaptureEditor), 0u);
  ASSERT_TRUE(sim::Clipboards().Image(&copied));
  EXPECT_EQ(copied.width, 200);
}

// Another program's text is put first. An unchanged sequence number after Escape shows the editor
// neither emptied nor wrote the clipboard.
TEST_F(CaptureEditorTest, EscapeClosesWithoutTouchingTheClipboard) {
  sim::Clipboards().PutFromOtherProgram({{os::kClipboardUnicodeText, {'h', 0, 'i', 0, 0, 0}}});
  const uint32_t sequence = sim::Clipboards().SequenceNumber();
  Open();
  Drag(100, 100, 300, 300);
  Key(0x1B);
  EXPECT_EQ(Window(os::WindowRole::kCaptureEditor), 0u);
  EXPECT_EQ(Window(os::WindowRole::kCaptureToolbar), 0u);
  EXPECT_EQ(sim::Clipboards().SequenceNumber(), sequence);
}

TEST_F(CaptureEditorTest, TheToolbarsCloseButtonCloses) {
  Open();
  Drag(100, 100, 300, 300);
  const os::Rect bar = sim.windows.State(Window(os::WindowRole::kCaptureToolbar)).area;
  const IntRect close = ButtonRect(MetricsFor(1920), kButtonClose);
  os::PointerEvent press;
  press.action = PointerAction::kDown;
  press.button = PointerButton::kLeft;
  // ButtonRect is relative to the toolbar, so the toolbar's origin is added. The 5-pixel offset
  // lands inside the close button.
  press.point = {bar.left + close.left + 5, bar.top + close.top + 5};
  // The click may end the toolbar before its delivery is confirmed: only the outcome counts.
  sim.windows.SendPointer(Window(os::WindowRole::kCaptureToolbar), press);
  sim.windows.Settle();
  EXPECT_EQ(Window(os::WindowRole::kCaptureEditor), 0u);
  EXPECT_EQ(Window(os::WindowRole::kCaptureToolbar), 0u);
}

TEST_F(CaptureEditorTest, TheToolbarIsDraggedByItsGrip) {
  Open();
  Drag(100, 100, 300, 300);
  const os::Rect before = sim.windows.State(Window(os::WindowRole::kCaptureToolbar)).area;
  Pointer(os::WindowRole::kCaptureToolbar, PointerAction::kDown, before.left + 5, before.top + 20);
  Pointer(os::WindowRole::kCaptureToolbar, PointerAction::kMove, before.left + 45, before.top - 10);
  Pointer(os::WindowRole::kCaptureToolbar, PointerAction::kUp, before.left + 45, before.top - 10);
  const os::Rect after = sim.windows.State(Window(os::WindowRole::kCaptureToolbar)).area;
  // The toolbar moves by the pointer's travel: from (left + 5, top + 20) to (left + 45, top - 10)
  // is (+40, -30).
  EXPECT_EQ(std::vector<int>({after.left, after.top}), std::vector<int>({before.left + 40, before.top - 30}));
}

// SetCaptureEditor links action code 37 to this editor. The press (1) does nothing, each release
// (0) toggles, and the link is removed at the end.
TEST_F(CaptureEditorTest, Code37TogglesTheEditorOnRelease) {
  actions::SetCaptureEditor(&editor);
  EXPECT_EQ(PX_ExecuteAction(37, nullptr, 0, 1, nullptr), 1);
  sim.windows.Settle();
  EXPECT_EQ(Window(os::WindowRole::kCaptureEditor), 0u) << "the press does nothing";
  EXPECT_EQ(PX_ExecuteAction(37, nullptr, 0, 0, nullptr), 1);
  sim.windows.Settle();
  EXPECT_NE(Window(os::WindowRole::kCaptureEditor), 0u);
  EXPECT_EQ(PX_ExecuteAction(37, nullptr, 0, 0, nullptr), 1);
  sim.windows.Settle();
  EXPECT_EQ(Window(os::WindowRole::kCaptureEditor), 0u);
  actions::SetCaptureEditor(nullptr);
}

TEST_F(CaptureEditorTest, MonitorsRearrangedWhileOpenLeaveTheFrozenScreen) {
  Open();
  Drag(100, 100, 300, 300);
  // A monitor removed after the drag must not change the copy, which still comes from the frozen
  // picture.
  sim.desktop.RemoveMonitor(1);
  Key(0x0D);
  os::PixelImage copied;
  ASSERT_TRUE(sim::Clipboards().Image(&copied));
  // The region (100, 100)-(300, 300) starts at picture (100 + 1280, 100 + 200) = (1380, 300).
  EXPECT_EQ(copied.pixels[0], ScreenPixel(1380, 300));
}

// This test builds its own editor without the fixture so that Start can be made to fail. TakeLog
// is drained first so that only this editor's thread events are checked.
TEST(CaptureEditorHelper, IsMadeOnDemandByOneCallerAtATime) {
  sim::SimPlatform& sim = sim::Sim();
  sim.Reset();
  sim.desktop.AddMonitor({0, 0, {1920, 1080, 0}, 100, 40});
  CaptureEditor editor{os::Current(), os::Threads()};
  sim.threads.TakeLog();
  sim.threads.LimitThreads(0);
  EXPECT_FALSE(editor.Start()) << "no thread: the library's start fails";
  // Lifting the limit with -1 lets later Requests create the helper.
  sim.threads.LimitThreads(-1);
  // Later callers make the helper, one of them only.
  std::vector<std::thread> callers;
  // Four threads request at once, and the log must show exactly one start, so helper creation is
  // serialised.
  for (int i = 0; i < 4; ++i) callers.emplace_back([&] { editor.Request(kCloseEditor); });
  for (std::thread& caller : callers) caller.join();
  EXPECT_THAT(sim.threads.TakeLog(), ::testing::ElementsAre("start capture editor"));
  EXPECT_NE(sim.windows.WindowOfRole(os::WindowRole::kCaptureHelper), 0u);
  editor.Stop();
  EXPECT_THAT(sim.threads.TakeLog(), ::testing::ElementsAre("end capture editor"));
  // After Stop, Request returns false and starts no thread.
  EXPECT_FALSE(editor.Request(kToggleEditor)) << "a stopped editor makes no helper";
  EXPECT_TRUE(sim.threads.TakeLog().empty());
}

}  // namespace
}  // namespace px::ScreenCapturer
