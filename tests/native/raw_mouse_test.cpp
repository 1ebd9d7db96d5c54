/*
 * These tests feed packets built by Send into input::HandleRawMouse, with the FakeDevices list and
 * SimTest's simulated desktop, shell and input. They check the observations the simulation
 * records, the shared actions::Modes() counters and the host events. Packets come either from
 * kKnown, which is in the device list, or from kStranger, which is known only by USB ids. SetUp
 * clears triggers, action modes and accumulators and installs RecordingHost, because all of these
 * are process-wide. TearDown removes the callback and resets the tilt and notify settings. The
 * panel tests also route panel control to a FakePanel.
 */
#include <gmock/gmock.h>

#include <climits>
#include <vector>

#include "actions/action_state.h"
#include "actions/worker.h"
#include "actions/input_synthesis.h"
#include "core/host_events.h"
#include "core/library.h"
#include "core/settings.h"
#include "input/input_state.h"
#include "actions/image_editor.h"
#include "panel_fakes.h"
#include "raw_mouse_fixture.h"

namespace px::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using Lines = std::vector<std::string>;

const std::u16string kKnown = u"\\\\?\\HID#VID_093A&PID_2510#known";
const std::u16string kStranger = u"\\\\?\\HID#VID_1234&PID_5678#stranger";

// RecordingHost is a free function with no context, so events go into a file-level vector that
// SetUp empties before each test.
std::vector<HostEvent> g_events;
void RecordingHost(HostEvent event) { g_events.push_back(event); }

class RawMouseTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // Triggers and mode state outlive a single test, so leftovers from an earlier test would
    // change matching and accumulated motion here.
    input::Triggers().Clear();
    input::ClearActionModes();
    modes.pending_scroll = 0;
    modes.motion_used = 0;
    modes.motion_accumulator_x = 0;
    modes.motion_accumulator_y = 0;
    modes.slowdown_remainder_x = 0;
    modes.slowdown_remainder_y = 0;
    g_events.clear();
    core::SetHostCallback(RecordingHost);
    // kKnown gets the default unique_id 10, which ActiveReceiverIsReportedWhenAsked expects as
    // event data. kStranger gets only USB ids, so FindByPath misses it.
    devices.Add(kKnown);
    devices.usb_ids[kStranger] = {0x1234, 0x5678};
  }
  void TearDown() override {
    // The callback is removed before the base teardown, so nothing later pushes into g_events.
    core::SetHostCallback(nullptr);
    core::Settings().tilt = 0;
    core::Settings().active_notify = 0;
    SimTest::TearDown();
  }

  // Send builds one packet with no wheel, motion or marker unless the caller gives them. The
  // packet points into `path`, which only has to outlive the synchronous HandleRawMouse call.
  void Send(const std::u16string& path, uint16_t buttons, int16_t wheel = 0, int32_t dx = 0, int32_t dy = 0,
            uintptr_t extra = 0) {
    input::RawMousePacket packet;
    packet.device_path = reinterpret_cast<const PX_CHAR*>(path.c_str());
    packet.button_flags = buttons;
    packet.wheel = wheel;
    packet.dx = dx;
    packet.dy = dy;
    // A packet whose extra equals actions::kOwnInputMarker is expected to change nothing at all,
    // as OwnInputChangesNothing shows.
    packet.extra = extra;
    input::HandleRawMouse(packet, devices);
  }

  void Move(int32_t dx, int32_t dy) { Send(kKnown, 0, 0, dx, dy); }

  FakeDevices devices;
  // This is a reference to the process-wide action state; tests read its fields with load().
  actions::ActionState& modes = actions::Modes();
};

// Even with a matching middle trigger, wheel mode 3 and slowdown all armed, a packet carrying the
// marker produces no observation and no pending scroll.
TEST_F(RawMouseTest, OwnInputChangesNothing) {
  PX_SetTriggerEvent(TestTrigger(2, 1, 'A', 'A'));  // no button: never matches
  PX_TRIGGER_DEF middle = TestTrigger(2, 1, 'M', 'M');
  middle.mouse_button = 4;
  PX_SetTriggerEvent(middle);
  modes.wheel_mode = 3;
  modes.slowdown_active = 1;
  // With divisor 1, any motion that got through would show up as a move.
  modes.slowdown_divisor = 1;
  Send(kKnown, input::kRawMiddleDown | input::kRawWheel | input::kRawHWheel, 120, 5, 5, actions::kOwnInputMarker);
  EXPECT_THAT(TakeObservations(), IsEmpty());
  EXPECT_EQ(modes.pending_scroll.load(), 0);
}

