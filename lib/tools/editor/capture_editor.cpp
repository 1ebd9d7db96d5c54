#include "tools/editor/capture_editor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/window_title.h"
#include "os/clipboard.h"
#include "tools/annotations/mosaic_image.h"
#include "tools/editor/editor_cursors.h"
#include "tools/editor/editor_output.h"
#include "tools/editor/editor_painter.h"
#include "tools/editor/toolbar_painter.h"

namespace px::ScreenCapturer {
namespace {

// A caller (the raw-input thread, for code 37) must not hang on a helper that never
// comes.
constexpr auto kStartBound = std::chrono::seconds(5);
constexpr int kNoticeMs = 3000;
// Ring cursors are made again when the wanted size differs by more than this.
constexpr float kCursorSizeSlack = 0.1f;

os::Rect ToRect(const IntRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// The width of the primary monitor, which sets the toolbar's size.
int PrimaryWidth(os::WindowPort& windows, const os::Rect& screen) {
  for (const os::Monitor& monitor : windows.Monitors()) {
    if (monitor.primary) return monitor.area.width();
  }
  return screen.width();
}

os::CursorShape SystemShape(EditorCursor cursor) {
  switch (cursor) {
    case EditorCursor::kSizeAll: return os::CursorShape::kSizeAll;
    case EditorCursor::kIBeam: return os::CursorShape::kIBeam;
    case EditorCursor::kSizeNWSE: return os::CursorShape::kSizeNWSE;
    case EditorCursor::kSizeNESW: return os::CursorShape::kSizeNESW;
    case EditorCursor::kSizeNS: return os::CursorShape::kSizeNS;
    case EditorCursor::kSizeWE: return os::CursorShape::kSizeWE;
    default: return os::CursorShape::kCrosshair;
  }
}

}  // namespace

CaptureEditor::CaptureEditor(os::Platform& os, os::ThreadPort& threads) : os_(os), threads_(threads) {}

CaptureEditor::~CaptureEditor() { Stop(); }

// A helper whose window could not be made leaves the editor closed; a later request
// tries again.
bool CaptureEditor::Start() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    enabled_ = true;
  }
  EnsureHelper();
  std::lock_guard<std::mutex> serial(ensure_lock_);
  return thread_ != nullptr;
}

void CaptureEditor::Stop() {
  std::unique_ptr<os::Thread> thread;
  {
    std::lock_guard<std::mutex> serial(ensure_lock_);
    std::lock_guard<std::mutex> hold(lock_);
    enabled_ = false;
    stopping_ = true;
    if (helper_ != nullptr) helper_->Quit();
    thread = std::move(thread_);
  }
  if (thread) thread->Join();
  std::lock_guard<std::mutex> hold(lock_);
  stopping_ = false;
}

void CaptureEditor::SetNotices(core::NoticeSink* notices) {
  std::lock_guard<std::mutex> hold(lock_);
  notices_ = notices;
}

// Serialised: two callers never make two helpers. Bounded: a helper that does not come
// within the bound counts as missing, and its thread, once it has ended, is replaced
// on a later call. The flag the thread sets is set when its window failed too.
bool CaptureEditor::EnsureHelper() {
  std::lock_guard<std::mutex> serial(ensure_lock_);
  std::unique_lock<std::mutex> hold(lock_);
  if (helper_ != nullptr) return true;
  if (!enabled_) return false;
  if (thread_ && !started_) {  // a start is still under way
    changed_.wait_for(hold, kStartBound, [this] { return started_; });
    return helper_ != nullptr;
  }
  if (thread_) {  // an earlier helper ended: its window could not be made
    std::unique_ptr<os::Thread> ended = std::move(thread_);
    hold.unlock();
    ended->Join();
    hold.lock();
  }
  started_ = false;
  thread_ = threads_.Start("capture editor", [this] { Run(); });
  if (!thread_) return false;
  changed_.wait_for(hold, kStartBound, [this] { return started_; });
  return helper_ != nullptr;
}

bool CaptureEditor::Request(uint32_t code) {
  if (!EnsureHelper()) return false;
  os::WindowRequest request;
  request.code = code;
  std::lock_guard<std::mutex> hold(lock_);
  return helper_ != nullptr && helper_->Post(std::move(request));
}

