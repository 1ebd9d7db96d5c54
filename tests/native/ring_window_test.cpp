// The ring window on its own thread over the simulated window port: requests from other
// threads, the opening at the cursor, hover, labels after the dwell, clicks, the
// library's ring handler (picked actions, wheel mode, messages to the host window) and
// px_checkFunctionClose.
#include <gmock/gmock.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "actions/action_state.h"
#include "actions/ring_control.h"
#include "core/settings.h"
#include "input/close_tools.h"
#include "os/sim/sim_platform.h"
#include "os/sim/sim_ring_ports.h"
#include "ring/ring_events.h"
#include "ring/ring_geometry.h"
#include "ring/ring_menu.h"
#include "ring/picker_menu.h"
#include "ring/ring_picker.h"
#include "ring/ring_window.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;
using sim::CanvasCall;
using sim::CanvasOp;

// SlotPoint and the scaled-image check both depend on this value, so it must match the ring the
// library draws on the single 1920 by 1080 monitor that SetUp adds.
constexpr int kRingSize = 320;  // a sixth of the primary monitor's 1920 pixels

// At most 259 name units are copied, so the zeroed units of item{} after the name act as its end.
// The press bytes are copied exactly as given, for example {1, 17, 67} for Copy.
PX_MENU_BUTTON_DATA Item(const std::u16string& name, int default_ring, uint8_t type, std::vector<uint8_t> press = {}) {
  PX_MENU_BUTTON_DATA item{};
  for (size_t i = 0; i < name.size() && i < 259; ++i) item.name[i] = static_cast<PX_CHAR>(name[i]);
  item.default_ring = default_ring;
  item.define.type = type;
  for (size_t i = 0; i < press.size(); ++i) item.define.press[i] = press[i];
  return item;
}

// Passes every event on to the library's handler and keeps a line for each.
class RecordingSink : public ring::RingEventSink {
 public:
  explicit RecordingSink(ring::RingEventSink& next) : next_(next) {}
  // Events arrive on the ring's thread while the test thread calls Take, so the line is added
  // under the lock. Forwarding to next_ happens after the lock is released, so the handler's work
  // never holds the mutex.
  void OnRingEvent(int event, const PX_MENU_BUTTON_DATA& item, int number) override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      lines_.push_back(std::to_string(event) + ":" + std::to_string(number));
    }
    next_.OnRingEvent(event, item, number);
  }
  // Each Take hands over the lines gathered since the previous Take.
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> hold(lock_);
    return std::move(lines_);
  }

 private:
  ring::RingEventSink& next_;
  std::mutex lock_;
  std::vector<std::string> lines_;
};

class RingWindowTest : public ::testing::Test {
 protected:
  // The shared simulators, catalogue, ring and wheel mode are reset first. The five items take
  // positions 1 to 5, which puts them in slots 0 to 4. Slot 3 is then replaced by a copy with
  // no_hit set. The picker is attached before Start, and SetRingControl and the close step connect
  // the ring to action code 34 and to px_checkFunctionClose.
  void SetUp() override {
    sim.Reset();
    sim::SimApps().Reset();
    sim::SimMenus().Reset();
    ring::Catalogue().Reset();
    ring::Ring().Reset();
    actions::Modes().wheel_mode.store(0);
    sim.desktop.AddMonitor({0, 0, {1920, 1080, 0}, 100, 0});
    sim.desktop.SetCursor({960, 540});
    const std::vector<PX_MENU_BUTTON_DATA> items = {
        Item(u"Close", 1, 0),
        Item(u"Copy", 2, 2, {1, 17, 67}),         // slot 1: Ctrl and C down
        Item(u"Volume wheel", 3, 15, {4}),        // slot 2: a wheel mode
        Item(u"Locked", 4, 2, {1, 65}),           // slot 3: does not react
        Item(u"Calculator", 5, 11),               // slot 4
    };
    PX_SetMenuItems(items.data(), static_cast<int>(items.size()));
    PX_MENU_BUTTON_DATA locked = items[3];
    locked.no_hit = 1;
    PX_SetMenuItem(3, &locked);
    ring.SetPicker(&picker);
    ASSERT_TRUE(ring.Start());
    actions::SetRingControl(&ring);
    input::AddCloseStep(actions::HideShowingRing);
    // Start creates the window with the ring-menu role, and the tests send pointer events to this
    // id.
    window = sim.windows.WindowOfRole(os::WindowRole::kRingMenu);
    ASSERT_NE(window, 0u);
  }