TEST_F(RawMouseTest, ClaimedClicksRunTheTriggerOrGoOnWhenNoTriggerOfThisMouseTakesThem) {
  PX_TRIGGER_DEF middle = TestTrigger(2, 1, 'M', 'M');
  middle.mouse_button = 4;
  PX_SetTriggerEvent(middle);
  Send(kKnown, input::kRawMiddleDown);
  Send(kKnown, input::kRawMiddleUp);
  // A press of 'M' (77 in ASCII) on button down, and its release on button up.
  EXPECT_THAT(TakeObservations(), ElementsAre("key 77 down", "key 77 up"));

  // Another mouse: the trigger does not match and the swallowed click is re-injected.
  Send(kStranger, input::kRawMiddleDown);
  Send(kStranger, input::kRawMiddleUp);
  EXPECT_THAT(TakeObservations(), ElementsAre("mouse middle down", "mouse middle up"));
  // Re-injected clicks carry the marker, so when they come back as raw input they are ignored, as
  // in OwnInputChangesNothing.
  for (const auto& record : sim.input.Records()) EXPECT_EQ(record.extra, actions::kOwnInputMarker);

  // Unclaimed buttons are not the library's to re-inject.
  Send(kStranger, input::kRawLeftDown);
  // The left button is not claimed, so a miss re-injects nothing.
  EXPECT_THAT(TakeObservations(), IsEmpty());
}

TEST_F(RawMouseTest, DevicesOutsideTheListMatchByTheirUsbIdentifiersWithModelZero) {
  PX_TRIGGER_DEF side = TestTrigger(2, 1, 'S', 'S');
  side.model_id = 0;
  side.usb_vid = 0x1234;
  side.usb_pid = 0x5678;
  // The buttons in these tests are 2 for right, 4 for middle and 8 for the first side button.
  // Model 0 plus the vid/pid that ReadUsbIds returns matches kStranger, giving 'S' (83).
  side.mouse_button = 8;
  PX_SetTriggerEvent(side);
  Send(kStranger, input::kRawSide1Down);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 83 down"));
}

TEST_F(RawMouseTest, SwappedButtonsReportTheLogicalButton) {
  PX_TRIGGER_DEF right = TestTrigger(2, 1, 'R', 'R');
  right.mouse_button = 2;
  PX_SetTriggerEvent(right);
  // With buttons swapped, the physical left press counts as the logical right, so the trigger with
  // mouse_button 2 fires 'R' (82).
  sim.desktop.SetButtonsSwapped(true);
  Send(kKnown, input::kRawLeftDown);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 82 down"));
}

TEST_F(RawMouseTest, TiltTriggerTakesTheWheelOrLeavesItToScrolling) {
  core::Settings().tilt = 1;
  PX_TRIGGER_DEF tilt = TestTrigger(1, 1, 1, 1);  // a left click
  tilt.tilt_mask = 1;
  PX_SetTriggerEvent(tilt);
  Send(kKnown, input::kRawHWheel, -120);
  EXPECT_THAT(TakeObservations(), ElementsAre("mouse left down", "mouse left up"));
  // The tilt trigger consumed the wheel, so nothing was queued for scrolling.
  EXPECT_EQ(modes.pending_scroll.load(), 0);

  tilt.function.type = 255;  // the host handles it: here, by the default scrolling
  PX_SetTriggerEvent(tilt);
  Send(kKnown, input::kRawHWheel, -120);
  EXPECT_THAT(TakeObservations(), IsEmpty());
  // With type 255 the tilt falls through to default scrolling: -120 queues one step, stored as -1.
  EXPECT_EQ(modes.pending_scroll.load(), -1);

  // Tilt flag off and no host device table: the wheel is left alone.
  core::Settings().tilt = 0;
  core::SetModelTable(nullptr, 0);
  Send(kKnown, input::kRawHWheel, 120);
  // The +120 was not added, so pending_scroll stays at the earlier -1.
  EXPECT_EQ(modes.pending_scroll.load(), -1);

  // A mouse outside the list scrolls by an injected horizontal wheel.
  Send(kStranger, input::kRawHWheel, 120);
  // A mouse outside the list gets an injected horizontal wheel instead of a queued scroll step.
  EXPECT_THAT(TakeObservations(), ElementsAre("hwheel 120"));
}

