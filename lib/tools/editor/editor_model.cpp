/*
 * Runs the editor's state machine. In phase 0, Press, Drag and Release stretch out a region, and
 * Release moves to phase 1 only when both sides reach kMinRegionSide. In phase 1, presses grab
 * handles, move selected annotations or start new ones. Every change widens dirty_ by the touched
 * bounds grown by kRepaintMargin, and toolbar changes set toolbar_dirty_; TakeDirty and
 * TakeToolbarDirty drain both. Undo and redo hold whole cloned lists, pushed before a move, a new
 * drawing, a colour change or a delete. selected_ points into annotations_, so Restore and
 * DeleteSelected clear it when entries are replaced or erased.
 */
#include "tools/editor/editor_model.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "tools/annotations/annotation_styles.h"
#include "tools/editor/toolbar_layout.h"

namespace px::ScreenCapturer {
namespace {

// Copies through Clone because the list owns its entries by unique_ptr, so each snapshot stays
// untouched by later edits.
AnnotationList CloneAll(const AnnotationList& list) {
  AnnotationList copy;
  copy.reserve(list.size());
  for (const auto& annotation : list) copy.push_back(annotation->Clone());
  return copy;
}

// Starts from an empty rectangle that Union ignores, so an empty list gives an empty result.
IntRect BoundsOf(const AnnotationList& list) {
  IntRect all;
  for (const auto& annotation : list) all = Union(all, annotation->GetBounds());
  return all;
}

// Uses a square test, not a circle: a point 10 right and 10 down of a spot still counts with a
// tolerance of 10.
bool Near(int x, int y, int px, int py) {
  return std::abs(x - px) <= kHandleTolerance && std::abs(y - py) <= kHandleTolerance;
}

// Searches the palette in order and returns -1 when the colour is none of its entries.
int PaletteIndexOf(uint32_t colour) {
  for (int i = 0; i < kPaletteSize; ++i) {
    if (kPalette[i] == colour) return i;
  }
  return -1;
}

}  // namespace

IntRect Normalised(const IntRect& rect) {
  return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
          std::max(rect.top, rect.bottom)};
}