  void TearDown() override {
    // The ring is detached from the action code before it stops. After Stop the ring-menu window
    // must be gone, and the simulator must have recorded no violations, including owner-thread
    // calls made from another thread.
    actions::SetRingControl(nullptr);
    ring.Stop();
    core::Settings().app_window.store(nullptr);
    EXPECT_EQ(sim.windows.WindowOfRole(os::WindowRole::kRingMenu), 0u);
    EXPECT_EQ(sim.windows.TakeViolations(), std::vector<std::string>());
    ring::Ring().Reset();
    sim::SimApps().Reset();
    sim::SimMenus().Reset();
  }

  // The centre of ring slot `slot` on the screen (0: the ring's centre).
  os::Point SlotPoint(int slot) const {
    // SlotCircle gives offsets from the ring's centre. These are added to `centre`, so a test that
    // opens the ring away from (960, 540) must set `centre` first.
    const ring::Circle circle = ring::SlotCircle(slot, kRingSize);
    return {centre.x + static_cast<int>(circle.x), centre.y + static_cast<int>(circle.y)};
  }

  void Pointer(os::PointerAction action, os::Point point, os::PointerButton button = os::PointerButton::kNone) {
    // The cursor moves with the event. Settle lets the ring's thread finish handling the event
    // before any assertion reads its state.
    sim.desktop.SetCursor(point);
    os::PointerEvent event;
    event.action = action;
    event.button = button;
    event.point = point;
    ASSERT_TRUE(sim.windows.SendPointer(window, event));
    sim.windows.Settle();
  }

  // Code 34 with the cursor at `cursor` (the ring's centre unless a test moves it).
  void OpenRing(os::Point cursor = {960, 540}) {
    sim.desktop.SetCursor(cursor);
    // Judging by the click-rules test, the first byte selects the variant and the second forces
    // it. The call returns 1 when accepted.
    const uint8_t show[2] = {1, 0};
    EXPECT_EQ(PX_ExecuteAction(34, show, 2, 1, nullptr), 1);
    sim.windows.Settle();
  }

  // Only centred text calls of the latest paint are kept, which is where the hovered slot's label
  // appears.
  std::vector<std::string> CentredTexts() {
    std::vector<std::string> texts;
    for (const CanvasCall& call : sim.windows.LastPaint()) {
      if (call.op == CanvasOp::kTextCentred) texts.emplace_back(call.text.begin(), call.text.end());
    }
    return texts;
  }

  // Members are built in declaration order, and several hold references to earlier ones. The
  // recording sink wraps the handler, and the picker and the window share that sink and
  // ring::Ring(), so this order must stay.
  sim::SimPlatform& sim = sim::Sim();
  ring::RingHandler handler{os::Current(), os::Threads()};
  RecordingSink events{handler};
  ring::AppCatalogue catalogue{sim::SimApps()};
  ring::RingPicker picker{ring::Ring(), catalogue, sim::SimMenus(), sim::SimApps(), events};
  ring::RingWindow ring{os::Current(), os::Threads(), ring::Ring(), events};
  os::WindowId window = 0;
  // This matches OpenRing's default cursor, so SlotPoint hits the slots of a ring opened there.
  os::Point centre{960, 540};
};

TEST_F(RingWindowTest, IsAHiddenOverlayThatCatchesTheMouse) {
  const sim::SimWindowState state = sim.windows.State(window);
  EXPECT_TRUE(state.options.overlay);
  EXPECT_TRUE(state.options.catches_mouse);
  EXPECT_EQ(state.options.title.substr(0, 11), u"GlassWindow");
  EXPECT_FALSE(state.visible);
  EXPECT_FALSE(ring.Showing());
}

