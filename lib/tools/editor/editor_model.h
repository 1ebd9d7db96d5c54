// The capture editor's state and rules, free of windows: the region the user drags out
// (phase 0) and then edits (phase 1), its handles, the tools and what a press does with
// each, undo and redo by snapshots, text editing, the cursor for each place, and what
// must be painted again. Coordinates are the editor's: the virtual screen's top-left
// corner is (0, 0).
//
// The window's thread calls it for every input and reads back what changed: the area
// to repaint (TakeDirty), whether the toolbar must be drawn again, whether the toolbar
// is wanted, and the requests to close or to confirm.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "os/window.h"
#include "tools/annotations/annotations.h"

namespace px::ScreenCapturer {

enum Tool : int {
  kSelectTool = 0,
  kRectTool = 1,
  kEllipseTool = 2,
  kPenTool = 3,
  kArrowTool = 4,
  kTextTool = 5,
  kHighlighterTool = 6,
  kMosaicTool = 7,
};
constexpr int kToolCount = 8;

// Handles: 0 none, 1 the whole region, 2 top-left, 3 top, 4 top-right, 5 right,
// 6 bottom-right, 7 bottom, 8 bottom-left, 9 left.
constexpr int kHandleTolerance = 10;
// A region narrower or lower than this is discarded.
constexpr int kMinRegionSide = 16;
// Repaint areas of a drag step are grown by this much.
constexpr int kRepaintMargin = 12;
// Undo steps kept; older ones are dropped.
constexpr size_t kMaxUndoSteps = 100;
constexpr uint32_t kCaretTimer = 1002;
constexpr uint32_t kCaretPeriodMs = 500;

enum class EditorCursor : uint8_t {
  kCrosshair,
  kPenRing,
  kHighlighterRing,
  kSizeAll,
  kIBeam,
  kSizeNWSE,
  kSizeNESW,
  kSizeNS,
  kSizeWE,
};

// Virtual keys the editor reacts to.
namespace keys {
constexpr uint16_t kBack = 0x08;
constexpr uint16_t kTab = 0x09;
constexpr uint16_t kReturn = 0x0D;
constexpr uint16_t kEscape = 0x1B;
constexpr uint16_t kEnd = 0x23;
constexpr uint16_t kHome = 0x24;
constexpr uint16_t kLeft = 0x25;
constexpr uint16_t kRight = 0x27;
constexpr uint16_t kDelete = 0x2E;
constexpr uint16_t kA = 'A';
constexpr uint16_t kY = 'Y';
constexpr uint16_t kZ = 'Z';
}  // namespace keys
using os::kModifierControl;
using os::kModifierShift;

using AnnotationList = std::vector<std::unique_ptr<AnnotationObject>>;

// Left <= right and top <= bottom.
IntRect Normalised(const IntRect& rect);
bool IsEmpty(const IntRect& rect);
// The smallest rectangle around both; an empty one adds nothing.
IntRect Union(const IntRect& a, const IntRect& b);
IntRect Grown(const IntRect& rect, int margin);
// The handle at a point of the (normalised) region; the first match in precedence
// order: the corners, the middles of the edges, the inside.
int HandleAt(const IntRect& region, int x, int y);
// Adds a movement to the edges that `handle` drags.
void DragHandle(IntRect& region, int handle, int dx, int dy);

class EditorModel {
 public:
  // Tool, size level and colour survive closing; everything else starts afresh.
  // `measurer` lays text out; the toolbar height sets the font sizes of text.
  void Open(int width, int height, int toolbar_height, TextMeasurer* measurer);
  void Close();

  // Pointer input, in editor coordinates.
  void Press(int x, int y);
  void Drag(int x, int y);
  void Release();
  void DoubleClick(int x, int y);
  // Keys of the editor window and of the toolbar; typed characters (keyboard and
  // input method, one UTF-16 unit at a time).
  void Key(uint16_t vk, uint32_t modifiers);
  void Character(char16_t unit);
  void CaretTick();