// Zero width or height counts as empty, so a freshly pressed region {x, y, x, y} is empty.
bool IsEmpty(const IntRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// Empty inputs are skipped rather than merged; otherwise an all-zero rectangle would stretch the
// union out to (0, 0).
IntRect Union(const IntRect& a, const IntRect& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

IntRect Grown(const IntRect& rect, int margin) {
  return {rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin};
}

// Corners are checked before edge middles, and those before the inside, so on a tiny region the
// corner wins. Example: for region {100,100,300,200}, the point (105,195) is within 10 of
// (100,200) and gives 8.
int HandleAt(const IntRect& region, int x, int y) {
  const int mid_x = (region.left + region.right) / 2, mid_y = (region.top + region.bottom) / 2;
  struct Spot {
    int x, y, handle;
  };
  const Spot spots[] = {
      {region.left, region.top, 2},     {region.right, region.top, 4}, {region.left, region.bottom, 8},
      {region.right, region.bottom, 6}, {mid_x, region.top, 3},        {mid_x, region.bottom, 7},
      {region.left, mid_y, 9},          {region.right, mid_y, 5},
  };
  for (const Spot& spot : spots) {
    if (Near(x, y, spot.x, spot.y)) return spot.handle;
  }
  if (x >= region.left && x <= region.right && y >= region.top && y <= region.bottom) return 1;
  return 0;
}

// Handle 1 moves all four edges and so shifts the region; a corner moves two edges and an edge
// middle moves one. Dragging an edge past its opposite leaves region_ inverted; region() and the
// next handle press normalise it.
void DragHandle(IntRect& region, int handle, int dx, int dy) {
  const bool left = handle == 1 || handle == 2 || handle == 8 || handle == 9;
  const bool right = handle == 1 || handle == 4 || handle == 5 || handle == 6;
  const bool top = handle == 1 || handle == 2 || handle == 3 || handle == 4;
  const bool bottom = handle == 1 || handle == 6 || handle == 7 || handle == 8;
  if (left) region.left += dx;
  if (right) region.right += dx;
  if (top) region.top += dy;
  if (bottom) region.bottom += dy;
}

// Box tools and the arrow start with zero size at the point, and the point tools start with one
// point. Any other tool, including select and text, yields null.
std::unique_ptr<AnnotationObject> NewAnnotation(int tool, int size_level, uint32_t colour, int x, int y) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  // size_level indexes the width tables unchecked, so it must lie in [0, kSizeLevels), as
  // SetSizeLevel keeps it.
  const float outline = kOutlineWidths[size_level], stroke = kStrokeWidths[size_level];
  std::unique_ptr<PointsAnnotation> points;
  switch (tool) {
    case kRectTool: return std::make_unique<RectAnnotation>(colour, outline, fx, fy, 0.f, 0.f);
    case kEllipseTool: return std::make_unique<EllipseAnnotation>(colour, outline, fx, fy, 0.f, 0.f);
    case kArrowTool: return std::make_unique<ArrowAnnotation>(colour, outline, fx, fy, fx, fy);
    case kPenTool: points = std::make_unique<PenAnnotation>(colour, stroke); break;
    case kHighlighterTool: points = std::make_unique<HighlighterAnnotation>(colour, stroke); break;
    case kMosaicTool: points = std::make_unique<MosaicAnnotation>(stroke); break;
    default: return nullptr;
  }
  points->points.push_back({fx, fy});
  return points;
}

// Close runs first, so a reopened editor has no annotations, history or region; then the whole
// surface is marked for painting.
void EditorModel::Open(int width, int height, int toolbar_height, TextMeasurer* measurer) {
  Close();
  width_ = width;
  height_ = height;
  toolbar_height_ = toolbar_height;
  measurer_ = measurer;
  DirtyAll();
}

// tool_, size_level_ and colour_index_ are not reset here, which is how they carry over to the
// next Open.
void EditorModel::Close() {
  annotations_.clear();
  undo_.clear();
  redo_.clear();
  selected_ = nullptr;
  phase_ = 0;
  region_ = {};
  button_down_ = moving_ = drawing_ = false;
  handle_ = 0;
  caret_visible_ = false;
  pending_high_ = 0;
  dirty_ = {};
  toolbar_dirty_ = false;
  ClearRequests();
}

void EditorModel::Press(int x, int y) {
  // A press ends any text edit and drops the selection before anything else.
  EndTextEdit();
  Select(nullptr);
  press_x_ = last_x_ = x;
  press_y_ = last_y_ = y;
  button_down_ = true;
  handle_ = 0;
  moving_ = drawing_ = false;
  if (phase_ == 0) {
    region_ = {x, y, x, y};
    return DirtyAll();  // everything dims while the button is held
  }
  PressInRegion(x, y);
}

void EditorModel::PressInRegion(int x, int y) {
  if (tool_ == kSelectTool) {
    // Walks from the newest annotation, so the one added last wins where several overlap.
    for (auto annotation = annotations_.rbegin(); annotation != annotations_.rend(); ++annotation) {
      if (!(*annotation)->HitTest(x, y)) continue;
      // The snapshot comes before the move, so undo puts the annotation back where it was.
      PushUndo();
      Select(annotation->get());
      moving_ = true;
      const int index = PaletteIndexOf(selected_->colour);
      // Adopts the selection's palette colour into the toolbar, except for mosaic, whose colour
      // SetColour never changes.
      if (index >= 0 && selected_->type != kMosaicType) colour_index_ = index;
      return MarkToolbar();
    }
  }
  const int handle = HandleAt(Normalised(region_), x, y);
  // The inside (handle 1) moves the region only with the select tool; with other tools a press
  // inside draws, while edges and corners are grabbed by any tool.
  if (handle != 0 && (handle != 1 || tool_ == kSelectTool)) {
    // Normalised now, so the edges DragHandle moves are the ones on screen.
    region_ = Normalised(region_);
    handle_ = handle;
    return;
  }
  if (tool_ == kTextTool) return StartTextAt(x, y);
  // The snapshot comes before the new annotation is appended, so one undo removes the whole stroke
  // or shape.
  PushUndo();
  StartDrawing(x, y);
}

void EditorModel::StartDrawing(int x, int y) {
  std::unique_ptr<AnnotationObject> annotation = NewAnnotation(tool_, size_level_, kPalette[colour_index_], x, y);
  if (annotation == nullptr) return;  // the select tool outside the region draws nothing
  annotations_.push_back(std::move(annotation));
  drawing_ = true;
  DirtyAnnotation(annotations_.back().get());
}

void EditorModel::Drag(int x, int y) {
  if (!button_down_) return;
  // Deltas are taken from the previous Drag, not from the press, because Move and DragHandle add
  // movements.
  const int dx = x - last_x_, dy = y - last_y_;
  last_x_ = x;
  last_y_ = y;
  if (phase_ == 0) {
    // The old area is dirtied before the change and the new one after it, so what disappears and
    // what appears are both repainted.
    DirtyRegion();
    region_.right = x;
    region_.bottom = y;
    return DirtyRegion();
  }
  if (handle_ != 0) {
    DirtyRegion();
    DragHandle(region_, handle_, dx, dy);
    return DirtyRegion();
  }
  if (moving_ && selected_ != nullptr) {
    DirtyAnnotation(selected_);
    selected_->Move(dx, dy);
    // A moved text is laid out again; this is skipped when no measurer was given.
    if (selected_->type == kTextType && measurer_ != nullptr) static_cast<TextAnnotation*>(selected_)->Layout(*measurer_);
    return DirtyAnnotation(selected_);
  }
  if (drawing_ && !annotations_.empty()) {
    AnnotationObject& last = *annotations_.back();
    DirtyAnnotation(&last);
    FollowCursor(last, x, y);
    DirtyAnnotation(&last);
  }
}

// Point tools gain one point per Drag. Boxes are rebuilt from the press point, so dragging up or
// left still gives a positive size. Example: press (50,80) and cursor (20,100) give x 20, y 80,
// width 30, height 20.
void EditorModel::FollowCursor(AnnotationObject& last, int x, int y) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  switch (last.type) {
    case kPenType:
    case kHighlighterType:
    case kMosaicType:
      static_cast<PointsAnnotation&>(last).points.push_back({fx, fy});
      return;
    case kRectType:
    case kEllipseType: {
      auto& box = static_cast<BoxAnnotation&>(last);
      box.x = static_cast<float>(std::min(press_x_, x));
      box.y = static_cast<float>(std::min(press_y_, y));
      box.width = static_cast<float>(std::abs(x - press_x_));
      box.height = static_cast<float>(std::abs(y - press_y_));
      return;
    }
    case kArrowType: {
      auto& arrow = static_cast<ArrowAnnotation&>(last);
      arrow.end_x = fx;
      arrow.end_y = fy;
      return;
    }
  }
}