TEST_F(RingWindowTest, Code34OpensTheRingOverTheMonitorAtTheCursorWithFourSteps) {
  OpenRing();
  EXPECT_TRUE(ring.Showing());
  const sim::SimWindowState state = sim.windows.State(window);
  EXPECT_TRUE(state.visible);
  // The window covers the whole monitor, 1920 by 1079, and draws the ring inside it.
  EXPECT_EQ(state.area.width(), 1920);
  EXPECT_EQ(state.area.height(), 1079);
  ASSERT_EQ(state.frames.size(), 5u) << "the first frame and four opening steps";
  EXPECT_THAT(events.Take(), ElementsAre("1:0"));
  // The last frame holds the ring picture at full size around the cursor.
  bool scaled_at_cursor = false;
  // Only the last scaled image decides the result. Its box must start at 960 - 320 / 2 = 800 and
  // be 320 wide.
  for (const CanvasCall& call : sim.windows.LastPaint()) {
    if (call.op != CanvasOp::kScaledImage) continue;
    scaled_at_cursor = call.box.x == 960 - kRingSize / 2 && call.box.width == kRingSize;
  }
  EXPECT_TRUE(scaled_at_cursor);
}

TEST_F(RingWindowTest, ACursorInACornerKeepsTheRingOnTheMonitor) {
  OpenRing({3, 1075});
  // With S = 320, 0.6 S is 192. The centre becomes (192, 1080 - 192 = 888), and the hover on slot
  // 2 lands there.
  centre = {192, 888};  // 0.6 S from both edges
  Pointer(os::PointerAction::kMove, SlotPoint(2));
  EXPECT_THAT(events.Take(), ElementsAre("1:0", "1:2"));
}

TEST_F(RingWindowTest, RestingOnASlotShowsItsNameAndTheHoverSetsTheWheelMode) {
  OpenRing();
  events.Take();
  // Slot 2 is the Volume wheel item (type 15, press {4}). While it is hovered the wheel mode
  // becomes 4, and only the dwell timer is armed. Its name is drawn only after kDwellMs have run.
  Pointer(os::PointerAction::kMove, SlotPoint(2));
  EXPECT_THAT(events.Take(), ElementsAre("1:2"));
  EXPECT_EQ(actions::Modes().wheel_mode.load(), 4) << "a wheel-mode slot lends its mode while hovered";
  EXPECT_THAT(sim.windows.Timers(window), ElementsAre(ring::kDwellTimer));
  EXPECT_THAT(CentredTexts(), ::testing::Not(::testing::Contains("Volume wheel")));
  sim.windows.RunTimersFor(ring::kDwellMs);
  sim.windows.Settle();
  EXPECT_THAT(CentredTexts(), ::testing::Contains("Volume wheel"));

  // Moving to slot 1 resets the wheel mode to 0, and the next paint no longer carries the old
  // label.
  Pointer(os::PointerAction::kMove, SlotPoint(1));
  EXPECT_EQ(actions::Modes().wheel_mode.load(), 0);
  EXPECT_THAT(CentredTexts(), ::testing::Not(::testing::Contains("Volume wheel"))) << "faded out";
}

TEST_F(RingWindowTest, PickingASlotHidesTheRingAndRunsItsAction) {
  OpenRing();
  events.Take();
  sim.input.Reset();
  // Slot 1 is Copy with press {1, 17, 67}. The press hides the ring at once, and the keys arrive
  // later from another thread, so the loop yields until two input records appear. The simulated
  // clock must show at least kActionDelayMs by then.
  Pointer(os::PointerAction::kDown, SlotPoint(1), os::PointerButton::kLeft);
  EXPECT_FALSE(ring.Showing());
  for (int i = 0; i < 100000 && sim.input.Records().size() < 2; ++i) std::this_thread::yield();
  const std::vector<os::InputRecord> records = sim.input.Records();
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0].vk, 17);
  EXPECT_EQ(records[1].vk, 67);
  EXPECT_GE(sim.clock.LatestMs(), ring::kActionDelayMs) << "the action waits until the ring is gone";
  sim.windows.Settle();
  EXPECT_FALSE(sim.windows.State(window).visible);
  EXPECT_THAT(events.Take(), ElementsAre("0:1", "1:0", "2:0"));
}

