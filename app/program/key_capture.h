// What the key capture dialog records: the modifiers pressed during the capture and at
// most one other key, with the text it shows and whether OK may be pressed.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>

#include "config/text.h"

namespace px::program {

// Modifier bits: 0x01 left Ctrl, 0x10 right Ctrl, 0x02 left Shift, 0x20 right Shift,
// 0x04 left Alt, 0x40 right Alt, 0x08 left Win, 0x80 right Win.
constexpr uint8_t kCtrlGroup = 0x11;
constexpr uint8_t kShiftGroup = 0x22;
constexpr uint8_t kAltGroup = 0x44;
constexpr uint8_t kWinGroup = 0x88;
constexpr uint32_t kExtended = 0xE000;  // added to the scan code of extended keys

// One bit per modifier key: 1 Ctrl, 2 Shift, 4 Alt, 8 Win.
constexpr uint32_t FoldModifiers(uint32_t mask) { return (mask | mask >> 4) & 0x0F; }

// Where a key event came from. The dialog takes a combination from one source at a time.
enum class KeySource { kRawInput, kLibraryHook };

// The system's key names: virtual key to scan code, and the name of a scan code in the
// form the key name query takes (scan code in bits 16 to 23, extended in bit 24).
class KeyNameSource {
 public:
  virtual ~KeyNameSource() = default;
  virtual uint32_t ScanCodeOf(uint32_t virtual_key) = 0;
  virtual config::Text NameOfKey(uint32_t key_parameter) = 0;
};

// The name of a virtual key as the dialog and the ring slots show it.
config::Text KeyDisplayName(uint32_t virtual_key, KeyNameSource& names);

class KeyCapture {
 public:
  KeyCapture(bool slowdown_only, KeyNameSource& names) : slowdown_only_(slowdown_only), names_(names) {}

  // One key edge. `scan` carries kExtended for extended keys.
  void OnKeyEvent(KeySource source, uint32_t virtual_key, uint32_t scan, bool down);
  // A check mark clicked: adds or removes a group's bits.
  void SetGroup(uint8_t group, bool checked);

  uint8_t key() const { return key_; }
  uint8_t modifiers() const { return modifiers_; }
  const config::Text& text() const { return text_; }
  bool CanConfirm() const { return key_ != 0 || modifiers_ != 0; }

 private:
  void RebuildText();

  bool slowdown_only_;
  KeyNameSource& names_;
  uint8_t held_modifiers_ = 0;
  uint8_t held_key_ = 0;
  uint8_t key_ = 0;
  uint8_t modifiers_ = 0;
  config::Text key_name_;
  config::Text text_;
  bool has_source_ = false;
  KeySource source_ = KeySource::kRawInput;
};

// Raw keyboard records repeat key-downs while a key is held; this drops the repeats.
class RepeatFilter {
 public:
  // False for a repeated key-down; marks and unmarks the scan code.
  bool Accept(uint32_t scan, bool down);

 private:
  std::bitset<0x10000> down_;
};

}  // namespace px::program