  // Operations of the toolbar.
  void Undo();
  void Redo();
  void SetTool(int tool);
  void SetSizeLevel(int level);
  void SetColour(int index);
  void DeleteSelected();
  void EndTextEdit();
  // Enter and the confirm button: ends an edit and asks for the output.
  void Confirm();
  void RequestClose();
  // A toolbar button was clicked (an inactive one does nothing).
  void Activate(int button);

  EditorCursor CursorAt(int x, int y) const;

  // The area to paint again since the last call (empty when none).
  IntRect TakeDirty();
  // Whether the toolbar must be drawn again since the last call.
  bool TakeToolbarDirty();

  int phase() const { return phase_; }
  IntRect region() const { return Normalised(region_); }
  bool button_down() const { return button_down_; }
  int tool() const { return tool_; }
  int size_level() const { return size_level_; }
  int colour_index() const { return colour_index_; }
  bool can_undo() const { return !undo_.empty(); }
  bool can_redo() const { return !redo_.empty(); }
  const AnnotationList& annotations() const { return annotations_; }
  const AnnotationObject* selected() const { return selected_; }
  // The text being edited, null when none.
  TextAnnotation* editing() const;
  bool caret_visible() const { return caret_visible_; }
  // The caret timer runs while a text is edited.
  bool caret_timer_wanted() const { return editing() != nullptr; }
  bool toolbar_wanted() const { return phase_ == 1; }
  bool close_requested() const { return close_requested_; }
  bool confirm_requested() const { return confirm_requested_; }
  void ClearRequests() { close_requested_ = confirm_requested_ = false; }
  int width() const { return width_; }
  int height() const { return height_; }
  int toolbar_height() const { return toolbar_height_; }

 private:
  void PressInRegion(int x, int y);
  void StartDrawing(int x, int y);
  void FollowCursor(AnnotationObject& last, int x, int y);
  void PushUndo();
  void Restore(std::vector<AnnotationList>& from, std::vector<AnnotationList>& to);
  void Remove(const AnnotationObject* annotation);
  void Select(AnnotationObject* annotation);
  void DirtyAll();
  void DirtyRegion();
  void DirtyAnnotation(const AnnotationObject* annotation);
  void MarkToolbar() { toolbar_dirty_ = true; }

  // Text editing (editor_text.cpp).
  void StartTextAt(int x, int y);
  void StartEditing(TextAnnotation& text);
  void TextKey(TextAnnotation& text, uint16_t vk, uint32_t modifiers);
  void TextCharacter(TextAnnotation& text, char16_t unit);
  void Insert(TextAnnotation& text, const Text& characters);
  void AfterTextChange(TextAnnotation& text);

  // Survive closing.
  int tool_ = kRectTool;
  int size_level_ = 1;
  int colour_index_ = 0;

  int width_ = 0;
  int height_ = 0;
  int toolbar_height_ = 38;
  TextMeasurer* measurer_ = nullptr;
  int phase_ = 0;
  IntRect region_;  // not ordered while it is dragged
  bool button_down_ = false;
  int handle_ = 0;
  bool moving_ = false;
  bool drawing_ = false;  // the press made an annotation that follows the cursor
  int press_x_ = 0, press_y_ = 0;
  int last_x_ = 0, last_y_ = 0;
  AnnotationList annotations_;
  std::vector<AnnotationList> undo_;
  std::vector<AnnotationList> redo_;
  AnnotationObject* selected_ = nullptr;
  bool caret_visible_ = false;
  char16_t pending_high_ = 0;  // the first half of a character typed in two units
  IntRect dirty_;
  bool toolbar_dirty_ = false;
  bool close_requested_ = false;
  bool confirm_requested_ = false;
};

// The annotation a tool makes at a point, with the size level's width and the colour.
std::unique_ptr<AnnotationObject> NewAnnotation(int tool, int size_level, uint32_t colour, int x, int y);

}  // namespace px::ScreenCapturer