void CaptureEditor::Run() {
  os::WindowOptions options;
  options.role = os::WindowRole::kCaptureHelper;
  options.title = core::RandomWindowTitle(u"GLPWIN");
  options.message_only = true;
  std::unique_ptr<os::Window> window = os_.windows->CreateOwnedWindow(options, this);
  own_helper_ = window.get();
  {
    std::lock_guard<std::mutex> hold(lock_);
    started_ = true;
    if (!stopping_) helper_ = window.get();
    changed_.notify_all();
    if (helper_ == nullptr) return;
  }
  window->Run();
  {
    std::lock_guard<std::mutex> hold(lock_);
    helper_ = nullptr;
  }
  CloseEditor();
  crosshair_.reset();
  pen_ring_.reset();
  highlighter_ring_.reset();
  own_helper_ = nullptr;
}

void CaptureEditor::OnRequest(const os::WindowRequest& request) {
  switch (request.code) {
    case kOpenEditor: return OpenEditor();
    case kCloseEditor: return CloseEditor();
    case kToggleEditor: return open_ ? CloseEditor() : OpenEditor();
  }
}

void CaptureEditor::OpenEditor() {
  CloseEditor();
  if (!Capture()) return;
  metrics_ = MetricsFor(PrimaryWidth(*os_.windows, screen_));
  os::WindowOptions options;
  options.role = os::WindowRole::kCaptureEditor;
  options.title = core::RandomWindowTitle(u"GLPWIN");
  options.overlay = options.opaque = options.catches_mouse = options.takes_keyboard = true;
  options.double_clicks = true;
  editor_window_ = os_.windows->CreateOwnedWindow(options, &editor_handler_);
  if (editor_window_ == nullptr) return;
  open_ = true;
  measure_picture_ = {1, 1, {0}};
  measurer_ = os_.windows->CanvasOn(measure_picture_);
  model_.Open(screen_.width(), screen_.height(), metrics_.height, measurer_.get());
  Repaint(model_.TakeDirty());
  editor_window_->ShowPicture(&back_buffer_, screen_);
  os::Point cursor;
  if (os_.desktop->CursorPos(&cursor)) UpdateCursor(cursor);
}

// The frozen screen, its mosaic image and the back buffer. Pictures of the size they
// had keep their memory: only the first opening pays for fresh pages.
bool CaptureEditor::Capture() {
  screen_ = os_.windows->VirtualScreen();
  if (screen_.width() <= 0 || screen_.height() <= 0) return false;
  if (!os_.windows->CaptureScreen(screen_, &screen_copy_)) return false;
  BuildMosaicImage(screen_copy_.pixels.data(), screen_copy_.width, screen_copy_.height, screen_copy_.width, mosaic_);
  back_buffer_.width = screen_copy_.width;
  back_buffer_.height = screen_copy_.height;
  back_buffer_.pixels.resize(screen_copy_.pixels.size());
  return true;
}

void CaptureEditor::CloseEditor() {
  if (!open_) return;
  if (caret_timer_) editor_window_->KillTimer(kCaretTimer);
  caret_timer_ = false;
  toolbar_window_.reset();
  editor_window_.reset();
  measurer_.reset();
  model_.Close();
  hovered_ = kNoButton;
  dragging_toolbar_ = false;
  open_ = false;
}

void CaptureEditor::Sync() {
  if (!open_) return;
  Repaint(model_.TakeDirty());
  if (model_.toolbar_wanted() && toolbar_window_ == nullptr) ShowToolbar();
  if (model_.TakeToolbarDirty()) RepaintToolbar();
  if (model_.caret_timer_wanted() != caret_timer_) {
    caret_timer_ = model_.caret_timer_wanted();
    if (caret_timer_) {
      editor_window_->SetTimer(kCaretTimer, kCaretPeriodMs);
    } else {
      editor_window_->KillTimer(kCaretTimer);
    }
  }
  const bool confirm = model_.confirm_requested(), close = model_.close_requested();
  model_.ClearRequests();
  if (confirm) Output();
  // The window whose input asked for it is being handled: it is destroyed once this
  // message is done, through the helper's queue.
  if (close) PostToSelf(kCloseEditor);
}

void CaptureEditor::PostToSelf(uint32_t code) {
  os::WindowRequest request;
  request.code = code;
  own_helper_->Post(std::move(request));
}