TEST_F(RawMouseTest, ProgramsThatTakeTheHorizontalWheelGetItInjected) {
  core::Settings().tilt = 1;
  const os::WindowId excel = sim.desktop.AddWindow({u"XLMAIN", u"C:\\Office\\EXCEL.EXE"});
  // The foreground window's file version has 16 in its high word: 16u << 16 = 1048576. With tilt
  // on, the test expects the wheel to be injected and pending_scroll to stay at 0.
  sim.desktop.SetFileVersion(u"C:\\Office\\EXCEL.EXE", 16u << 16);
  sim.desktop.SetForeground(excel);
  Send(kKnown, input::kRawHWheel, 120);
  EXPECT_THAT(TakeObservations(), ElementsAre("hwheel 120"));
  EXPECT_EQ(modes.pending_scroll.load(), 0);
}

// Each wheel mode turns one packet into a single action. In mode 2, -240 still gives one page key
// pair. Mode 3 queues the opposite sign, so 120 becomes -1. Mode 6 wraps the wheel in key 17 down
// and up.
TEST_F(RawMouseTest, WheelModes) {
  sim.shell.SetBrightness(50);
  struct Case {
    const char* name;
    int32_t mode;
    int16_t wheel;
    Lines observed;
    int32_t pending;
  } cases[] = {
      {"volume up", 1, 120, {"key 175 down ext", "key 175 up ext"}, 0},
      {"volume down", 1, -120, {"key 174 down ext", "key 174 up ext"}, 0},
      {"page up", 2, 120, {"key 33 down ext", "key 33 up ext"}, 0},
      {"page down", 2, -240, {"key 34 down ext", "key 34 up ext"}, 0},
      {"scroll left", 3, 120, {}, -1},
      {"scroll right", 3, -120, {}, 1},
      {"zoom in", 6, 120, {"key 17 down", "wheel 120", "key 17 up"}, 0},
      {"zoom out", 6, -120, {"key 17 down", "wheel -120", "key 17 up"}, 0},
  };
  for (const Case& c : cases) {
    // pending_scroll and wheel_used are reset per case, so each case checks only its own packet.
    modes.pending_scroll = 0;
    modes.wheel_used = 0;
    modes.wheel_mode = c.mode;
    Send(kKnown, input::kRawWheel, c.wheel);
    EXPECT_EQ(TakeObservations(), c.observed) << c.name;
    EXPECT_EQ(modes.pending_scroll.load(), c.pending) << c.name;
    EXPECT_EQ(modes.wheel_used.load(), 1) << c.name;
  }
  modes.wheel_mode = 5;
  Send(kKnown, input::kRawWheel, 120);
  actions::WaitForWorker();  // brightness goes through the management service on the worker
  // One notch in mode 5 raises brightness by 10: 50 becomes 60.
  EXPECT_EQ(sim.shell.Brightness(), 60);
}

TEST_F(RawMouseTest, HistoryModeMovesOncePerHold) {
  struct Case {
    int32_t variant;
    int16_t wheel;
    const char* key;
  } cases[] = {{0, -120, "key 166 down ext"}, {0, 120, "key 167 down ext"}, {1, -120, "key 167 down ext"},
               {1, 120, "key 166 down ext"}};
  for (const Case& c : cases) {
    // Action 15 is pressed with variant 0 or 1. Variant 1 swaps which key each wheel direction
    // sends.
    const uint8_t press[] = {4, static_cast<uint8_t>(c.variant)};
    PX_ExecuteAction(15, press, 2, 1, nullptr);  // the wheel-mode button goes down
    for (int notch = 0; notch < 4; ++notch) Send(kKnown, input::kRawWheel, c.wheel);
    const Lines observed = TakeObservations();
    // Four notches during one hold give a single key pair, so exactly two lines. The ASSERT guards
    // the observed[0] read.
    ASSERT_EQ(observed.size(), 2u) << c.variant << " " << c.wheel;
    EXPECT_EQ(observed[0], c.key);
  }
}