TEST_F(RingWindowTest, ClickRulesOnTheWindow) {
  OpenRing();
  // Slot 3 was stored with no_hit, so a press on it leaves the ring showing. A press at (1800,
  // 100), outside the ring, hides it under the default variant.
  Pointer(os::PointerAction::kDown, SlotPoint(3), os::PointerButton::kLeft);
  EXPECT_TRUE(ring.Showing()) << "a slot that does not react";
  Pointer(os::PointerAction::kDown, {1800, 100}, os::PointerButton::kLeft);
  EXPECT_FALSE(ring.Showing()) << "a click outside hides";
  EXPECT_FALSE(sim.windows.State(window).visible);

  sim.desktop.SetCursor(centre);
  // Variant 2 lets presses outside the ring pass through. Sending {1, 1} while the ring shows
  // switches back to variant 1 without hiding it, and outside presses hide the ring again.
  const uint8_t pass_through[2] = {2, 0};
  PX_ExecuteAction(34, pass_through, 2, 1, nullptr);
  sim.windows.Settle();
  Pointer(os::PointerAction::kDown, {1800, 100}, os::PointerButton::kLeft);
  EXPECT_TRUE(ring.Showing()) << "variant 2 lets clicks outside through";

  sim.desktop.SetCursor(centre);
  const uint8_t again[2] = {1, 1};  // forced: variant 1 again, without hiding
  PX_ExecuteAction(34, again, 2, 1, nullptr);
  sim.windows.Settle();
  Pointer(os::PointerAction::kDown, {1800, 100}, os::PointerButton::kLeft);
  EXPECT_FALSE(ring.Showing()) << "after variant 2 then 1, clicks outside hide again";
}

TEST_F(RingWindowTest, Code34TogglesAndTheCloseStepHides) {
  OpenRing();
  const uint8_t toggle[2] = {1, 0};
  // Code 34 with {1, 0} toggles, so a second call while the ring shows hides it.
  // px_checkFunctionClose reaches the ring through the HideShowingRing close step added in SetUp.
  PX_ExecuteAction(34, toggle, 2, 1, nullptr);
  sim.windows.Settle();
  EXPECT_FALSE(ring.Showing());
  EXPECT_FALSE(sim.windows.State(window).visible);
  OpenRing();
  px_checkFunctionClose();
  sim.windows.Settle();
  EXPECT_FALSE(sim.windows.State(window).visible);
  EXPECT_THAT(events.Take(), ElementsAre("1:0", "1:0", "2:0", "1:0", "1:0", "2:0"));
}

TEST_F(RingWindowTest, RequestsFromManyThreadsRunOnTheRingsThread) {
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t) {
    // Four threads each run 50 rounds of SelectVariant, Show and Hide, cycling variants 0 to 2.
    // Each thread's last call is Hide, so the last request the ring's thread handles is always a
    // Hide and the window must end hidden.
    posters.emplace_back([this, t] {
      for (int i = 0; i < 50; ++i) {
        ring.SelectVariant((i + t) % 3);
        ring.Show(1);
        ring.Hide();
      }
    });
  }
  for (std::thread& poster : posters) poster.join();
  sim.windows.Settle();
  EXPECT_FALSE(sim.windows.State(window).visible);
  // TearDown checks that no owner-thread call came from another thread.
}

