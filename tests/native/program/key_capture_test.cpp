/*
 * Tests key capture, which builds a key, a modifier mask and a display text from key-down and
 * key-up edges and reads key names through a KeyNameSource that the tests replace with a fixed
 * table. The cases cover left and right modifier bits and how they fold, the slow-down mode that
 * takes only modifiers, checks that set both sides of a modifier, ownership of a combination by
 * the source of its first key, and a filter that drops repeated downs.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "program/key_capture.h"

namespace px::program {
namespace {

// The system's key names for the keys the tests press (scan code in bits 16 to 23,
// extended in bit 24, as the key name query takes it).
class FakeKeyNames : public KeyNameSource {
 public:
  // Unknown virtual keys give scan code 0.
  uint32_t ScanCodeOf(uint32_t virtual_key) override {
    const auto found = scans.find(virtual_key);
    return found == scans.end() ? 0 : found->second;
  }
  config::Text NameOfKey(uint32_t parameter) override {
    // Shifting by 16 keeps the extended bit beside the scan code, so 0x153 names the extended key
    // with scan 0x53 while 0x53 names the keypad one; unknown keys give empty text.
    const auto found = names.find(parameter >> 16);
    return found == names.end() ? config::Text() : found->second;
  }
  std::map<uint32_t, uint32_t> scans = {{0x74, 0x3F}, {0x41, 0x1E}, {0x42, 0x30}, {0x2C, 0x54}, {0x6E, 0x53},
                                        {0x2E, 0x53}, {0x21, 0x49}};
  std::map<uint32_t, config::Text> names = {{0x3F, u"F5"},        {0x1E, u"A"},      {0x30, u"B"},
                                            {0x54, u"Sys Req"},   {0x53, u"Num Del"}, {0x153, u"Delete"},
                                            {0x149, u"Page Up"},  {0x49, u"Num 9"}};
};

// One key edge: virtual key, scan code (extended keys written with the 0xE0 prefix), and whether
// it is a press.
struct Edge {
  uint32_t vk;
  uint32_t scan;
  bool down;
};
constexpr Edge Down(uint32_t vk, uint32_t scan) { return {vk, scan, true}; }
constexpr Edge Up(uint32_t vk, uint32_t scan) { return {vk, scan, false}; }

// Scan codes of the modifier keys; the right-hand keys and Win carry the 0xE0 extended prefix.
constexpr uint32_t kLeftCtrl = 29, kRightCtrl = 0xE01D, kLeftShift = 42, kRightAlt = 0xE038, kLeftWin = 0xE05B;

struct CaptureCase {
  const char* what;
  bool slowdown;
  std::vector<Edge> edges;
  uint8_t key;
  uint8_t modifiers;
  config::Text text;
};

TEST(ProgramKeyCapture, SequencesGiveKeyModifiersAndText) {
  // The expected masks give left Ctrl 0x01, left Shift 0x02, left Win 0x08, right Ctrl 0x10 and
  // right Alt 0x40. A released modifier still counts for the next key, and a later key replaces an
  // earlier one.
  const CaptureCase cases[] = {
      {"left Ctrl pressed and released, then F5", false,
       {Down(0x11, kLeftCtrl), Up(0x11, kLeftCtrl), Down(0x74, 0x3F), Up(0x74, 0x3F)}, 0x74, 0x01, u"Ctrl + F5"},
      {"Ctrl+Shift+F5 held together", false,
       {Down(0x11, kLeftCtrl), Down(0x10, kLeftShift), Down(0x74, 0x3F), Up(0x74, 0x3F)}, 0x74, 0x03,
       u"Ctrl + Shift + F5"},
      {"Shift+A, release A, press B", false,
       {Down(0x10, kLeftShift), Down(0x41, 0x1E), Up(0x41, 0x1E), Down(0x42, 0x30)}, 0x42, 0x02, u"Shift + B"},
      {"right Alt alone", false, {Down(0x12, kRightAlt), Up(0x12, kRightAlt)}, 0, 0x40, u"Alt"},
      {"slow-down key: Ctrl+A captures Ctrl only", true, {Down(0x11, kLeftCtrl), Down(0x41, 0x1E)}, 0, 0x01,
       u"Ctrl"},
      {"right Ctrl and left Shift", true, {Down(0x11, kRightCtrl), Down(0x10, kLeftShift)}, 0, 0x12,
       u"Ctrl + Shift"},
      {"the keyboard's fake shift is no Shift", false, {Down(0x10, 0xE02A), Down(0x2E, 0xE053)}, 0x2E, 0,
       u"Delete"},
      {"Pause is never Ctrl", false, {Down(0x13, 0xE01D)}, 0x13, 0, u"Pause"},
      {"unassigned key with the Pause scan code", false, {Down(0xFF, 69)}, 0x13, 0, u"Pause"},
      {"Win and Print Screen", false, {Down(0x5B, kLeftWin), Down(0x2C, 0x54)}, 0x2C, 0x08, u"Win + Print Screen"},
      {"keypad decimal", false, {Down(0x6E, 0x53)}, 0x6E, 0, u"Num ."},
      {"Page Up takes its extended name", false, {Down(0x21, 0xE049)}, 0x21, 0, u"Page Up"},
  };
  // Print Screen and keypad decimal are expected under names other than the fake's Sys Req and Num
  // Del, so those names come from the capture and not from the name source.
  for (const CaptureCase& c : cases) {
    FakeKeyNames names;
    KeyCapture capture(c.slowdown, names);
    for (const Edge& edge : c.edges) capture.OnKeyEvent(KeySource::kRawInput, edge.vk, edge.scan, edge.down);
    EXPECT_EQ(capture.key(), c.key) << c.what;
    EXPECT_EQ(capture.modifiers(), c.modifiers) << c.what;
    EXPECT_EQ(capture.text(), c.text) << c.what;
    // Every case here, even a modifier alone, can be confirmed.
    EXPECT_TRUE(capture.CanConfirm()) << c.what;
  }
}

TEST(ProgramKeyCapture, NothingCapturedCannotBeConfirmed) {
  FakeKeyNames names;
  KeyCapture capture(true, names);
  capture.OnKeyEvent(KeySource::kRawInput, 0x41, 0x1E, true);  // not a modifier: ignored for the slow-down key
  EXPECT_FALSE(capture.CanConfirm());
  EXPECT_EQ(capture.text(), u"");
}

TEST(ProgramKeyCapture, ChecksAddAndRemoveWholeGroups) {
  FakeKeyNames names;
  KeyCapture capture(false, names);
  capture.OnKeyEvent(KeySource::kRawInput, 0x11, kRightCtrl, true);
  // Setting a group adds both sides of its modifier: right Ctrl 0x10 plus Win 0x88. Clearing the
  // Ctrl group then removes 0x10, even though that bit came from a key.
  capture.SetGroup(kWinGroup, true);
  EXPECT_EQ(capture.modifiers(), 0x10 | 0x88);
  EXPECT_EQ(capture.text(), u"Ctrl + Win");
  capture.SetGroup(kCtrlGroup, false);
  EXPECT_EQ(capture.modifiers(), 0x88);
  EXPECT_EQ(capture.text(), u"Win");
}

TEST(ProgramKeyCapture, OneSourceAtATime) {
  // The library's hook and the dialog's raw input both see every key: the source of a
  // combination's first key owns it until nothing is held.
  FakeKeyNames names;
  KeyCapture capture(false, names);
  // The hook's Ctrl press makes the hook the owner, so raw-input events for the same key change
  // nothing until the hook releases what it holds.
  capture.OnKeyEvent(KeySource::kLibraryHook, 0x11, kLeftCtrl, true);
  capture.OnKeyEvent(KeySource::kRawInput, 0x11, kLeftCtrl, true);
  capture.OnKeyEvent(KeySource::kRawInput, 0x11, kLeftCtrl, false);  // not the owner: Ctrl stays held
  capture.OnKeyEvent(KeySource::kLibraryHook, 0x41, 0x1E, true);
  EXPECT_EQ(capture.text(), u"Ctrl + A");
  capture.OnKeyEvent(KeySource::kRawInput, 0x42, 0x30, true);
  // Raw-input B is ignored while the hook owns the combination, so the key stays A.
  EXPECT_EQ(capture.key(), 0x41);
  capture.OnKeyEvent(KeySource::kLibraryHook, 0x41, 0x1E, false);  // releases the key and the held set
  capture.OnKeyEvent(KeySource::kRawInput, 0x74, 0x3F, true);      // a new combination, now from raw input
  EXPECT_EQ(capture.key(), 0x74);
  // The Ctrl captured earlier is still in the mask for the new key.
  EXPECT_EQ(capture.modifiers(), 0x01);
}

TEST(ProgramKeyCapture, FoldKeepsOneBitPerModifierKey) {
  // Folding ORs the right-hand high nibble onto the left-hand low one: 0x12 gives 0x2 | 0x1 = 0x3,
  // and 0x88 gives 0x8.
  const std::pair<uint32_t, uint32_t> cases[] = {{0x00, 0x0}, {0x01, 0x1}, {0x10, 0x1}, {0x12, 0x3},
                                                 {0x11, 0x1}, {0x40, 0x4}, {0x88, 0x8}, {0xFF, 0xF}};
  for (const auto& [mask, folded] : cases) EXPECT_EQ(FoldModifiers(mask), folded) << mask;
}

TEST(ProgramKeyCapture, RepeatFilterDropsRepeatedDownsOnly) {
  RepeatFilter filter;
  // Downs are filtered per scan code: a second down of 0x1E is dropped and another key's down
  // passes; an up passes and lets the next down of that key through.
  EXPECT_TRUE(filter.Accept(0x1E, true));
  EXPECT_FALSE(filter.Accept(0x1E, true));
  EXPECT_TRUE(filter.Accept(0xE01D, true));
  EXPECT_TRUE(filter.Accept(0x1E, false));
  EXPECT_TRUE(filter.Accept(0x1E, true));
}

}  // namespace
}  // namespace px::program
