// Text editing in the capture editor: a caret and an anchor (the other end of the
// selection) that step over whole characters, so a character outside the basic plane
// (two UTF-16 units) is never split.
#include <algorithm>
#include <utility>

#include "tools/annotations/annotation_styles.h"
#include "tools/editor/editor_model.h"

namespace px::ScreenCapturer {
namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kTab = 9;
constexpr char16_t kEnter = 13;
constexpr char16_t kEscape = 27;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kFirstPrintable = 32;

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Where the character before (after) position `at` starts (ends).
uint32_t PreviousBoundary(const Text& text, uint32_t at) {
  if (at == 0) return 0;
  if (at >= 2 && IsLow(text[at - 1]) && IsHigh(text[at - 2])) return at - 2;
  return at - 1;
}

uint32_t NextBoundary(const Text& text, uint32_t at) {
  if (at >= text.size()) return static_cast<uint32_t>(text.size());
  if (at + 1 < text.size() && IsHigh(text[at]) && IsLow(text[at + 1])) return at + 2;
  return at + 1;
}

// Removes the characters from `from` up to `to` and leaves caret and anchor at `from`.
void Erase(TextAnnotation& text, uint32_t from, uint32_t to) {
  text.text.erase(from, to - from);
  text.caret = text.anchor = from;
}

void EraseSelection(TextAnnotation& text) {
  Erase(text, std::min(text.caret, text.anchor), std::max(text.caret, text.anchor));
}

}  // namespace

void EditorModel::StartTextAt(int x, int y) {
  PushUndo();
  annotations_.push_back(std::make_unique<TextAnnotation>(
      kPalette[colour_index_], TextFontSize(toolbar_height_, size_level_), static_cast<float>(x),
      static_cast<float>(y)));
  StartEditing(static_cast<TextAnnotation&>(*annotations_.back()));
}

void EditorModel::StartEditing(TextAnnotation& text) {
  Select(&text);
  text.editing = true;
  text.caret = text.anchor = static_cast<uint32_t>(text.text.size());
  pending_high_ = 0;
  AfterTextChange(text);
}

void EditorModel::EndTextEdit() {
  TextAnnotation* text = editing();
  if (text == nullptr) return;
  text->editing = false;
  text->anchor = text->caret;
  caret_visible_ = false;
  pending_high_ = 0;
  DirtyAnnotation(text);
  if (!text->text.empty()) return;
  Remove(text);
  selected_ = nullptr;
}

void EditorModel::TextKey(TextAnnotation& text, uint16_t vk, uint32_t modifiers) {
  const bool control = (modifiers & kModifierControl) != 0, shift = (modifiers & kModifierShift) != 0;
  const auto size = static_cast<uint32_t>(text.text.size());
  text.caret = std::min(text.caret, size);
  text.anchor = std::min(text.anchor, size);
  DirtyAnnotation(&text);
  if (control && vk == keys::kA) {
    text.anchor = 0;
    text.caret = size;
    return;
  }
  if ((control && vk == keys::kReturn) || vk == keys::kEscape) return EndTextEdit();
  switch (vk) {
    case keys::kEnd: text.caret = size; break;
    case keys::kHome: text.caret = 0; break;
    case keys::kLeft: text.caret = PreviousBoundary(text.text, text.caret); break;
    case keys::kRight: text.caret = NextBoundary(text.text, text.caret); break;
    case keys::kDelete:
      if (text.caret != text.anchor) {
        EraseSelection(text);
      } else {
        Erase(text, text.caret, NextBoundary(text.text, text.caret));
      }
      return AfterTextChange(text);
    default: return;
  }
  if (!shift) text.anchor = text.caret;
  AfterTextChange(text);
}

void EditorModel::Character(char16_t unit) {
  TextAnnotation* text = editing();
  if (text != nullptr) TextCharacter(*text, unit);
}

// Input methods hand a character outside the basic plane over as two units, one call
// each; a half without its partner is dropped, so the text stays whole characters.
void EditorModel::TextCharacter(TextAnnotation& text, char16_t unit) {
  if (IsHigh(unit)) {
    pending_high_ = unit;
    return;
  }
  const char16_t high = std::exchange(pending_high_, 0);
  if (IsLow(unit)) {
    if (high != 0) Insert(text, Text{high, unit});
    return;
  }
  if (unit == kEscape) return EndTextEdit();
  // Other control characters (Control+A, Control+Z) edit nothing.
  if (unit != kBackspace && unit != kTab && unit != kEnter && unit < kFirstPrintable) return;
  const auto size = static_cast<uint32_t>(text.text.size());
  text.caret = std::min(text.caret, size);
  text.anchor = std::min(text.anchor, size);
  DirtyAnnotation(&text);
  if (unit == kBackspace) {
    // Backspace over a selection removes the selection alone.
    if (text.caret != text.anchor) {
      EraseSelection(text);
    } else {
      Erase(text, PreviousBoundary(text.text, text.caret), text.caret);
    }
    return AfterTextChange(text);
  }
  Insert(text, Text(1, unit == kEnter ? kLineFeed : unit));
}

void EditorModel::Insert(TextAnnotation& text, const Text& characters) {
  const auto size = static_cast<uint32_t>(text.text.size());
  text.caret = std::min(text.caret, size);
  text.anchor = std::min(text.anchor, size);
  DirtyAnnotation(&text);
  if (text.caret != text.anchor) EraseSelection(text);
  text.text.insert(text.caret, characters);
  text.caret = text.anchor = text.caret + static_cast<uint32_t>(characters.size());
  AfterTextChange(text);
}

void EditorModel::AfterTextChange(TextAnnotation& text) {
  caret_visible_ = true;
  if (measurer_ != nullptr) text.Layout(*measurer_);
  DirtyAnnotation(&text);
}

void EditorModel::CaretTick() {
  TextAnnotation* text = editing();
  if (text == nullptr) return;
  caret_visible_ = !caret_visible_;
  DirtyAnnotation(text);
}

}  // namespace px::ScreenCapturer
