/*
 * Tests the keyboard and mouse synthesis helpers against the simulated input sink and the
 * simulated desktop's windows and layouts. The sink keeps every injected record and counts
 * injection calls. Key taps, key lists and shortcuts are checked for scan codes, extended flags
 * and the own-input marker. The modifier-state helpers are checked for table-ordered transitions
 * and for tracking only what the system accepted. Buttons, wheel and motion are checked for their
 * single records. TakeObservations returns the records since its previous call as text, so each
 * step or case checks only its own output.
 */
#include <gmock/gmock.h>

#include "actions/input_synthesis.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using sim::SimWindow;
namespace a = px::actions;

// No members of its own: the tests use the inherited sim object and TakeObservations.
class InputSynthesisTest : public SimTest {};

TEST_F(InputSynthesisTest, ExtendedFlagFollowsTheKeyList) {
  // Each code is checked on its own and the failing one is printed. Both lists only pin down
  // IsExtendedKey's answer for these codes.
  const uint16_t extended[] = {33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 91, 92, 93, 111, 144, 163, 165};
  const uint16_t plain[] = {8, 13, 16, 17, 18, 32, 41, 44, 47, 65, 94, 110, 112, 145, 160, 161, 162, 164, 187};
  for (uint16_t vk : extended) EXPECT_TRUE(a::IsExtendedKey(vk)) << vk;
  for (uint16_t vk : plain) EXPECT_FALSE(a::IsExtendedKey(vk)) << vk;
}

// A tap gives two records, down then up, and the extended flag must be on both edges, not only the
// press. Calls() equal to the record count means each edge is injected by a call of its own.
TEST_F(InputSynthesisTest, KeysCarryScanCodeMarkerAndExtendedFlagOnBothEdges) {
  a::TapKey(163);  // right Ctrl
  a::TapKey(162);  // left Ctrl
  const auto records = sim.input.Records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].flags, os::kKeyExtended);
  EXPECT_EQ(records[1].flags, os::kKeyExtended | os::kKeyUp);
  EXPECT_EQ(records[2].flags, 0u);
  EXPECT_EQ(records[3].flags, os::kKeyUp);
  for (const auto& record : records) {
    EXPECT_EQ(record.scan, 0x1D);
    EXPECT_EQ(record.extra, a::kOwnInputMarker);
  }
  EXPECT_EQ(sim.input.Calls(), 4);
}

TEST_F(InputSynthesisTest, ScanCodesComeFromTheForegroundWindowsLayout) {
  a::TapKey('A');
  EXPECT_EQ(sim.input.Records().back().scan, 0x1E);  // no foreground window: this thread's layout
  SimWindow french{u"Main", u""};
  french.layout = sim::kLayoutFrench;
  sim.desktop.SetForeground(sim.desktop.AddWindow(french));
  const uint8_t keys[] = {1, 'A', 'Q'};
  // The first byte of a key list is not injected, so each call gives two records. The press call
  // gives A down and Q down, and the release call gives A up and Q up. records[size-4] is
  // therefore A's press.
  a::InjectKeyList(keys, 3, true);
  a::InjectKeyList(keys, 3, false);
  const auto records = sim.input.Records();
  ASSERT_GE(records.size(), 4u);
  EXPECT_EQ(records[records.size() - 4].scan, 0x10);  // A sits where Q is on a US keyboard
  EXPECT_EQ(records[records.size() - 3].scan, 0x1E);
}