TEST_F(RawMouseTest, MotionVolumeTapsPerTwentyUnitsAfterLocking) {
  modes.motion_mode = 1;
  Move(21, 0);  // locks "right"
  // The lock direction is recorded in motion_used: 1 after moving right, 4 after moving up (see
  // MotionNeedsMoreThanTwentyUnitsToLock).
  EXPECT_EQ(modes.motion_used.load(), 1);
  // Clearing x keeps the 21 units of the lock move out of later counts.
  modes.motion_accumulator_x = 0;
  // 65 units of y give three taps, one per 20, with 5 kept in the accumulator.
  Move(0, 65);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 174 down ext", "key 174 up ext", "key 174 down ext",
                                              "key 174 up ext", "key 174 down ext", "key 174 up ext"));
  EXPECT_EQ(modes.motion_accumulator_y.load(), 5);
  Move(0, -30);  // y = -25: one step up, -5 kept
  EXPECT_THAT(TakeObservations(), ElementsAre("key 175 down ext", "key 175 up ext"));
  EXPECT_EQ(modes.motion_accumulator_y.load(), -5);
}

TEST_F(RawMouseTest, CorruptMotionIsBounded) {
  modes.motion_mode = 1;
  Move(0, INT32_MAX);
  Move(0, INT32_MAX);
  EXPECT_EQ(TakeObservations().size(), 2u * 2u * 1000u);  // 20000 units a packet at most, a tap per 20
  modes.motion_mode = 0;
  modes.slowdown_active = 1;
  // With divisor 3, INT32_MIN is first bounded to -20000. -20000 / 3 truncates to -6666, and -6666
  // * 3 = -19998 leaves a remainder of -2.
  modes.slowdown_divisor = 3;
  Move(INT32_MIN, INT32_MIN);
  EXPECT_THAT(TakeObservations(), ElementsAre("move -6666,-6666"));
  EXPECT_EQ(modes.slowdown_remainder_x.load(), -2);
}

TEST_F(RawMouseTest, MotionNeedsMoreThanTwentyUnitsToLock) {
  modes.motion_mode = 1;
  // Exactly 20 units do not lock, and nothing is sent.
  Move(0, 20);
  EXPECT_EQ(modes.motion_used.load(), 0);
  EXPECT_THAT(TakeObservations(), IsEmpty());
  // The accumulator holds 20 from before, so 20 - 45 = -25, which passes the limit.
  Move(0, -45);  // y = -25: locks "up"
  EXPECT_EQ(modes.motion_used.load(), 4);
}

TEST_F(RawMouseTest, MotionScrollTurnsMotionIntoWheelSteps) {
  modes.motion_mode = 2;
  Move(0, -25);  // locks "up"
  // Motion up by 25 becomes one wheel step up, leaving y at -5.
  EXPECT_THAT(TakeObservations(), ElementsAre("wheel 120"));
  Move(45, 0);
  // 45 units of x give two scroll steps of 20, with 5 kept. y still holds the -5 left by the
  // locking move.
  EXPECT_EQ(modes.pending_scroll.load(), 2);
  EXPECT_EQ(modes.motion_accumulator_x.load(), 5);
  EXPECT_EQ(modes.motion_accumulator_y.load(), -5);
}

TEST_F(RawMouseTest, SlowDownDividesMotionAndKeepsRemainders) {
  modes.slowdown_active = 1;
  modes.slowdown_divisor = 8;
  // Divided by 8: x 8 gives 1 with remainder 0; y 7 gives 0 with remainder 7.
  Move(8, 7);
  EXPECT_THAT(TakeObservations(), ElementsAre("move 1,0"));
  EXPECT_EQ(modes.slowdown_remainder_x.load(), 0);
  EXPECT_EQ(modes.slowdown_remainder_y.load(), 7);
  Move(-3, 1);
  // y becomes 7 + 1 = 8, which gives 1. x of -3 gives 0, and the -3 is kept.
  EXPECT_THAT(TakeObservations(), ElementsAre("move 0,1"));
  EXPECT_EQ(modes.slowdown_remainder_x.load(), -3);
  modes.slowdown_divisor = 0;  // taken as 1
  Move(2, 0);
  // Divisor 0 is written back as 1. Then x = -3 + 2 = -1 moves one pixel left.
  EXPECT_THAT(TakeObservations(), ElementsAre("move -1,0"));
  EXPECT_EQ(modes.slowdown_divisor.load(), 1);
}