void CaptureEditor::Repaint(const IntRect& area) {
  const IntRect clip{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, back_buffer_.width),
                     std::min(area.bottom, back_buffer_.height)};
  if (IsEmpty(clip)) return;
  const size_t width = static_cast<size_t>(clip.right - clip.left);
  for (int y = clip.top; y < clip.bottom; ++y) {
    const size_t at = static_cast<size_t>(y) * back_buffer_.width + clip.left;
    std::memcpy(back_buffer_.pixels.data() + at, screen_copy_.pixels.data() + at, width * 4);
  }
  if (std::unique_ptr<os::Canvas> canvas = os_.windows->CanvasOnPart(back_buffer_, ToRect(clip))) {
    PaintEditor(*canvas, model_, &mosaic_, clip);
  }
  if (editor_window_ != nullptr) editor_window_->UpdatePicture(ToRect(clip));
}

void CaptureEditor::ShowToolbar() {
  const os::Point at = ToolbarPlacement(metrics_, model_.region(), screen_);
  toolbar_area_ = {at.x, at.y, at.x + metrics_.width, at.y + metrics_.height};
  os::WindowOptions options;
  options.role = os::WindowRole::kCaptureToolbar;
  options.title = core::RandomWindowTitle(u"GLPWIN");
  options.overlay = options.opaque = options.catches_mouse = options.reports_leaving = true;
  options.owner = editor_window_->Id();
  toolbar_window_ = os_.windows->CreateOwnedWindow(options, &toolbar_handler_);
  if (toolbar_window_ == nullptr) return;
  toolbar_picture_ = {metrics_.width, metrics_.height,
                      std::vector<uint32_t>(static_cast<size_t>(metrics_.width) * metrics_.height)};
  RepaintToolbar();
  toolbar_window_->ShowPicture(&toolbar_picture_, toolbar_area_);
}

void CaptureEditor::RepaintToolbar() {
  if (toolbar_window_ == nullptr) return;
  if (std::unique_ptr<os::Canvas> canvas = os_.windows->CanvasOn(toolbar_picture_)) {
    const ToolbarState state{model_.tool(),     model_.size_level(), model_.colour_index(),
                             model_.can_undo(), model_.can_redo(),   hovered_};
    PaintToolbar(*canvas, metrics_, state);
  }
  toolbar_window_->UpdatePicture({0, 0, metrics_.width, metrics_.height});
}

void CaptureEditor::SetHovered(int button) {
  if (button != kNoButton && !ButtonActive(button, model_.can_undo(), model_.can_redo())) button = kNoButton;
  if (button == hovered_) return;
  hovered_ = button;
  RepaintToolbar();
}

void CaptureEditor::PointerOnToolbar(const os::PointerEvent& event) {
  const int x = event.point.x - toolbar_area_.left, y = event.point.y - toolbar_area_.top;
  switch (event.action) {
    case os::PointerAction::kMove:
      if (dragging_toolbar_) {
        toolbar_area_ = {event.point.x - grab_.x, event.point.y - grab_.y, event.point.x - grab_.x + metrics_.width,
                         event.point.y - grab_.y + metrics_.height};
        toolbar_window_->ShowPicture(&toolbar_picture_, toolbar_area_);
        return;
      }
      toolbar_window_->SetCursorShape(OnGrip(metrics_, x) ? os::CursorShape::kSizeAll : os::CursorShape::kArrow);
      return SetHovered(OnGrip(metrics_, x) ? kNoButton : ButtonAt(metrics_, x, y));
    case os::PointerAction::kLeave: return SetHovered(kNoButton);
    case os::PointerAction::kDown:
    case os::PointerAction::kDoubleClick:
      if (event.button != os::PointerButton::kLeft) return;
      if (OnGrip(metrics_, x)) {
        dragging_toolbar_ = true;
        grab_ = {x, y};
        return;
      }
      model_.Activate(ButtonAt(metrics_, x, y));
      return Sync();
    case os::PointerAction::kUp:
      dragging_toolbar_ = false;
      return;
    default: return;
  }
}

os::Point CaptureEditor::ToEditor(os::Point screen_point) const {
  return {screen_point.x - screen_.left, screen_point.y - screen_.top};
}

void CaptureEditor::UpdateCursor(os::Point screen_point) {
  const os::Point at = ToEditor(screen_point);
  const EditorCursor cursor = model_.CursorAt(at.x, at.y);
  const os::CursorImage* image = CursorFor(cursor);
  if (image != nullptr) {
    editor_window_->SetCursorImage(image);
  } else {
    editor_window_->SetCursorShape(SystemShape(cursor));
  }
}