// A layout that the tracking thread published wins over the foreground window's, which
// is asked for only while none is published.
TEST_F(InputSynthesisTest, ScanCodesComeFromThePublishedLayoutWhenThereIsOne) {
  struct Case {
    const char* name;
    os::KeyboardLayout published;
    os::KeyboardLayout window;
    uint16_t a_scan;
    uint16_t q_scan;
  } cases[] = {
      {"nothing published, US window", 0, sim::kLayoutUs, 0x1E, 0x10},
      {"nothing published, French window", 0, sim::kLayoutFrench, 0x10, 0x1E},
      {"French published, US window", sim::kLayoutFrench, sim::kLayoutUs, 0x10, 0x1E},
      {"US published, French window", sim::kLayoutUs, sim::kLayoutFrench, 0x1E, 0x10},
  };
  // One foreground window is reused for every case, and only its layout and the published layout
  // change between cases.
  const os::WindowId window = sim.desktop.AddWindow({u"Main", u""});
  sim.desktop.SetForeground(window);
  const uint8_t keys[] = {0, 'A', 'Q'};
  for (const Case& c : cases) {
    sim.desktop.SetLayout(window, c.window);
    a::PublishForegroundLayout(c.published);
    // The press and release of each key must use the same scan code, so all four records are
    // compared with the case's expected values.
    a::PressShortcut(keys, 3);  // A down, Q down, Q up, A up
    const auto records = sim.input.Records();
    ASSERT_GE(records.size(), 4u) << c.name;
    const os::InputRecord* last = &records[records.size() - 4];
    EXPECT_EQ(last[0].scan, c.a_scan) << c.name;
    EXPECT_EQ(last[1].scan, c.q_scan) << c.name;
    EXPECT_EQ(last[2].scan, c.q_scan) << c.name;
    EXPECT_EQ(last[3].scan, c.a_scan) << c.name;
  }
  // The cases use 0 for "nothing published", and the test leaves that state behind.
  a::PublishForegroundLayout(0);
}

// Media and browser keys carry their E0 scan codes as extended keys, so programs that
// read scan codes do not see letters; left Alt is never extended.
TEST_F(InputSynthesisTest, ExtendedScanCodesSetTheExtendedFlag) {
  struct Case {
    uint16_t vk;
    const char* name;
    uint16_t scan;
    bool extended;
  } cases[] = {
      {173, "volume mute", 0x20, true}, {174, "volume down", 0x2E, true}, {175, "volume up", 0x30, true},
      {179, "play or pause", 0x22, true}, {166, "browser back", 0x6A, true}, {165, "right Alt", 0x38, true},
      {164, "left Alt", 0x38, false},   {18, "Alt", 0x38, false},          {36, "Home", 0x47, true},
      {144, "Num Lock", 0x45, true},    {19, "Pause", 0, false},           {65, "A", 0x1E, false},
  };
  for (const Case& c : cases) {
    a::TapKey(c.vk);
    const auto records = sim.input.Records();
    // Checks only the last two records, the down and up edges of this tap. Pause expects scan 0
    // and no extended flag.
    for (size_t i = records.size() - 2; i < records.size(); ++i) {
      EXPECT_EQ(records[i].scan, c.scan) << c.name;
      EXPECT_EQ((records[i].flags & os::kKeyExtended) != 0, c.extended) << c.name;
    }
  }
}

TEST_F(InputSynthesisTest, ModifierStateFollowsWhatTheSystemTook) {
  // With nothing accepted, the stored state stays 0 instead of taking the requested Ctrl. Only
  // what the system takes counts as held.
  sim.input.AcceptAtMost(0);  // an elevated foreground window refuses everything
  a::SetModifierState(a::kScanLeftCtrl);
  EXPECT_EQ(a::ModifierState(), 0);
  sim.input.AcceptAtMost(1);
  // With one record accepted, only the first transition in table order (Shift) goes through. So
  // the state becomes Shift alone, not the whole requested mask.
  a::SetModifierState(a::kScanLeftShift | a::kScanLeftCtrl | a::kScanLeftAlt);
  EXPECT_EQ(a::ModifierState(), a::kScanLeftShift);
  sim.input.AcceptAtMost(-1);
  // Discards the records so far, so the next expectation sees only the release.
  TakeObservations();
  a::SetModifierState(0);
  EXPECT_THAT(TakeObservations(), ElementsAre("scan 0x2A up"));  // only what is really held
  EXPECT_EQ(a::ModifierState(), 0);
}

TEST_F(InputSynthesisTest, KeyZeroInjectsNothing) {
  // Key code 0 is a no-op for both the single edge and the tap, and no injection call is made at
  // all.
  a::InjectKey(0, true);
  a::TapKey(0);
  EXPECT_EQ(sim.input.Calls(), 0);
}