TEST_F(RingWindowTest, TheHostWindowGetsTheChoiceMessages) {
  // The host is stored as app_window, and older messages are drained first. A choice change posts
  // kChoiceChangedMessage with wparam 0. A custom-key pick posts kCustomKeyMessage with the number
  // in lparam and, in wparam, a copy of the item. PX_FreeMenuItemCopy returns 1 only for such a
  // copy, and only the first time.
  const os::WindowId host = sim.desktop.AddWindow({});
  core::Settings().app_window.store(reinterpret_cast<PX_HWND>(host));
  sim.desktop.TakePostedMessages();
  const PX_MENU_BUTTON_DATA custom = Item(u"Custom", 0, ring::kTypeCustomKey);
  handler.OnRingEvent(ring::kChoiceChanged, custom, 5);
  handler.OnRingEvent(ring::kCustomKeyPicked, custom, 6);
  const std::vector<sim::PostedMessage> posted = sim.desktop.TakePostedMessages();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].message, ring::kChoiceChangedMessage);
  EXPECT_EQ(posted[0].wparam, 0u);
  EXPECT_EQ(posted[1].message, ring::kCustomKeyMessage);
  EXPECT_EQ(posted[1].lparam, 6);
  auto* copy = reinterpret_cast<PX_MENU_BUTTON_DATA*>(posted[1].wparam);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->define.type, ring::kTypeCustomKey);
  EXPECT_EQ(copy->name[0], u'C');
  PX_MENU_BUTTON_DATA stranger{};
  EXPECT_EQ(PX_FreeMenuItemCopy(&stranger), 0) << "only copies the library handed out";
  EXPECT_EQ(PX_FreeMenuItemCopy(copy), 1);
  EXPECT_EQ(PX_FreeMenuItemCopy(copy), 0) << "never twice";

  // A host window that is gone takes no message; the copy is not handed out (ASan sees a
  // leak otherwise).
  core::Settings().app_window.store(reinterpret_cast<PX_HWND>(host + 0x100));
  handler.OnRingEvent(ring::kCustomKeyPicked, custom, 6);
  EXPECT_TRUE(sim.desktop.TakePostedMessages().empty());
}

TEST_F(RingWindowTest, AHostMenuCallbackTakesOverPickedSlotsAndTheWheel) {
  // With a host callback set, hovering the wheel slot leaves the wheel mode at 0. Picking Copy
  // only hides the ring. After 1000 simulated ms, only the ring's thread is running and no input
  // was sent.
  PX_SetMenuCallback([](int, PX_MENU_BUTTON_DATA*, int) {});
  OpenRing();
  Pointer(os::PointerAction::kMove, SlotPoint(2));
  EXPECT_EQ(actions::Modes().wheel_mode.load(), 0);
  sim.input.Reset();
  Pointer(os::PointerAction::kDown, SlotPoint(1), os::PointerButton::kLeft);
  EXPECT_FALSE(ring.Showing()) << "the pick only hides";
  PX_SetMenuCallback(nullptr);
  sim.clock.SleepMs(1000);
  EXPECT_EQ(sim.threads.Running(), 1) << "no action thread: only the ring's own";
  EXPECT_TRUE(sim.input.Records().empty());
}

// The picker answers with the entry whose label is `name`, searched through submenus.
sim::SimPopupMenus::Answer Pick(const std::u16string& name) {
  // The answer ignores the entries it is given. It searches the ring's current item list and
  // returns 1 + the index of the item named `name`, or 0 when none matches. Each name is read up
  // to its first zero unit.
  return [name](const std::vector<os::MenuEntry>&) -> uint32_t {
    const std::vector<PX_MENU_BUTTON_DATA> items = ring::Ring().Items();
    for (size_t i = 0; i < items.size(); ++i) {
      if (std::u16string(reinterpret_cast<const char16_t*>(items[i].name)) == name) return static_cast<uint32_t>(i + 1);
    }
    return 0;
  };
}

