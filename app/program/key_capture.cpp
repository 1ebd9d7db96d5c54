/*
 * Turns key edges into the combination the key capture dialog shows: modifiers accumulate while
 * keys are held, and at most one non-modifier key is kept together with its display name. Only
 * events from the source that began the current press are taken, and that source is released once
 * nothing is held. Modifier bits come from a scan-code table and key names from a KeyNameSource.
 * The text is rebuilt after every change. RepeatFilter separately drops repeated key-downs by scan
 * code.
 */
#include "program/key_capture.h"

namespace px::program {
namespace {

constexpr uint32_t kPauseKey = 19;
constexpr uint32_t kPauseScan = 69;
constexpr uint32_t kUnassignedKey = 255;
constexpr uint32_t kFakeShift = 0xE02A;
constexpr uint32_t kExtendedNameBit = 0x100;

struct ModifierScan {
  uint32_t scan;
  uint8_t bit;
};
// The left and right key of each modifier get separate bits, matching the group masks in the
// header.
constexpr ModifierScan kModifierScans[] = {{29, 0x01},     {0xE01D, 0x10}, {42, 0x02},     {54, 0x20},
                                           {56, 0x04},     {0xE038, 0x40}, {0xE05B, 0x08}, {0xE05C, 0x80}};

struct GroupName {
  uint8_t group;
  const char16_t* name;
};
constexpr GroupName kGroupNames[] = {{kCtrlGroup, u"Ctrl"}, {kShiftGroup, u"Shift"}, {kAltGroup, u"Alt"},
                                     {kWinGroup, u"Win"}};

uint8_t ModifierBit(uint32_t scan) {
  for (const ModifierScan& modifier : kModifierScans) {
    if (modifier.scan == scan) return modifier.bit;
  }
  return 0;
}

// Virtual keys whose names are queried with kExtendedNameBit added to the scan code.
bool NamedWithExtendedBit(uint32_t virtual_key) {
  return (virtual_key >= 33 && virtual_key <= 40) || virtual_key == 45 || virtual_key == 46 ||
         (virtual_key >= 91 && virtual_key <= 93) || virtual_key == 111 || virtual_key == 144 || virtual_key == 163 ||
         virtual_key == 165;
}

// Only a whole-name match is replaced; a name that merely contains `from` is kept as it is.
void ReplaceWhole(config::Text& text, const config::Text& from, const config::Text& to) {
  if (text == from) text = to;
}

}  // namespace

config::Text KeyDisplayName(uint32_t virtual_key, KeyNameSource& names) {
  if (virtual_key == kPauseKey) return u"Pause";
  uint32_t scan = names.ScanCodeOf(virtual_key);
  if (NamedWithExtendedBit(virtual_key)) scan |= kExtendedNameBit;
  // The query takes the scan code from bit 16 upward, so kExtendedNameBit ends up at bit 24.
  config::Text name = names.NameOfKey(scan << 16);
  if (name.size() > 128) name.resize(128);
  ReplaceWhole(name, u"Sys Req", u"Print Screen");
  ReplaceWhole(name, u"Num Del", u"Num .");
  return name;
}

void KeyCapture::OnKeyEvent(KeySource source, uint32_t virtual_key, uint32_t scan, bool down) {
  // Idle means nothing was held before this event, so a down edge now begins a new combination and
  // claims the source.
  const bool idle = held_modifiers_ == 0 && held_key_ == 0;
  if (down && idle) {
    has_source_ = true;
    source_ = source;
  }
  // Events from the other source are ignored until everything held is released.
  if (!has_source_ || source != source_) return;
  if (scan == kFakeShift) return;
  const uint8_t modifier = virtual_key == kPauseKey ? 0 : ModifierBit(scan);
  if (down) {
    // A new press replaces the previous key, but modifiers_ is not cleared, so modifiers from
    // earlier presses stay until a check mark removes them.
    if (idle) key_ = 0, key_name_.clear();
    if (modifier != 0) {
      held_modifiers_ |= modifier;
    } else if (!slowdown_only_) {
      // kUnassignedKey arriving with the pause scan code in the low byte is recorded as kPauseKey.
      if (virtual_key == kUnassignedKey && (scan & 0xFF) == kPauseScan) virtual_key = kPauseKey;
      held_key_ = static_cast<uint8_t>(virtual_key);
      key_ = held_key_;
      key_name_ = KeyDisplayName(virtual_key, names_);
    }
    modifiers_ |= held_modifiers_;
  } else if (modifier != 0) {
    held_modifiers_ &= static_cast<uint8_t>(~modifier);
  } else {
    // Releasing the non-modifier key also clears every modifier still held, which ends the press
    // and frees the source.
    held_key_ = 0;
    held_modifiers_ = 0;
  }
  if (held_modifiers_ == 0 && held_key_ == 0) has_source_ = false;
  RebuildText();
}

void KeyCapture::SetGroup(uint8_t group, bool checked) {
  modifiers_ = checked ? (modifiers_ | group) : (modifiers_ & static_cast<uint8_t>(~group));
  RebuildText();
}

void KeyCapture::RebuildText() {
  text_.clear();
  for (const GroupName& group : kGroupNames) {
    if ((modifiers_ & group.group) == 0) continue;
    // With Alt and Ctrl set and key A, the text is "Ctrl + Alt + A": the order follows
    // kGroupNames, not the order of the presses.
    if (!text_.empty()) text_ += u" + ";
    text_ += group.name;
  }
  if (key_ != 0) {
    if (!text_.empty()) text_ += u" + ";
    text_ += key_name_;
  }
}

bool RepeatFilter::Accept(uint32_t scan, bool down) {
  // Only the low 16 bits are kept, so every value indexes the bitset, which has one entry per such
  // value.
  scan &= 0xFFFF;
  // A down edge on a scan code that is already down is a repeat; up edges always pass and unmark
  // it.
  if (down && down_.test(scan)) return false;
  down_.set(scan, down);
  return true;
}

}  // namespace px::program