TEST_F(InputSynthesisTest, ModifierStateInjectsOnlyChangesInOneCallWithoutMarker) {
  a::SetModifierState(a::kScanLeftCtrl);
  // Repeating the current mask changes nothing. No records and no call are made, so only one down
  // appears.
  a::SetModifierState(a::kScanLeftCtrl);
  EXPECT_THAT(TakeObservations(), ElementsAre("scan 0x1D down"));
  EXPECT_EQ(a::ModifierState(), a::kScanLeftCtrl);

  a::SetModifierState(a::kScanRightAlt | a::kScanLeftShift | a::kScanRightWindows);
  EXPECT_THAT(TakeObservations(),
              ElementsAre("scan 0x2A down", "scan 0x1D up", "scan 0x38 down ext", "scan 0x5C down ext"));
  // Two calls in total: one for the first mask and one for the second, whose four changes go in a
  // single call. The repeated mask made none.
  EXPECT_EQ(sim.input.Calls(), 2);

  a::SetModifierState(0);
  EXPECT_THAT(TakeObservations(), ElementsAre("scan 0x2A up", "scan 0x38 up ext", "scan 0x5C up ext"));
  // Modifier-state records carry scan codes only: virtual key 0 and no own-input marker.
  for (const auto& record : sim.input.Records()) {
    EXPECT_EQ(record.vk, 0);
    EXPECT_EQ(record.extra, 0u);
  }
  EXPECT_EQ(a::ModifierState(), 0);
}

// Bit i of the mask maps to entry i of the modifier table, and changes come out in table order.
// Example: going from 0xF0 to 0x21 sets bit 0 (0x2A down) and clears bits 4, 6 and 7 (0x36, 0x38
// ext and 0x5C ext up). Bit 5 is unchanged and gives no record.
TEST_F(InputSynthesisTest, ModifierStateTransitionsFollowTheTableOrder) {
  struct Case {
    uint8_t mask;
    std::vector<std::string> expected;
  } cases[] = {
      {0xFF,
       {"scan 0x2A down", "scan 0x1D down", "scan 0x38 down", "scan 0x5B down ext", "scan 0x36 down",
        "scan 0x1D down ext", "scan 0x38 down ext", "scan 0x5C down ext"}},
      {0xF0, {"scan 0x2A up", "scan 0x1D up", "scan 0x38 up", "scan 0x5B up ext"}},
      {0x21, {"scan 0x2A down", "scan 0x36 up", "scan 0x38 up ext", "scan 0x5C up ext"}},
      {0x00, {"scan 0x2A up", "scan 0x1D up ext"}},
  };
  // The cases run in sequence, and each expected list is the difference from the previous case's
  // mask, not from zero.
  for (const Case& c : cases) {
    a::SetModifierState(c.mask);
    EXPECT_EQ(TakeObservations(), c.expected) << int(c.mask);
    EXPECT_EQ(a::ModifierState(), c.mask);
  }
}

TEST_F(InputSynthesisTest, PressModifiersUsesVirtualKeysWithoutMarker) {
  // Keys to press and keys to release come out in one fixed key order, not all presses first. The
  // Windows key is flagged extended. These records carry neither a scan code nor the marker.
  a::PressModifiers(a::kModShift | a::kModWindows, a::kModCtrl | a::kModAlt);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 16 down", "key 17 up", "key 18 up", "key 91 down ext"));
  for (const auto& record : sim.input.Records()) {
    EXPECT_EQ(record.scan, 0);
    EXPECT_EQ(record.extra, 0u);
  }
}

// Each case gives exactly one record, whatever the number of bits. From the expectations, bit 8
// adds data 1 and bit 16 adds data 2, so 24 gives data 3. A zero mask still injects one bare
// record.
TEST_F(InputSynthesisTest, ButtonsMakeOneEventWithAllFlags) {
  struct Case {
    uint32_t bits;
    bool down;
    const char* expected;
  } cases[] = {
      {24, true, "mouse side down data 3"},
      {8, false, "mouse side up data 1"},
      {1 | 2 | 4, true, "mouse left down right down middle down"},
      {1 | 16, false, "mouse left up side up data 2"},
      {0, true, "mouse"},
  };
  for (const Case& c : cases) {
    a::InjectButtons(c.bits, c.down);
    EXPECT_THAT(TakeObservations(), ElementsAre(c.expected)) << c.bits;
  }
  for (const auto& record : sim.input.Records()) EXPECT_EQ(record.extra, a::kOwnInputMarker);
}