void EditorModel::Release() {
  if (!button_down_) return;
  button_down_ = moving_ = drawing_ = false;
  handle_ = 0;
  // In phase 1 a release only ends the gesture; in phase 0 it decides whether the region is kept.
  if (phase_ != 0) return;
  region_ = Normalised(region_);
  // Worked example: a drag from (10,10) to (20,200) is 10 wide, under 16, so the region is dropped
  // and the phase stays 0.
  if (region_.right - region_.left < kMinRegionSide || region_.bottom - region_.top < kMinRegionSide) {
    region_ = {};
  } else {
    phase_ = 1;
    MarkToolbar();
  }
  DirtyAll();
}

void EditorModel::DoubleClick(int x, int y) {
  // Only in phase 1 with the select tool does a double click on a text, newest first, open it for
  // editing.
  if (phase_ == 1 && tool_ == kSelectTool) {
    for (auto annotation = annotations_.rbegin(); annotation != annotations_.rend(); ++annotation) {
      if ((*annotation)->type != kTextType || !(*annotation)->HitTest(x, y)) continue;
      button_down_ = moving_ = false;
      return StartEditing(static_cast<TextAnnotation&>(**annotation));
    }
  }
  // Otherwise the second press of a quick pair is a press like any other.
  Press(x, y);
}

