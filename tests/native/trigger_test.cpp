/*
 * Exercises the trigger table and its dispatch paths against the simulated host. Triggers are
 * registered either through PX_SetTriggerEvent on the shared table or on a local
 * input::TriggerTable. Button, device-code, mouse and tilt events built by the helpers below are
 * then dispatched and judged by three things: the return value, the keystrokes the simulation
 * records, and the host events RecordingHost captures. Later tests check the DevicePush values
 * that Set and Remove return, and how ApplyTriggersToDevice sends masks to an arriving device
 * through its set_button_mask operation. Every test starts from an empty shared table, no captured
 * events and RecordingHost installed.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "core/host_events.h"
#include "core/library.h"
#include "core/settings.h"
#include "input/device_push.h"
#include "input/dispatch.h"
#include "input/trigger_table.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// The model and USB identifiers shared by every trigger and event built here, so a match or miss
// depends only on the field a test changes.
constexpr uint16_t kModel = 7;
constexpr uint32_t kUsbVid = 0x093A;
constexpr uint32_t kUsbPid = 0x2510;

// A key trigger: action 2 pressing `key` on the press edge and releasing it on the release edge.
PX_TRIGGER_DEF KeyTrigger(uint16_t id, uint8_t key) {
  PX_TRIGGER_DEF trigger;
  // Zeroing first leaves every mask, code and tilt field at 0, so a trigger built here matches no
  // button, code or tilt until a test sets one.
  std::memset(&trigger, 0, sizeof(trigger));
  trigger.model_id = kModel;
  trigger.pid = 1;
  trigger.vid = 2;
  trigger.usb_vid = kUsbVid;
  trigger.usb_pid = kUsbPid;
  trigger.trigger_id = id;
  trigger.function.type = 2;
  trigger.function.press[0] = 1;
  trigger.function.press[1] = key;
  trigger.function.release[1] = key;
  return trigger;
}

// The same key trigger bound to a HID button mask; HidTrigger(3, 4, 'C') answers to bit value 4.
PX_TRIGGER_DEF HidTrigger(uint16_t id, uint32_t hid_button, uint8_t key) {
  PX_TRIGGER_DEF trigger = KeyTrigger(id, key);
  trigger.hid_button = hid_button;
  return trigger;
}

// Carries the identity used by KeyTrigger, so a trigger and an event built here agree on model and
// USB ids.
input::TriggerEvent Event() {
  input::TriggerEvent event;
  event.model_id = kModel;
  event.usb_vid = kUsbVid;
  event.usb_pid = kUsbPid;
  return event;
}

// down is the set of HID bits held now and changed the bits that flipped; HidEvent(4, 4) is the
// press edge of bit value 4 and HidEvent(0, 4) its release.
input::TriggerEvent HidEvent(uint32_t down, uint32_t changed) {
  input::TriggerEvent event = Event();
  event.hid_down = down;
  event.hid_changed = changed;
  return event;
}

// Every trigger host event that dispatch raised, copied as it arrived.
std::vector<PX_TRIGGER_EVENT_BLOCK> g_trigger_events;
// The answer RecordingHost writes back into each block; dispatch returns it, as the handled test
// shows.
uint32_t g_handled_answer = 0;

// Ignores other host events. The copy is taken before the answer is written, so recorded blocks
// show the handled field as dispatch sent it.
void RecordingHost(HostEvent event) {
  if (event.kind != PX_EVENT_TRIGGER) return;
  auto* block = reinterpret_cast<PX_TRIGGER_EVENT_BLOCK*>(event.data);
  g_trigger_events.push_back(*block);
  block->handled = g_handled_answer;
}

class TriggerTest : public SimTest {
 protected:
  // The base setup runs first, then the shared table is emptied, since a trigger left by an
  // earlier test would otherwise match these events.
  void SetUp() override {
    SimTest::SetUp();
    input::Triggers().Clear();
    g_trigger_events.clear();
    g_handled_answer = 0;
    core::SetHostCallback(RecordingHost);
  }
  void TearDown() override {
    // The callback is removed before the base teardown, so nothing after this test reaches the
    // recorder.
    core::SetHostCallback(nullptr);
    SimTest::TearDown();
  }
};

TEST_F(TriggerTest, SettingAKeyAgainUpdatesTheActionInPlace) {
  PX_SetTriggerEvent(HidTrigger(1, 1, 'A'));
  PX_SetTriggerEvent(HidTrigger(2, 2, 'B'));
  PX_TRIGGER_DEF again = HidTrigger(9, 1, 'C');
  again.function.type = 255;
  // The key fields equal those of the first trigger, so Set reports 1 and overwrites that entry,
  // id and action included, instead of adding a third.
  EXPECT_EQ(PX_SetTriggerEvent(again), 1);
  EXPECT_EQ(input::Triggers().Size(), 2u);

  // Bit 1 and bit 2 change together: the first entry (updated to 255) answers.
  EXPECT_EQ(input::DispatchButtonEvent(HidEvent(3, 3)), 0);
  // Action 255 goes to the host instead of pressing keys, and with g_handled_answer at 0 the
  // dispatch above returned 0.
  ASSERT_EQ(g_trigger_events.size(), 1u);
  EXPECT_EQ(g_trigger_events[0].trigger_id, 9);
  EXPECT_EQ(g_trigger_events[0].pressed, 1u);
  EXPECT_THAT(TakeObservations(), IsEmpty());
}

TEST_F(TriggerTest, HostEventTwelveReportsHandledAndTheEdge) {
  PX_TRIGGER_DEF trigger = HidTrigger(5, 4, 0);
  trigger.function.type = 255;
  PX_SetTriggerEvent(trigger);
  g_handled_answer = 1;
  // The release edge of bit 4; the host's answer of 1 becomes the return value.
  EXPECT_EQ(input::DispatchButtonEvent(HidEvent(0, 4)), 1);
  ASSERT_EQ(g_trigger_events.size(), 1u);
  EXPECT_EQ(g_trigger_events[0].pressed, 0u);
  EXPECT_EQ(g_trigger_events[0].handled, 0u);  // 0 on entry
}

// With swap45 set, a trigger on bit value 8 answers to 16 and one on 16 answers to 8, while 24
// holds both bits and matches itself.
TEST_F(TriggerTest, Swap45ExchangesButtonsFourAndFiveOnly) {
  struct Case {
    uint32_t given;
    uint32_t matched;
  } cases[] = {{8, 16}, {16, 8}, {24, 24}};
  for (const Case& c : cases) {
    input::TriggerTable table;  // each case its own table
    PX_TRIGGER_DEF trigger = HidTrigger(1, c.given, 'A');
    trigger.swap45 = 1;
    table.Set(trigger);
    // For single-bit cases the bit as given must no longer match.
    if (c.given != c.matched) {
      EXPECT_EQ(table.DispatchButton(HidEvent(c.given, c.given), RecordingHost), 0) << c.given;
    }
    EXPECT_EQ(table.DispatchButton(HidEvent(c.matched, c.matched), RecordingHost), 1) << c.given;
    // Remove finds the entry with the same definition, so the swap does not affect removal.
    table.Remove(trigger);
    EXPECT_EQ(table.Size(), 0u) << c.given;
  }
}

// Trigger 2's mask 0x30 also covers 0x10, but trigger 1 comes first and takes both edges of that
// bit.
TEST_F(TriggerTest, TheFirstMatchingTriggerRunsOnBothEdges) {
  PX_SetTriggerEvent(HidTrigger(1, 0x10, 'A'));
  PX_SetTriggerEvent(HidTrigger(2, 0x30, 'B'));
  EXPECT_EQ(input::DispatchButtonEvent(HidEvent(0x10, 0x10)), 1);
  EXPECT_EQ(input::DispatchButtonEvent(HidEvent(0, 0x10)), 1);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 65 down", "key 65 up"));
  // Bit 0x20 is only in trigger 2's mask, so B (66) is pressed; no release is sent, so no up line
  // follows.
  EXPECT_EQ(input::DispatchButtonEvent(HidEvent(0x20, 0x20)), 1);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 66 down"));
}

TEST_F(TriggerTest, OnlyModelAndUsbIdentifiersAreCompared) {
  PX_SetTriggerEvent(HidTrigger(1, 1, 'A'));
  struct Case {
    const char* name;
    void (*change)(input::TriggerEvent&);
    int taken;
  } cases[] = {
      {"same", [](input::TriggerEvent&) {}, 1},
      {"pid and vid ignored", [](input::TriggerEvent& e) { e.pid = 9, e.vid = 9; }, 1},
      {"other model", [](input::TriggerEvent& e) { e.model_id = 8; }, 0},
      {"other usb vid", [](input::TriggerEvent& e) { e.usb_vid = 1; }, 0},
      {"other usb pid", [](input::TriggerEvent& e) { e.usb_pid = 1; }, 0},
      {"bit held but unchanged", [](input::TriggerEvent& e) { e.hid_changed = 2; }, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from the press of bit 1 and alters one field; the last keeps bit 1 down but
    // reports bit 2 as changed, so a held bit alone does not match.
    input::TriggerEvent event = HidEvent(1, 1);
    c.change(event);
    EXPECT_EQ(input::DispatchButtonEvent(event), c.taken) << c.name;
  }
}

// hid_num_down selects the press edge and hid_num_up the release, so 31 given as a down code
// matches nothing; 'K' shows as 75.
TEST_F(TriggerTest, DeviceCodesArePressAndRelease) {
  PX_TRIGGER_DEF trigger = KeyTrigger(1, 'K');
  trigger.hid_num_down = 30;
  trigger.hid_num_up = 31;
  PX_SetTriggerEvent(trigger);
  input::TriggerEvent down = Event();
  down.down_code = 30;
  input::TriggerEvent up = Event();
  up.up_code = 31;
  input::TriggerEvent other = Event();
  other.down_code = 31;
  EXPECT_EQ(input::DispatchButtonEvent(down), 1);
  EXPECT_EQ(input::DispatchButtonEvent(up), 1);
  EXPECT_EQ(input::DispatchButtonEvent(other), 0);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 75 down", "key 75 up"));
}

// mouse_changed picks the trigger, and whether the masked mouse_down bit is set picks press (4) or
// release (0).
TEST_F(TriggerTest, MouseButtonsMatchByChangeAndPressByMaskedDownSet) {
  PX_TRIGGER_DEF trigger = KeyTrigger(1, 'M');
  trigger.mouse_button = 4;
  PX_SetTriggerEvent(trigger);
  input::TriggerEvent event = Event();
  event.mouse_changed = 4;
  event.mouse_down = 4;
  EXPECT_EQ(input::DispatchButtonEvent(event), 1);
  event.mouse_down = 0;
  EXPECT_EQ(input::DispatchButtonEvent(event), 1);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 77 down", "key 77 up"));
}

// Action 21 alternates between two shortcuts. The first press plays the bytes stored in release
// (X, 88), the next press the bytes in press (Y, 89), and so on. Each press plays the whole
// shortcut, and release edges add nothing.
TEST_F(TriggerTest, ToggleActionAlternatesBetweenItsTwoShortcuts) {
  PX_TRIGGER_DEF trigger = HidTrigger(1, 1, 0);
  trigger.function.type = 21;
  const uint8_t first[] = {0, 17, 'X'};
  const uint8_t second[] = {0, 17, 'Y'};
  std::memcpy(trigger.function.press, second, sizeof(second));
  std::memcpy(trigger.function.release, first, sizeof(first));
  PX_SetTriggerEvent(trigger);
  const Lines ctrl_x = {"key 17 down", "key 88 down", "key 88 up", "key 17 up"};
  const Lines ctrl_y = {"key 17 down", "key 89 down", "key 89 up", "key 17 up"};
  for (const Lines* expected : {&ctrl_x, &ctrl_y, &ctrl_x}) {
    EXPECT_EQ(input::DispatchButtonEvent(HidEvent(1, 1)), 1);
    EXPECT_EQ(TakeObservations(), *expected);
    EXPECT_EQ(input::DispatchButtonEvent(HidEvent(0, 1)), 1);
    EXPECT_THAT(TakeObservations(), IsEmpty());
  }
}

// Action 0 claims the event (returns 1) without keystrokes or a host event.
TEST_F(TriggerTest, SwallowTakesTheEventAndDoesNothing) {
  PX_TRIGGER_DEF trigger = HidTrigger(1, 1, 'A');
  trigger.function.type = 0;
  PX_SetTriggerEvent(trigger);
  EXPECT_EQ(input::DispatchButtonEvent(HidEvent(1, 1)), 1);
  EXPECT_THAT(TakeObservations(), IsEmpty());
  EXPECT_THAT(g_trigger_events, IsEmpty());
}

// With no host callback neither the button nor the tilt trigger fires and both return 0, even for
// plain key actions.
TEST_F(TriggerTest, NothingFiresWithoutAHost) {
  PX_SetTriggerEvent(HidTrigger(1, 1, 'A'));
  PX_TRIGGER_DEF tilt = KeyTrigger(2, 'T');
  tilt.tilt_mask = 1;
  PX_SetTriggerEvent(tilt);
  core::SetHostCallback(nullptr);
  EXPECT_EQ(input::DispatchButtonEvent(HidEvent(1, 1)), 0);
  EXPECT_EQ(input::DispatchTiltEvent(Event(), -1), 0);
  EXPECT_THAT(TakeObservations(), IsEmpty());
}

// tilt_mask 1 answers direction -1, mask 2 answers +1, and direction 0 matches neither. Action 1
// with byte 1 clicks the left button. Action 0 swallows the tilt, and action 255 returns 0 without
// a host event.
TEST_F(TriggerTest, TiltTriggersByDirectionAndType) {
  struct Case {
    const char* name;
    uint8_t tilt_mask;
    uint8_t type;
    int direction;
    int taken;
    Lines observed;
  } cases[] = {
      {"left runs press and release", 1, 1, -1, 1, {"mouse left down", "mouse left up"}},
      {"right runs press and release", 2, 1, 1, 1, {"mouse left down", "mouse left up"}},
      {"wrong direction", 1, 1, 1, 0, {}},
      {"no direction", 1, 1, 0, 0, {}},
      {"swallowed", 2, 0, 1, 1, {}},
      {"left to the caller's scrolling", 1, 255, -1, 0, {}},
  };
  for (const Case& c : cases) {
    input::TriggerTable table;  // each case its own table
    PX_TRIGGER_DEF tilt = KeyTrigger(1, 0);
    tilt.tilt_mask = c.tilt_mask;
    tilt.function.type = c.type;
    tilt.function.press[1] = 1;  // for action 1: the left button, down then up
    tilt.function.release[1] = 1;
    table.Set(tilt);
    const uint64_t start = sim.clock.NowMs();
    EXPECT_EQ(table.DispatchTilt(Event(), c.direction, RecordingHost), c.taken) << c.name;
    EXPECT_EQ(TakeObservations(), c.observed) << c.name;
    // Running the click advances the simulated clock by 2 ms; cases that press nothing take no
    // time.
    EXPECT_EQ(sim.clock.NowMs() - start, c.observed.empty() ? 0u : 2u) << c.name;
  }
  EXPECT_THAT(g_trigger_events, IsEmpty());
}

TEST_F(TriggerTest, MouseMaskFollowsTheTableAndClearAllClearsOnlyTheMask) {
  PX_TRIGGER_DEF middle = KeyTrigger(1, 'A');
  middle.mouse_button = 4;
  PX_TRIGGER_DEF side = KeyTrigger(2, 'B');
  side.mouse_button = 8;
  PX_SetTriggerEvent(middle);
  PX_SetTriggerEvent(side);
  // MouseMask is the OR of every mouse_button in the table: 4 | 8 = 12.
  EXPECT_EQ(input::Triggers().MouseMask(), 12u);
  PX_RemoveModelTriggerEvent(side);
  EXPECT_EQ(input::Triggers().MouseMask(), 4u);

  // Clearing zeroes only the mask; the entries stay, and the next Set rebuilds the mask from the
  // whole table, giving 12 again.
  PX_ClearAllTriggerEvent();
  EXPECT_EQ(input::Triggers().MouseMask(), 0u);
  input::TriggerEvent event = Event();
  event.mouse_changed = 4;
  EXPECT_EQ(input::DispatchButtonEvent(event), 1);  // the table still matches
  PX_SetTriggerEvent(side);
  EXPECT_EQ(input::Triggers().MouseMask(), 12u);
}

TEST_F(TriggerTest, RemoveTakesEveryEqualKeyAndKeepsTheOrder) {
  PX_SetTriggerEvent(HidTrigger(1, 1, 'A'));
  PX_SetTriggerEvent(HidTrigger(2, 2, 'B'));
  PX_SetTriggerEvent(HidTrigger(3, 4, 'C'));
  PX_TRIGGER_DEF key = HidTrigger(0, 2, 0);
  // Removal compares only the key fields, so this definition removes trigger 2 whatever its id and
  // action.
  key.function.type = 99;  // only the key fields are read
  PX_RemoveModelTriggerEvent(key);
  PX_RemoveModelTriggerEvent(key);  // matches nothing now
  EXPECT_EQ(input::Triggers().Size(), 2u);
  // Bits 2 and 4 change; trigger 2 is gone, so trigger 3 answers with C (67).
  EXPECT_EQ(input::DispatchButtonEvent(HidEvent(6, 6)), 1);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 67 down"));
}

TEST_F(TriggerTest, DevicePushesCarryTheCombinedMaskAndStateBitsOfOneIdentity) {
  input::TriggerTable table;
  // A different model_id puts this trigger under another identity, so its 0x40 is kept out of the
  // push below.
  PX_TRIGGER_DEF other_model = HidTrigger(1, 0x40, 'A');
  other_model.model_id = 99;
  table.Set(other_model);
  table.Set(HidTrigger(2, 0x01, 'A'));
  PX_TRIGGER_DEF code250 = KeyTrigger(3, 'C');
  code250.hid_num_down = 250;
  table.Set(code250);
  PX_TRIGGER_DEF code252 = KeyTrigger(4, 'C');
  code252.hid_num_down = 252;
  code252.hid_num_up = 1;
  table.Set(code252);
  PX_TRIGGER_DEF code250_host = code250;
  code250_host.hid_num_up = 2;  // another key, later in the table
  code250_host.function.type = 255;
  input::DevicePush push = table.Set(code250_host);
  EXPECT_FALSE(push.reset);
  EXPECT_EQ(push.identity, input::IdentityOf(code250));
  EXPECT_EQ(push.hid_mask, 0x01u);
  EXPECT_EQ(push.state_bits, input::kStateBit252);  // the later 255 trigger clears bit 4

  // Each Set recomputes the mask for the identity: 0x01 | 0x06 = 0x07.
  push = table.Set(HidTrigger(5, 0x06, 'B'));
  EXPECT_EQ(push.hid_mask, 0x07u);

  PX_TRIGGER_DEF mouse_only = KeyTrigger(6, 'M');
  mouse_only.mouse_button = 4;
  mouse_only.model_id = 50;
  // Model 50 has only a mouse trigger, so the push carries neither a HID mask nor state bits.
  push = table.Set(mouse_only);
  EXPECT_FALSE(push.hid_mask.has_value());
  EXPECT_FALSE(push.state_bits.has_value());
}

TEST_F(TriggerTest, RemovingTheLastTriggerOfAModelResetsItsDevices) {
  input::TriggerTable table;
  const PX_TRIGGER_DEF trigger = HidTrigger(1, 0x02, 'A');
  table.Set(trigger);
  // Removing the only trigger of the identity sets reset and sends no mask or bits.
  input::DevicePush push = table.Remove(trigger);
  EXPECT_TRUE(push.reset);
  EXPECT_FALSE(push.hid_mask.has_value());
  EXPECT_FALSE(push.state_bits.has_value());
}

// One call to set_button_mask, as RecordMask saw it.
struct MaskCallRecord {
  uint32_t unique_id;
  uint32_t mask;
  int model;
};
std::vector<MaskCallRecord> g_mask_calls;

// Matches set_button_mask's signature; the two unnamed arguments are not kept, and the call always
// reports 1.
int RecordMask(uint32_t unique_id, uint32_t mask, int, uint32_t, int model) {
  g_mask_calls.push_back({unique_id, mask, model});
  return 1;
}

// A device with the triggers' identity, unique id 10, and RecordMask as its mask operation.
PX_ITEM_DEF Receiver() {
  PX_ITEM_DEF record;
  std::memset(&record, 0, sizeof(record));
  record.model_id = kModel;
  record.pid = 1;
  record.vid = 2;
  record.usb_vid = kUsbVid;
  record.usb_pid = kUsbPid;
  record.unique_id = 10;
  record.operations.set_button_mask = RecordMask;
  return record;
}

TEST_F(TriggerTest, ArrivingDeviceGetsTheMasksOfItselfAndItsPairedSlots) {
  PX_SetTriggerEvent(HidTrigger(1, 0x03, 'A'));
  PX_TRIGGER_DEF slot_trigger = HidTrigger(2, 0x10, 'B');
  slot_trigger.model_id = 33;
  PX_SetTriggerEvent(slot_trigger);
  PX_TRIGGER_DEF middle = KeyTrigger(3, 'M');
  middle.mouse_button = 4;
  PX_SetTriggerEvent(middle);
  // The mouse mask is zeroed so the last check shows that ApplyTriggersToDevice rebuilds it.
  PX_ClearAllTriggerEvent();

  PX_ITEM_DEF record = Receiver();
  // Slot byte 0 marks a slot as paired and byte 2 gives its model; slot 3 names model 33 too but
  // is not paired, so it gets no call.
  record.slots[2].bytes[0] = 1;  // paired, model 33
  record.slots[2].bytes[2] = 33;
  record.slots[3].bytes[2] = 33;  // not paired
  g_mask_calls.clear();
  input::ApplyTriggersToDevice(record);
  // One call for the device itself (0x03, kModel), then one for paired slot 2 (0x10, model 33).
  ASSERT_EQ(g_mask_calls.size(), 2u);
  EXPECT_EQ(g_mask_calls[0].mask, 0x03u);
  EXPECT_EQ(g_mask_calls[0].model, kModel);
  EXPECT_EQ(g_mask_calls[1].mask, 0x10u);
  EXPECT_EQ(g_mask_calls[1].model, 33);
  EXPECT_EQ(input::Triggers().MouseMask(), 4u);  // the cleared mask comes back
}

// A device with no triggers gets a single mask of 0 only when a model table exists, simple_mode
// lacks bit 4 (3 lacks it, 7 has it), and the device has the operation.
TEST_F(TriggerTest, ArrivingDeviceWithoutTriggers) {
  struct Case {
    const char* name;
    int model_rows;
    int32_t simple_mode;
    bool has_operation;
    size_t calls;
  } cases[] = {
      {"host knows models: reset to 0", 1, 3, true, 1},
      {"no model table: nothing", 0, 3, true, 0},
      {"simple mode bit 4: nothing", 1, 7, true, 0},
      {"no operation: nothing", 1, 3, false, 0},
  };
  const PX_MODEL_FILTER row = {2, kModel, 1, 2, kUsbVid, kUsbPid};
  for (const Case& c : cases) {
    core::SetModelTable(&row, c.model_rows);
    core::Settings().simple_mode.store(c.simple_mode);
    PX_ITEM_DEF record = Receiver();
    if (!c.has_operation) record.operations.set_button_mask = nullptr;
    g_mask_calls.clear();
    input::ApplyTriggersToDevice(record);
    ASSERT_EQ(g_mask_calls.size(), c.calls) << c.name;
    if (c.calls == 1) {
      EXPECT_EQ(g_mask_calls[0].mask, 0u) << c.name;
    }
  }
  // Leaves simple_mode at 3 for the tests that follow.
  core::Settings().simple_mode.store(3);
}

}  // namespace
}  // namespace px::test