TEST_F(InputSynthesisTest, WheelAndMotionCarryTheMarker) {
  // Wheel notches are multiplied by 120: -2 gives -240 and 3 gives 360. Motion is passed through
  // as given.
  a::InjectWheel(-2);
  a::InjectHWheel(3);
  a::InjectMove(-4, 5);
  a::InjectCtrl(true);
  a::InjectAlt(false);
  EXPECT_THAT(TakeObservations(), ElementsAre("wheel -240", "hwheel 360", "move -4,5", "key 17 down", "key 18 up"));
  for (const auto& record : sim.input.Records()) EXPECT_EQ(record.extra, a::kOwnInputMarker);
}

TEST_F(InputSynthesisTest, KeyListsStopAtZeroOrTheLength) {
  // The first byte is not injected and the length counts it. Length 2 gives only key 17; length 6
  // stops at the 0 before 66.
  const uint8_t list[] = {1, 17, 16, 65, 0, 66};
  struct Case {
    int length;
    std::vector<std::string> expected;
  } cases[] = {
      {0, {}},
      {1, {}},
      {2, {"key 17 down"}},
      {3, {"key 17 down", "key 16 down"}},
      {6, {"key 17 down", "key 16 down", "key 65 down"}},
  };
  for (const Case& c : cases) {
    a::InjectKeyList(list, c.length, true);
    EXPECT_EQ(TakeObservations(), c.expected) << c.length;
  }
}

TEST_F(InputSynthesisTest, ShortcutPressesInOrderAndReleasesInReverse) {
  // The first byte is skipped whatever its value (0xAA here). Keys are pressed in list order and
  // released in reverse. A length of 1 leaves no key and injects nothing.
  const uint8_t list[] = {0xAA, 17, 16, 83};
  a::PressShortcut(list, 4);
  EXPECT_THAT(TakeObservations(),
              ElementsAre("key 17 down", "key 16 down", "key 83 down", "key 83 up", "key 16 up", "key 17 up"));
  a::PressShortcut(list, 2);
  EXPECT_THAT(TakeObservations(), ElementsAre("key 17 down", "key 17 up"));
  a::PressShortcut(list, 1);
  EXPECT_THAT(TakeObservations(), IsEmpty());
}

TEST_F(InputSynthesisTest, FocusWindowFallsBackToTheForegroundWindow) {
  // No foreground window gives 0. A foreground window added without a third field is its own focus
  // window. One with the edit window as third field gives that window.
  EXPECT_EQ(a::FocusWindow(), 0u);
  const os::WindowId edit = sim.desktop.AddWindow({u"Edit", u""});
  const os::WindowId alone = sim.desktop.AddWindow({u"Main", u""});
  const os::WindowId parent = sim.desktop.AddWindow({u"Main", u"", edit});
  sim.desktop.SetForeground(alone);
  EXPECT_EQ(a::FocusWindow(), alone);
  sim.desktop.SetForeground(parent);
  EXPECT_EQ(a::FocusWindow(), edit);
}

TEST_F(InputSynthesisTest, ImeStatusIsAskedOfTheFocusWindowsInputMethod) {
  EXPECT_FALSE(a::IsImeOpen());  // no foreground window
  const os::WindowId ime = sim.desktop.AddWindow({u"IME", u""});
  // The edit window's fourth field names the IME window, which is where the open state is set and
  // read.
  const os::WindowId edit = sim.desktop.AddWindow({u"Edit", u"", 0, ime});
  sim.desktop.SetForeground(sim.desktop.AddWindow({u"Main", u"", edit}));
  EXPECT_FALSE(a::IsImeOpen());
  // Setting goes through the focus window to its IME window, as checked on the simulated desktop,
  // and reading reports the same state back.
  a::SetImeOpen(true);
  EXPECT_TRUE(sim.desktop.ImeOpen(ime));
  EXPECT_TRUE(a::IsImeOpen());
  a::SetImeOpen(false);
  EXPECT_FALSE(a::IsImeOpen());
}

}  // namespace
}  // namespace px::test