void EditorModel::Key(uint16_t vk, uint32_t modifiers) {
  const bool control = (modifiers & kModifierControl) != 0, shift = (modifiers & kModifierShift) != 0;
  // Ctrl+Z undoes, and Ctrl+Shift+Z or Ctrl+Y redoes. These are checked before text editing, so
  // they work while typing; other keys then go to the edited text.
  if (control && vk == keys::kZ && !shift) return Undo();
  if (control && (vk == keys::kY || vk == keys::kZ)) return Redo();
  if (TextAnnotation* text = editing()) return TextKey(*text, vk, modifiers);
  switch (vk) {
    case keys::kBack:
    case keys::kDelete: return DeleteSelected();
    case keys::kReturn:
      if (phase_ == 1) Confirm();
      return;
    case keys::kEscape: return RequestClose();
  }
}

void EditorModel::Undo() {
  if (undo_.empty()) return;
  EndTextEdit();
  Restore(undo_, redo_);
}

void EditorModel::Redo() {
  if (redo_.empty()) return;
  EndTextEdit();
  Restore(redo_, undo_);
}

// Takes the top of `from` as the list; the list as it was goes onto `to`.
void EditorModel::Restore(std::vector<AnnotationList>& from, std::vector<AnnotationList>& to) {
  // The old list's bounds are dirtied before the swap and the new list's after it, so vanished and
  // returning annotations both repaint.
  dirty_ = Union(dirty_, Grown(BoundsOf(annotations_), kRepaintMargin));
  to.push_back(std::move(annotations_));
  annotations_ = std::move(from.back());
  from.pop_back();
  // selected_ would point into the list just moved away, so it is cleared.
  selected_ = nullptr;
  dirty_ = Union(dirty_, Grown(BoundsOf(annotations_), kRepaintMargin));
  MarkToolbar();
}

void EditorModel::PushUndo() {
  undo_.push_back(CloneAll(annotations_));
  // The oldest snapshot is dropped past kMaxUndoSteps (100). A new edit empties redo, since that
  // history no longer follows from the current list.
  if (undo_.size() > kMaxUndoSteps) undo_.erase(undo_.begin());
  redo_.clear();
  MarkToolbar();
}

void EditorModel::SetTool(int tool) {
  if (tool < 0 || tool >= kToolCount) return;
  tool_ = tool;
  DirtyAnnotation(selected_);  // the selection frame shows with the select tool only
  MarkToolbar();
}

void EditorModel::SetSizeLevel(int level) {
  if (level < 0 || level >= kSizeLevels) return;
  size_level_ = level;
  MarkToolbar();
  TextAnnotation* text = editing();
  if (text == nullptr) return;
  DirtyAnnotation(text);
  // Changing the size while typing also resizes the edited text's font.
  text->font_size = TextFontSize(toolbar_height_, level);
  AfterTextChange(*text);
}

void EditorModel::SetColour(int index) {
  if (index < 0 || index >= kPaletteSize) return;
  colour_index_ = index;
  MarkToolbar();
  if (selected_ == nullptr || selected_->type == kMosaicType) return;
  // No snapshot is pushed for a colour change made during a text edit.
  if (editing() == nullptr) PushUndo();
  selected_->colour = kPalette[index];
  DirtyAnnotation(selected_);
}

void EditorModel::DeleteSelected() {
  if (selected_ == nullptr) return;
  PushUndo();
  DirtyAnnotation(selected_);
  Remove(selected_);
  selected_ = nullptr;
}

void EditorModel::Confirm() {
  EndTextEdit();
  confirm_requested_ = true;
}

