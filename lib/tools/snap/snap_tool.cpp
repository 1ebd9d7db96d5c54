/*
 * Runs the snap overlay on its window thread. Show, Hide and Save post requests from any thread,
 * and OnRequest turns them into ShowNow, HideNow, Capture and SavePicture on the owner thread.
 * Show hands the monitor, mode and notice flag across through a lock and atomics, and ShowNow
 * reads them. Pointer events drive the SnapSelection, and each one schedules a single timed
 * DrawFrame; a left release copies the region, and a right release saves the kept picture.
 */
#include "tools/snap/snap_tool.h"

#include <utility>

#include "core/settings.h"
#include "core/window_title.h"
#include "tools/presentation/tool_cursors.h"
#include "tools/presentation/tool_roles.h"
#include "os/clipboard.h"
#include "os/tool_system.h"
#include "tools/snap/dib_block.h"
#include "tools/snap/snap_names.h"

namespace px::tools::snap {
namespace {

// A code outside these falls through OnRequest's switch and does nothing.
enum Request : uint32_t { kShow = 1, kHide, kCapture, kSave };
constexpr uint32_t kFrameTimer = 1;
constexpr uint32_t kCloseTimer = 2;

constexpr int kCopyNoticeMs = 1500;
constexpr int kNoImageNoticeMs = 2000;
constexpr int kSaveNoticeMs = 3000;

os::WindowOptions Options() {
  os::WindowOptions options;
  options.role = presentation::kSnapRole;
  options.title = core::RandomWindowTitle(u"DHLPWIN");
  options.overlay = true;
  options.catches_mouse = true;
  return options;
}

// The host's translation of `key`, else `fallback`.
os::Text Translated(const char16_t* key, const char16_t* fallback) {
  const PX_LANGUAGE_TABLE* table = core::Settings().language.load();
  if (table != nullptr && table->entries != nullptr) {
    // A linear search: entries without a key or text are skipped, and the first match wins.
    for (int32_t i = 0; i < table->count; ++i) {
      const PX_LANGUAGE_ENTRY& entry = table->entries[i];
      if (entry.key == nullptr || entry.text == nullptr) continue;
      if (os::Text(reinterpret_cast<const char16_t*>(entry.key)) == key) {
        return os::Text(reinterpret_cast<const char16_t*>(entry.text));
      }
    }
  }
  return fallback;
}

}  // namespace

SnapTool::SnapTool(os::Platform& os, os::ThreadPort& threads)
    : os_(os), window_(os, threads, "region snap", Options(), this) {}

bool SnapTool::Show(const os::Monitor& monitor, SnapMode mode, int notify_on_copy) {
  // The thread may still be making its window; the request posted below waits for it.
  if (!window_.Ensure()) return false;
  {
    // The monitor is written under next_lock_, which ShowNow takes to copy it; the mode and flag
    // go through atomics. All three are set before the post, so the handler sees them.
    std::lock_guard<std::mutex> hold(next_lock_);
    next_monitor_ = monitor;
    next_mode_.store(static_cast<int>(mode));
    next_notify_.store(notify_on_copy);
  }
  // Set before posting and rolled back if the post fails, so Shown reads false for a show that
  // never reached the window.
  shown_.store(true);
  if (window_.Post(kShow)) return true;
  shown_.store(false);
  return false;
}

void SnapTool::Hide() {
  // Cleared at once, so Shown answers false before the owner thread has hidden the window.
  shown_.store(false);
  window_.Post(kHide);
}

// The request is posted because Capture and SavePicture use owner-thread state; without a window
// the post fails and the request is dropped.
void SnapTool::Save(bool capture) { window_.Post(capture ? kCapture : kSave); }

void SnapTool::OnRequest(const os::WindowRequest& request) {
  switch (request.code) {
    case kShow: return ShowNow();
    case kHide: return HideNow();
    case kCapture: return Capture();
    case kSave: return SavePicture();
  }
}

void SnapTool::ShowNow() {
  {
    std::lock_guard<std::mutex> hold(next_lock_);
    monitor_ = next_monitor_;
  }
  selection_.Reset(static_cast<SnapMode>(next_mode_.load()));
  notify_on_copy_ = next_notify_.load();
  const os::Rect& area = monitor_.area;
  // A fresh frame the monitor's size; FillSnapOverlay sets every pixel before it is shown.
  frame_ = {area.width(), area.height(), std::vector<uint32_t>(static_cast<size_t>(area.width()) * area.height())};
  os::Point cursor;
  os_.desktop->CursorPos(&cursor);
  // Client coordinates: a pointer at (2020, 100) on a monitor whose corner is (1920, 0) gives
  // (100, 100).
  cursor_ = {cursor.x - area.left, cursor.y - area.top};
  // A close timer left from an earlier copy notice would otherwise hide this new showing.
  window_.own()->KillTimer(kCloseTimer);
  presentation::ShowHostCursor(*os_.windows, *window_.own(), presentation::Cursors().cut.load(),
                               presentation::CutCursorSize(area.width()), cut_cursor_);
  visible_ = true;
  DrawFrame();
}

void SnapTool::HideNow() {
  os::Window& window = *window_.own();
  // Both timers stop, so no pending frame or close fires on the hidden window; clearing
  // frame_waiting_ lets the next ScheduleFrame arm again.
  window.KillTimer(kFrameTimer);
  window.KillTimer(kCloseTimer);
  frame_waiting_ = false;
  visible_ = false;
  window.Hide();
}

void SnapTool::OnPointer(const os::PointerEvent& event) {
  if (!visible_) return;
  cursor_ = {event.point.x - monitor_.area.left, event.point.y - monitor_.area.top};
  const bool left = event.button == os::PointerButton::kLeft;
  if (event.action == os::PointerAction::kDown && left) {
    // A new press throws away any earlier selection.
    selection_.Begin(cursor_);
  } else if (event.action == os::PointerAction::kMove) {
    // Extend does nothing unless selecting, but cursor_ moves regardless, so the crosshair
    // follows.
    selection_.Extend(cursor_);
  } else if (event.action == os::PointerAction::kUp && left && selection_.selecting()) {
    // Finish must come first: Capture returns early while a selection is still in progress.
    selection_.Finish(cursor_);
    Capture();
  } else if (event.action == os::PointerAction::kUp && event.button == os::PointerButton::kRight) {
    SavePicture();
  }
  // Every event, including one the selection ignores, asks for a frame.
  ScheduleFrame();
}

void SnapTool::ScheduleFrame() {
  if (frame_waiting_ || !visible_) return;
  // Holds whether the timer was set; a failed SetTimer leaves it false, so the next event tries
  // again.
  frame_waiting_ = window_.own()->SetTimer(kFrameTimer, kSnapFrameMs);
}

void SnapTool::OnTimer(uint32_t timer) {
  // Each timer is killed as it fires, so each one fires once.
  window_.own()->KillTimer(timer);
  if (timer == kFrameTimer) {
    frame_waiting_ = false;
    if (visible_) DrawFrame();
  } else if (timer == kCloseTimer && visible_) {
    // Acts only while visible: it hides as Hide does, then calls ConfineCursor with null.
    shown_.store(false);
    HideNow();
    os::ToolSystem().ConfineCursor(nullptr);
  }
}

void SnapTool::OnPaint() {
  if (visible_) DrawFrame();
}

void SnapTool::DrawFrame() {
  FillSnapOverlay(frame_, selection_);
  // The canvas works on its own copy of the pixels until it ends: made after the fill.
  if (std::unique_ptr<os::Canvas> canvas = os_.windows->CanvasOn(frame_)) {
    DrawSnapMarks(*canvas, selection_, cursor_, cut_cursor_ == nullptr);
  }
  window_.own()->ShowLayered(frame_, monitor_.area, 255);
}

// The overlay is hidden while the screen is copied: a screen copy may include the
// library's own layered windows (Wine's always does).
void SnapTool::Capture() {
  // Nothing to copy before any monitor was shown, or in the middle of a drag; Save(true) during a
  // drag does nothing.
  if (monitor_.area.width() <= 0 || selection_.selecting()) return;
  const SnapCapture capture = CaptureOf(selection_, monitor_);
  os::Window& window = *window_.own();
  if (visible_) {
    window.Hide();
    // Blocks the owner thread, so pointer events and requests wait too.
    os_.clock->SleepMs(kHiddenSettleMs);
  }
  os::PixelImage picture;
  const bool copied = os_.windows->CaptureScreen(capture.area, &picture);
  // Redrawn right after the copy, whether or not it worked, so the overlay comes back.
  if (visible_) DrawFrame();
  if (!copied) return Notify(u"Copy failed", kSaveNoticeMs);
  for (uint32_t& pixel : picture.pixels) pixel |= 0xFF000000u;  // a screen copy may leave alpha 0
  // Masking after opacity is forced leaves outside pixels fully transparent and inside pixels
  // opaque.
  if (!capture.lasso.empty()) MaskOutside(picture, capture.lasso);
  kept_ = std::move(picture);
  has_kept_ = true;
  // A new capture has no file yet, so the next save takes a fresh name instead of rewriting the
  // previous capture's file.
  saved_as_.clear();
  // The kept picture stays even when the clipboard refuses it, so a right click can still save it.
  if (!os::Clipboard().Replace({{os::kClipboardDib, DibBlock(kept_)}}, window.Id())) {
    return Notify(u"Copy failed", kSaveNoticeMs);
  }
  // Only 1 shows the notice and closes the overlay; any other value leaves it open for more drags.
  if (notify_on_copy_ != 1) return;
  Notify(Translated(u"saved", u"Saved !!"), kCopyNoticeMs);
  // OnTimer closes the overlay later, unless a new Show kills the timer first.
  window.SetTimer(kCloseTimer, kCloseAfterNoticeMs);
}

void SnapTool::SavePicture() {
  // Nothing has been captured since the tool was made.
  if (!has_kept_) return Notify(u"No image...", kNoImageNoticeMs);
  os::ToolSystemPort& files = os::ToolSystem();
  const os::Text desktop = files.DesktopFolder();
  const os::Text folder = SnapFolder(desktop);
  // An empty desktop path, or a folder that cannot be made, leaves the path empty, which is
  // reported like a full folder, as a failed save.
  const os::Text path = desktop.empty() || !files.MakeFolder(folder)
                            ? os::Text()
                            : SnapPath(folder, files.Now(), saved_as_,
                                       [&files](const os::Text& name) { return files.FileExists(name); });
  if (path.empty() || !files.WritePng(path, kept_)) return Notify(u"Save failed", kSaveNoticeMs);
  // Remembered, so another right click on the same capture rewrites this file instead of adding a
  // copy.
  saved_as_ = path;
  Notify(u"Save to \"" + path + u"\"", kSaveNoticeMs);
}

void SnapTool::Notify(const os::Text& text, int duration_ms) {
  // The sink is loaded once per notice; with none set, the notice is dropped.
  if (core::NoticeSink* notices = notices_.load()) notices->Notify(text, duration_ms, -1, -1);
}

}  // namespace px::tools::snap