TEST_F(RingWindowTest, ARightClickOpensThePickerAndTheChoiceLandsOnTheSlot) {
  const os::WindowId host = sim.desktop.AddWindow({});
  core::Settings().app_window.store(reinterpret_cast<PX_HWND>(host));
  // Slot 6 is empty, since SetUp places only five items. A right press there opens one picker at
  // the slot's x. The picker merges the installed program into the list as index 5, and the answer
  // puts it on slot 6 with the application type and the simulated icon. One kChoiceChangedMessage
  // is posted.
  sim::SimApps().AddApp({u"Sketch", u"Sketch!App"});
  OpenRing();
  sim.desktop.TakePostedMessages();
  events.Take();
  sim::SimMenus().AnswerWith(Pick(u"Sketch"));
  Pointer(os::PointerAction::kDown, SlotPoint(6), os::PointerButton::kRight);
  EXPECT_EQ(sim::SimMenus().Tracked(), 1);
  EXPECT_EQ(sim::SimMenus().LastPoint().x, SlotPoint(6).x);
  EXPECT_EQ(ring::Ring().Items().size(), 6u) << "the installed programs were merged in";
  const PX_MENU_BUTTON_DATA slot = ring::Ring().Slot(6);
  EXPECT_EQ(slot.define.type, ring::kTypeApplication);
  EXPECT_EQ(slot.image, sim::SimApps().Icon());
  const std::vector<PX_MENU_SLOT_CHOICE> choices = [] {
    std::vector<PX_MENU_SLOT_CHOICE> all(10);
    all.resize(static_cast<size_t>(PX_GetMenuItems(all.data(), 10)));
    return all;
  }();
  ASSERT_FALSE(choices.empty());
  EXPECT_EQ(choices.back().slot, 6);
  EXPECT_EQ(choices.back().choice.index, 5u) << "the program's place in the item list";
  const std::vector<sim::PostedMessage> posted = sim.desktop.TakePostedMessages();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, ring::kChoiceChangedMessage);
  EXPECT_THAT(events.Take(), ElementsAre("1:6", "4:6", "1:6"));
  EXPECT_FALSE(ring::Ring().Locked()) << "unlocked once the picker closed";

  // A click right after the picker closed is the picker's own.
  Pointer(os::PointerAction::kDown, SlotPoint(1), os::PointerButton::kLeft);
  EXPECT_TRUE(ring.Showing());
  sim.clock.SleepMs(ring::kAfterPickerMs + 1);
  Pointer(os::PointerAction::kDown, SlotPoint(1), os::PointerButton::kLeft);
  EXPECT_FALSE(ring.Showing());
}

TEST_F(RingWindowTest, ThePickersOtherAnswers) {
  const os::WindowId host = sim.desktop.AddWindow({});
  core::Settings().app_window.store(reinterpret_cast<PX_HWND>(host));
  const PX_MENU_BUTTON_DATA before = ring::Ring().Slot(5);
  OpenRing();
  sim.desktop.TakePostedMessages();

  // Cancelled: nothing changes.
  Pointer(os::PointerAction::kDown, SlotPoint(5), os::PointerButton::kRight);
  EXPECT_EQ(ring::Ring().Slot(5).define.type, before.define.type);
  EXPECT_TRUE(sim.desktop.TakePostedMessages().empty());

  // A program file: its file name without the extension, its icon, the list's old length.
  sim::SimApps().AddFile(u"C:\\Tools\\Sketch Pad.exe");
  sim::SimMenus().ChooseFile(u"C:\\Tools\\Sketch Pad.exe");
  // Answering kOpenFileCommand opens a file choice with the filter shown. The chosen path adds one
  // item named after the file, without folder or ".exe", at list index `listed`, and posts one
  // message.
  sim::SimMenus().AnswerWith([](const std::vector<os::MenuEntry>&) { return ring::kOpenFileCommand; });
  const size_t listed = ring::Ring().Items().size();
  Pointer(os::PointerAction::kDown, SlotPoint(5), os::PointerButton::kRight);
  EXPECT_EQ(sim::SimMenus().LastFilter(), u"可執行檔 (*.exe)");
  ASSERT_EQ(ring::Ring().Items().size(), listed + 1);
  const PX_MENU_BUTTON_DATA added = ring::Ring().Slot(5);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(added.name)), u"Sketch Pad");
  EXPECT_EQ(added.image, sim::SimApps().Icon());
  std::vector<PX_MENU_SLOT_CHOICE> choices(10);
  choices.resize(static_cast<size_t>(PX_GetMenuItems(choices.data(), 10)));
  EXPECT_EQ(choices.back().choice.index, listed);
  EXPECT_EQ(sim.desktop.TakePostedMessages().size(), 1u);

  // The custom-key item: the host is asked for the keys with a copy of the item.
  const PX_MENU_BUTTON_DATA custom = Item(u"Custom keys", 0, ring::kTypeCustomKey);
  std::vector<PX_MENU_BUTTON_DATA> items = ring::Ring().Items();
  items.push_back(custom);
  PX_SetMenuItems(items.data(), static_cast<int>(items.size()));
  // The clock moves past kAfterPickerMs since the previous picker before the next right press on
  // slot 5.
  sim.clock.SleepMs(ring::kAfterPickerMs + 1);
  sim::SimMenus().AnswerWith(Pick(u"Custom keys"));
  Pointer(os::PointerAction::kDown, SlotPoint(5), os::PointerButton::kRight);
  const std::vector<sim::PostedMessage> posted = sim.desktop.TakePostedMessages();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, ring::kCustomKeyMessage);
  // lparam carries the slot, 5. The copy in wparam is freed once, which returns 1.
  EXPECT_EQ(posted[0].lparam, 5);
  EXPECT_EQ(PX_FreeMenuItemCopy(reinterpret_cast<PX_MENU_BUTTON_DATA*>(posted[0].wparam)), 1);
}