void EditorModel::RequestClose() { close_requested_ = true; }

void EditorModel::Activate(int button) {
  if (!ButtonActive(button, can_undo(), can_redo())) return;
  // Size and colour buttons leave a text edit open so they can restyle the text being typed; the
  // other buttons end it first.
  const bool keeps_edit = button >= kFirstSizeButton && button < kButtonClose;
  if (!keeps_edit) EndTextEdit();
  if (button == kButtonUndo) return Undo();
  if (button == kButtonRedo) return Redo();
  // Buttons are told apart by index ranges: tools below kFirstSizeButton, sizes below
  // kFirstColourButton, colours below kButtonClose. Any index past kButtonClose confirms.
  if (button < kFirstSizeButton) return SetTool(button - kFirstToolButton);
  if (button < kFirstColourButton) return SetSizeLevel(button - kFirstSizeButton);
  if (button < kButtonClose) return SetColour(button - kFirstColourButton);
  if (button == kButtonClose) return RequestClose();
  Confirm();
}

EditorCursor EditorModel::CursorAt(int x, int y) const {
  // Order matters: phase 0 always shows the crosshair, ring tools show their ring everywhere, and
  // with the select tool an annotation under the point outranks the region's handles.
  if (phase_ == 0) return EditorCursor::kCrosshair;
  if (tool_ == kPenTool) return EditorCursor::kPenRing;
  if (tool_ == kHighlighterTool || tool_ == kMosaicTool) return EditorCursor::kHighlighterRing;
  if (tool_ == kSelectTool) {
    for (const auto& annotation : annotations_) {
      if (annotation->HitTest(x, y)) return EditorCursor::kSizeAll;
    }
  }
  switch (HandleAt(region(), x, y)) {
    case 1:
      if (tool_ == kSelectTool) return EditorCursor::kSizeAll;
      return tool_ == kTextTool ? EditorCursor::kIBeam : EditorCursor::kCrosshair;
    case 2: case 6: return EditorCursor::kSizeNWSE;
    case 4: case 8: return EditorCursor::kSizeNESW;
    case 3: case 7: return EditorCursor::kSizeNS;
    case 5: case 9: return EditorCursor::kSizeWE;
    default: return EditorCursor::kCrosshair;
  }
}

// Hands out the collected area and resets it to empty, so each change is painted once.
IntRect EditorModel::TakeDirty() { return std::exchange(dirty_, IntRect{}); }

bool EditorModel::TakeToolbarDirty() { return std::exchange(toolbar_dirty_, false); }

TextAnnotation* EditorModel::editing() const {
  if (selected_ == nullptr || selected_->type != kTextType) return nullptr;
  auto* text = static_cast<TextAnnotation*>(selected_);
  // A selection counts as an edit only when it is a text whose editing flag is set.
  return text->editing ? text : nullptr;
}

void EditorModel::Remove(const AnnotationObject* annotation) {
  // Destroys the matching annotation, so any raw pointer to it, selected_ included, must be
  // dropped afterwards.
  annotations_.erase(std::remove_if(annotations_.begin(), annotations_.end(),
                                    [&](const auto& entry) { return entry.get() == annotation; }),
                     annotations_.end());
}

void EditorModel::Select(AnnotationObject* annotation) {
  // Both the old and the new selection are dirtied, so the old frame is erased and the new one
  // drawn; either may be null.
  DirtyAnnotation(selected_);
  selected_ = annotation;
  DirtyAnnotation(selected_);
}

// Replaces rather than unions, since the whole surface already covers any earlier area.
void EditorModel::DirtyAll() { dirty_ = {0, 0, width_, height_}; }

void EditorModel::DirtyRegion() { dirty_ = Union(dirty_, Grown(Normalised(region_), kRepaintMargin)); }

void EditorModel::DirtyAnnotation(const AnnotationObject* annotation) {
  if (annotation != nullptr) dirty_ = Union(dirty_, Grown(annotation->GetBounds(), kRepaintMargin));
}

}  // namespace px::ScreenCapturer