TEST_F(RawMouseTest, ActiveReceiverIsReportedWhenAsked) {
  PX_ITEM_DEF& record = devices.records[kKnown];
  // The known mouse's record is given a start_pairing operation that returns 1.
  record.operations.start_pairing = [](PX_HANDLE, uint8_t, int) { return 1; };
  Move(1, 1);
  // With active_notify off, motion sends no host event.
  EXPECT_THAT(g_events, IsEmpty());
  core::Settings().active_notify = 1;
  Move(1, 1);
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(g_events[0].kind, PX_EVENT_ACTIVE_DEVICE);
  // The event data is the record's unique_id, which is the Add default of 10.
  EXPECT_EQ(g_events[0].data, 10u);
  Send(kStranger, 0, 0, 1, 1);
  // kStranger has no record, so it raises no event.
  EXPECT_EQ(g_events.size(), 1u);
}

// ---------------------------------------------------------------------------
// The adjustment panel

class RawMousePanelTest : public RawMouseTest {
 protected:
  void SetUp() override {
    RawMouseTest::SetUp();
    // The fake panel receives all panel calls. Editor mode starts off, so only cases that set it
    // use the editor.
    actions::SetPanelControl(&panel);
    modes.image_editor_mode = 0;
    sim.shell.SetEditorAnswer(u"OK");
  }
  void TearDown() override {
    // Control is detached before the base teardown, so no later call reaches the FakePanel once it
    // is destroyed.
    actions::SetPanelControl(nullptr);
    RawMouseTest::TearDown();
  }

  // The change of the image editor's values that `send` made, as "hue,saturation,lightness".
  template <class Send>
  std::string EditorChange(Send send) {
    const actions::EditorValues before = actions::ImageEditor().Values();
    send();
    // Editor changes run on the worker, so the values are read only after it has drained.
    actions::WaitForWorker();
    const actions::EditorValues after = actions::ImageEditor().Values();
    return std::to_string(after.hue - before.hue) + "," + std::to_string(after.saturation - before.saturation) +
           "," + std::to_string(after.lightness - before.lightness);
  }

  FakePanel panel;
};

// Each segment maps the wheel to a quantity: 0 brightness or lightness, 1 volume or saturation, 2
// zoom, 3 scroll or hue. Brightness moves by 10 per notch. The editor quantities move by 1 per
// 120: lightness +240 gives +2, saturation -120 gives -1, hue 360 gives +3.
TEST_F(RawMousePanelTest, TheWheelOverASegmentAdjustsItsQuantity) {
  struct Case {
    const char* name;
    int segment;
    bool editor;
    int16_t wheel;
    Lines observed;
    int32_t pending;
    const char* editor_change;
  } cases[] = {
      {"brightness up", 0, false, 120, {"brightness 60 [library thread]"}, 0, "0,0,0"},
      {"brightness down", 0, false, -120, {"brightness 40 [library thread]"}, 0, "0,0,0"},
      {"lightness", 0, true, 240, {"editor set [library thread]"}, 0, "0,0,2"},
      {"volume up", 1, false, 120, {"key 175 down ext", "key 175 up ext"}, 0, "0,0,0"},
      {"volume down", 1, false, -120, {"key 174 down ext", "key 174 up ext"}, 0, "0,0,0"},
      {"saturation", 1, true, -120, {"editor set [library thread]"}, 0, "0,-1,0"},
      {"zoom in", 2, false, 120, {"key 17 down", "wheel 120", "key 17 up"}, 0, "0,0,0"},
      {"zoom out in editor mode", 2, true, -120, {"key 17 down", "wheel -120", "key 17 up"}, 0, "0,0,0"},
      {"scroll left", 3, false, 120, {}, -1, "0,0,0"},
      {"scroll right", 3, false, -120, {}, 1, "0,0,0"},
      {"hue", 3, true, 360, {"editor set [library thread]"}, 0, "3,0,0"},
      {"no segment", -1, false, 120, {}, 0, "0,0,0"},
  };
  for (const Case& c : cases) {
    // Brightness is reset per case, so each expected 60 or 40 starts from 50.
    sim.shell.SetBrightness(50);
    modes.pending_scroll = 0;
    modes.image_editor_mode = c.editor ? 1 : 0;
    panel.SetShowing(true, c.segment);
    EXPECT_EQ(EditorChange([&] { Send(kKnown, input::kRawWheel, c.wheel); }), c.editor_change) << c.name;
    EXPECT_EQ(TakeObservations(), c.observed) << c.name;
    EXPECT_EQ(modes.pending_scroll.load(), c.pending) << c.name;
  }
}