// Sixty items whose names fill their whole record without a terminator: ten reach the
// ring, and the label shows at most the record's 260 characters.
TEST_F(RingWindowTest, LongListsAndUnterminatedNamesStayWithinTheirRecords) {
  // Every name unit of item i holds 'a' + i % 26 with no zero, and url is all 'x'. Positions 1 to
  // 60 leave only the first ten on the ring, so slot 9 holds 'j' and hovering slot 4 labels it
  // with exactly 260 'e' units.
  std::vector<PX_MENU_BUTTON_DATA> items(60);
  for (size_t i = 0; i < items.size(); ++i) {
    for (PX_CHAR& unit : items[i].name) unit = static_cast<PX_CHAR>(u'a' + i % 26);
    for (PX_CHAR& unit : items[i].define.url) unit = u'x';
    items[i].default_ring = static_cast<int32_t>(i + 1);
    items[i].define.type = 2;
  }
  PX_SetMenuItems(items.data(), static_cast<int>(items.size()));
  EXPECT_EQ(ring::Ring().Items().size(), 60u);
  EXPECT_EQ(ring::Ring().Slot(9).name[0], u'j');
  OpenRing();
  Pointer(os::PointerAction::kMove, SlotPoint(4));
  sim.windows.RunTimersFor(ring::kDwellMs);
  sim.windows.Settle();
  bool labelled = false;
  for (const CanvasCall& call : sim.windows.LastPaint()) {
    // Centred texts shorter than two units are skipped, so only the long label counts.
    if (call.op != CanvasOp::kTextCentred || call.text.size() < 2) continue;
    labelled = true;
    EXPECT_EQ(call.text, std::u16string(260, u'e'));
  }
  EXPECT_TRUE(labelled);
  // The list changes while the ring shows: the next frame shows the new slots.
  const PX_MENU_BUTTON_DATA fresh[1] = {Item(u"Only", 5, 2)};
  // After the list is replaced by the single "Only" item, setting it on slot 4 must show it in the
  // next paint while the ring is open.
  PX_SetMenuItems(fresh, 1);
  PX_MENU_BUTTON_DATA item = fresh[0];
  PX_SetMenuItem(4, &item);
  sim.windows.Settle();
  bool only = false;
  for (const CanvasCall& call : sim.windows.LastPaint()) only = only || call.text == u"Only";
  EXPECT_TRUE(only) << "PX_SetMenuItem redraws the ring";
}

}  // namespace
}  // namespace px::test