// The editor's own cursors, made on first use and kept; a ring is made again when the
// size level changed its size.
const os::CursorImage* CaptureEditor::CursorFor(EditorCursor cursor) {
  switch (cursor) {
    case EditorCursor::kCrosshair:
      if (crosshair_ == nullptr) crosshair_ = MakeCursor(cursor, CrosshairReach(metrics_.height));
      return crosshair_.get();
    case EditorCursor::kPenRing:
    case EditorCursor::kHighlighterRing: {
      const bool pen = cursor == EditorCursor::kPenRing;
      std::unique_ptr<os::CursorImage>& ring = pen ? pen_ring_ : highlighter_ring_;
      float& size = pen ? pen_ring_size_ : highlighter_ring_size_;
      const float wanted = RingRadius(cursor, model_.size_level());
      if (ring == nullptr || std::fabs(wanted - size) > kCursorSizeSlack) {
        ring = MakeCursor(cursor, wanted);
        size = wanted;
      }
      return ring.get();
    }
    default: return nullptr;
  }
}

std::unique_ptr<os::CursorImage> CaptureEditor::MakeCursor(EditorCursor cursor, float reach) {
  const int side = CursorSide(reach);
  os::PixelImage picture{side, side, std::vector<uint32_t>(static_cast<size_t>(side) * side, 0)};
  if (std::unique_ptr<os::Canvas> canvas = os_.windows->CanvasOn(picture)) DrawCursor(*canvas, cursor, reach, side);
  return os_.windows->MakeCursor(picture, {side / 2, side / 2});
}

// Copies the region with its annotations. When the clipboard stays busy the editor
// stays open with the user's work and says so, instead of closing with nothing copied.
void CaptureEditor::Output() {
  os::PixelImage picture;
  if (!ComposeOutput(*os_.windows, screen_copy_, mosaic_, model_.annotations(), model_.region(), &picture)) {
    return PostToSelf(kCloseEditor);
  }
  if (os::Clipboard().PutImage(picture, editor_window_->Id())) return PostToSelf(kCloseEditor);
  std::lock_guard<std::mutex> hold(lock_);
  if (notices_ != nullptr) notices_->Notify(u"The clipboard is busy: nothing was copied. Try again.", kNoticeMs, -1, -1);
}

void CaptureEditor::EditorWindow::OnTimer(uint32_t timer) {
  if (timer != kCaretTimer) return;
  editor_.model_.CaretTick();
  editor_.Sync();
}

void CaptureEditor::EditorWindow::OnPaint() {
  if (editor_.editor_window_ != nullptr) {
    editor_.editor_window_->UpdatePicture({0, 0, editor_.screen_.width(), editor_.screen_.height()});
  }
}

void CaptureEditor::EditorWindow::OnPointer(const os::PointerEvent& event) {
  EditorModel& model = editor_.model_;
  const os::Point at = editor_.ToEditor(event.point);
  const bool left = event.button == os::PointerButton::kLeft;
  switch (event.action) {
    case os::PointerAction::kMove: model.Drag(at.x, at.y); break;
    case os::PointerAction::kDown: if (left) model.Press(at.x, at.y); break;
    case os::PointerAction::kDoubleClick: if (left) model.DoubleClick(at.x, at.y); break;
    case os::PointerAction::kUp: if (left) model.Release(); break;
    default: return;
  }
  editor_.Sync();
  if (editor_.open_) editor_.UpdateCursor(event.point);
}

void CaptureEditor::EditorWindow::OnKey(const os::KeyEvent& event) {
  if (!event.down) return;
  editor_.model_.Key(event.vk, event.modifiers);
  editor_.Sync();
}

void CaptureEditor::EditorWindow::OnCharacter(char16_t unit) {
  editor_.model_.Character(unit);
  editor_.Sync();
}

void CaptureEditor::EditorWindow::OnCaptureLost() {
  if (!editor_.model_.button_down()) return;
  editor_.model_.Release();
  editor_.Sync();
}

void CaptureEditor::ToolbarWindow::OnPaint() { editor_.RepaintToolbar(); }

void CaptureEditor::ToolbarWindow::OnPointer(const os::PointerEvent& event) { editor_.PointerOnToolbar(event); }

}  // namespace px::ScreenCapturer