TEST_F(RawMousePanelTest, AHiddenPanelLeavesTheWheelToTheWheelMode) {
  modes.wheel_mode = 2;
  panel.SetShowing(true, 1);
  panel.Hide();
  Send(kKnown, input::kRawWheel, 120);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 33 down ext", "key 33 up ext"));
  // Segment 1 overrides wheel mode 2, sending volume instead of page keys.
  panel.SetShowing(true, 1);  // over the panel the segment wins, and the wheel counts as used
  modes.wheel_used = 0;
  Send(kKnown, input::kRawWheel, 120);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 175 down ext", "key 175 up ext"));
  EXPECT_EQ(modes.wheel_used.load(), 1);
}

TEST_F(RawMousePanelTest, BrightnessAndTheEditorNeverRunOnTheRawInputThread) {
  // With the worker stopped, work handed to it never runs, so any effect seen here would have come
  // from the calling thread.
  worker.Stop();  // nothing takes the work: it is dropped, not done here
  sim.shell.SetBrightness(50);
  panel.SetShowing(true, 0);
  Send(kKnown, input::kRawWheel, 120);
  modes.image_editor_mode = 1;
  Send(kKnown, input::kRawWheel, 120);
  panel.SetShowing(true, 3);
  Send(kKnown, input::kRawWheel, 120);
  panel.Hide();
  modes.wheel_mode = 5;
  Send(kKnown, input::kRawWheel, 120);
  EXPECT_THAT(TakeObservations(), IsEmpty());
  EXPECT_EQ(sim.shell.Brightness(), 50);
  // The shell's recorded session threads must not include the test thread.
  EXPECT_THAT(sim.shell.SessionThreads(), Not(Contains(std::this_thread::get_id())));
}

TEST_F(RawMousePanelTest, MotionMoreThanTwoPixelsFromWhereThePanelAppearedClearsTheJustShownRecord) {
  struct Case {
    os::Point cursor;
    bool cleared;
  } cases[] = {{{100, 100}, false}, {{102, 98}, false}, {{98, 102}, false}, {{103, 100}, true},
               {{100, 97}, true},   {{97, 103}, true}};
  // The check is per axis with a limit of 2. (102,98) is about 2.8 pixels away by straight
  // distance yet still keeps the record, while (103,100) clears it.
  for (const Case& c : cases) {
    panel.SetShowing(true, -1, {100, 100});
    sim.desktop.SetCursor(c.cursor);
    Move(1, 0);
    EXPECT_EQ(panel.JustShown(), !c.cleared) << c.cursor.x << "," << c.cursor.y;
  }
  // Absolute positions are not the mouse moving; a hidden panel keeps its record.
  panel.SetShowing(true, -1, {100, 100});
  input::RawMousePacket absolute;
  // With the absolute flag, dx is a position rather than motion, so the just-shown record stays.
  absolute.motion_flags = input::kRawAbsolute;
  absolute.dx = 500;
  input::HandleRawMouse(absolute, devices);
  EXPECT_TRUE(panel.JustShown());
  // Once the panel is hidden, motion no longer clears its record.
  panel.Hide();
  Move(1, 0);
  EXPECT_TRUE(panel.JustShown());
}

TEST_F(RawMousePanelTest, AReleaseThatMovedInTheSamePacketFadesThePanel) {
  // Type 27 on the middle button shows the panel on press. A release in a packet that also moved
  // 10 pixels is expected to fade it instead.
  PX_TRIGGER_DEF trigger = TestTrigger(27, 0, 0, 0);
  trigger.mouse_button = 4;
  PX_SetTriggerEvent(trigger);
  sim.desktop.SetCursor({100, 100});
  Send(kKnown, input::kRawMiddleDown);
  EXPECT_THAT(panel.TakeLines(), ElementsAre("show"));
  sim.desktop.SetCursor({110, 100});
  Send(kKnown, input::kRawMiddleUp, 0, 10, 0);
  EXPECT_THAT(panel.TakeLines(), ElementsAre("fade 100"));
}

}  // namespace
}  // namespace px::test
