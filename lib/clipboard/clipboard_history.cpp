/*
 * Keeps a clipboard history on a window thread of its own and shows it as a popup of tiles that
 * can be hovered, clicked to paste or deleted. Clipboard updates are read into store_. While the
 * popup shows, a separate thread runs mouse and keyboard hooks that only decide, through
 * MouseVerdict and KeyVerdict, and post requests back to the history's window. Draw paints every
 * tile into tiles_; Compose copies that into frame_, adds the hover and presents it. Pasting
 * replaces the clipboard and remembers the sequence number that results, so its own update is not
 * captured again.
 */
#include "clipboard/clipboard_history.h"

#include <utility>

#include "clipboard/paste_keys.h"
#include "clipboard/popup_painter.h"
#include "os/clipboard.h"
#include "os/tool_hooks.h"

namespace px::clipboard {
namespace {

// The popup is gone and the target program has its focus back before the keys come.
constexpr uint32_t kPasteDelayMs = 50;
constexpr intptr_t kSwallow = 1;

// What the popup's hooks look at: the layout of the popup that shows, written before
// the hook thread starts and read only while it runs, and the tile hovered.
struct HookTarget {
  PopupLayout layout;
  // The hooks' own record of the hovered tile, so MouseVerdict can judge the next message without
  // waiting for the window thread.
  std::atomic<int> hovered{kNoTile};
  os::Window* window = nullptr;
};
HookTarget g_hook_target;

os::WindowRequest Request(HistoryRequest code, intptr_t value = 0) {
  os::WindowRequest request;
  request.code = code;
  request.value = value;
  return request;
}

// Splits the 64-bit hash over the two request words, the low half in value and the high half in
// value2, because intptr_t may be only 32 bits wide.
os::WindowRequest HashRequest(HistoryRequest code, uint64_t hash) {
  os::WindowRequest request = Request(code, static_cast<intptr_t>(hash & 0xFFFFFFFFu));
  request.value2 = static_cast<intptr_t>(hash >> 32);
  return request;
}

uint64_t HashOf(const os::WindowRequest& request) {
  // Each half is masked after the cast, so a half that turned negative in a 32-bit intptr_t, such
  // as 0x80000000, comes back unchanged.
  return (static_cast<uint64_t>(request.value2) & 0xFFFFFFFFu) << 32 | (static_cast<uint64_t>(request.value) & 0xFFFFFFFFu);
}

// Both hooks only decide and post; the history's thread does the work.
intptr_t Answer(const HookVerdict& verdict, os::Point point) {
  HookTarget& target = g_hook_target;
  switch (verdict.action) {
    case PopupAction::kNone:
      break;
    case PopupAction::kHover:
      target.hovered.store(verdict.hovered);
      // The hovered tile is stored before the post, so the next mouse message is judged against
      // it.
      target.window->Post(Request(kHoverTile, verdict.hovered));
      break;
    case PopupAction::kClick: {
      os::WindowRequest request = Request(kClickPopup);
      request.point = point;
      target.window->Post(std::move(request));
      break;
    }
    case PopupAction::kHide:
      target.window->Post(Request(kHidePopup));
      break;
  }
  return verdict.swallow ? kSwallow : 0;
}

intptr_t PopupMouseHook(const os::MouseHookMessage& message) {
  return Answer(MouseVerdict(g_hook_target.layout, g_hook_target.hovered.load(), message), message.point);
}

intptr_t PopupKeyHook(const os::KeyHookMessage& message) { return Answer(KeyVerdict(message), {}); }

}  // namespace

// Of the thread's two callbacks, one registers the history's clipboard formats on the history's
// thread and the other hides the popup when the thread ends.
ClipboardHistory::ClipboardHistory(os::Platform& os, os::ThreadPort& threads)
    : os_(os),
      threads_(threads),
      thread_(os, threads, "clipboard history", this,
              {[this] { formats_ = RegisterHistoryFormats(os::Clipboard()); }, [this] { Hide(); }}) {}

ClipboardHistory::~ClipboardHistory() { Stop(); }

// A window the system refuses leaves the history empty; the library runs on without it.
bool ClipboardHistory::Start() {
  os::WindowOptions options = core::OverlayOptions(os::WindowRole::kClipboardHistory, u"GLPWIN");
  options.listens_to_clipboard = true;
  thread_.Start(options);
  // The answer is whether a thread runs, whatever thread_.Start reported.
  return thread_.HasThread();
}

void ClipboardHistory::Stop() { thread_.Stop(); }

void ClipboardHistory::Toggle() { Post(Request(kTogglePopup)); }

bool ClipboardHistory::Post(os::WindowRequest request) { return thread_.Post(std::move(request)); }

void ClipboardHistory::OnRequest(const os::WindowRequest& request) {
  switch (request.code) {
    case kShowPopup: return Show();
    case kHidePopup: return Hide();
    case kTogglePopup: return shown_.load() ? Hide() : Show();
    case kPasteEntry: return Paste(HashOf(request));
    case kDeleteEntry: return Delete(HashOf(request));
    case kClickPopup: return Click(request.point);
    case kHoverTile:
      // The tile index arrives in a posted request, so it is range-checked; an unchanged hover is
      // dropped, so no frame is composed for it.
      if (!shown_.load() || request.value == hovered_ || request.value < kNoTile || request.value >= kTileCount) return;
      hovered_ = static_cast<int>(request.value);
      return Compose();
    default:
      return;  // any program may post to the window
  }
}

void ClipboardHistory::OnClipboardUpdate() { Capture(); }

void ClipboardHistory::Capture() {
  os::ClipboardPort& clipboard = os::Clipboard();
  if (clipboard.SequenceNumber() == own_sequence_) return;  // our own paste
  std::optional<HistoryItem> item = ReadHistoryItem(clipboard, formats_);
  // An item that cannot be read, or that store_.Add refuses, changes nothing; otherwise an open
  // popup is drawn again with the item.
  if (!item || !store_.Add(std::make_shared<const HistoryItem>(std::move(*item)))) return;
  if (!shown_.load()) return;
  Draw();
  Compose();
}

void ClipboardHistory::Show() {
  if (shown_.load()) return;
  os::Point cursor;  // (0, 0), on the primary monitor, when the cursor cannot be read
  os_.desktop->CursorPos(&cursor);
  os::Monitor monitor;
  if (!os_.windows->MonitorNear(cursor, &monitor)) return;
  layout_ = PopupLayoutFor(monitor.area);
  hovered_ = kNoTile;
  Draw();
  // Draw comes first and shown_ is set only once the hooks run; when the hooks fail, Hide undoes
  // everything.
  if (!StartHooks()) {
    Hide();
    return;
  }
  shown_.store(true);
  Compose();
}

void ClipboardHistory::Hide() {
  // The hooks stop before the window hides; hover and click requests they posted earlier then find
  // shown_ false and do nothing.
  StopHooks();
  thread_.own()->Hide();
  shown_.store(false);
  hovered_ = kNoTile;
  // The tiles and frames are freed; the next Show draws them anew.
  drawn_.clear();
  tiles_ = {};
  frame_ = {};
}

// The tiles as the history stands now, with previews made at their size.
void ClipboardHistory::Draw() {
  // drawn_ keeps the entries in the order they were painted, so a click maps its tile to the entry
  // drawn there even after the store changes.
  drawn_ = store_.Entries();
  const std::vector<os::PixelImage> previews = MakePreviews(layout_, drawn_);
  tiles_ = {layout_.area.width(), layout_.area.height(),
            std::vector<uint32_t>(static_cast<size_t>(layout_.area.width()) * layout_.area.height())};
  if (std::unique_ptr<os::Canvas> canvas = os_.windows->CanvasOn(tiles_)) PaintTiles(*canvas, layout_, drawn_, previews);
}

void ClipboardHistory::Compose() {
  // The hover is painted onto a copy of tiles_, so moving it costs a copy and a highlight instead
  // of repainting every tile and preview.
  frame_ = tiles_;
  if (hovered_ != kNoTile) {
    if (std::unique_ptr<os::Canvas> canvas = os_.windows->CanvasOn(frame_)) PaintHover(*canvas, layout_, hovered_);
  }
  thread_.own()->ShowLayered(frame_, layout_.area, 255);
}

void ClipboardHistory::Click(os::Point screen) {
  if (!shown_.load()) return;
  const os::Point at{screen.x - layout_.area.left, screen.y - layout_.area.top};
  const int tile = TileAt(layout_, at);
  // Tiles beyond the drawn entries are empty, and clicks on them do nothing.
  if (tile == kNoTile || static_cast<size_t>(tile) >= drawn_.size()) return;
  const uint64_t hash = drawn_[static_cast<size_t>(tile)]->hash;
  if (InDeleteArea(layout_, tile, at)) {
    thread_.own()->Post(HashRequest(kDeleteEntry, hash));
    return;
  }
  // The hide is posted ahead of the paste, so the popup and its hooks are gone before the
  // clipboard is replaced and the keys are injected.
  thread_.own()->Post(Request(kHidePopup));
  thread_.own()->Post(HashRequest(kPasteEntry, hash));
}

void ClipboardHistory::Paste(uint64_t hash) {
  const Entry item = store_.Find(hash);
  if (item == nullptr) return;
  std::vector<os::ClipboardBlock> blocks;
  for (const os::ClipboardBlock& block : item->formats) {
    // Empty format blocks are left out of the clipboard write.
    if (!block.bytes.empty()) blocks.push_back(block);
  }
  os::ClipboardPort& clipboard = os::Clipboard();
  if (!clipboard.Replace(blocks, thread_.own()->Id())) return;  // held by another program: dropped
  // Capture compares against this number to skip the update that this write causes.
  own_sequence_ = clipboard.SequenceNumber();
  os_.clock->SleepMs(kPasteDelayMs);
  InjectPasteKeys();
}

void ClipboardHistory::Delete(uint64_t hash) {
  if (!store_.Remove(hash) || !shown_.load()) return;
  Draw();
  Compose();
}

bool ClipboardHistory::StartHooks() {
  // The target is filled in before the hook thread starts, so the hooks read it without a lock.
  g_hook_target.layout = layout_;
  g_hook_target.hovered.store(kNoTile);
  g_hook_target.window = thread_.own();
  hooks_loop_ = os_.hooks->CreateMessageLoop();
  os::MessageLoop* loop = hooks_loop_.get();
  os::Window* window = thread_.own();
  // The thread gets plain pointers; StopHooks quits the loop and joins the thread before
  // hooks_loop_ is released.
  hooks_thread_ = threads_.Start("clipboard popup hooks", [loop, window] {
    os::ToolHookPort& hooks = os::ToolHooks();
    const os::HookId mouse = hooks.InstallMouseHook(PopupMouseHook);
    const os::HookId keys = hooks.InstallKeyboardHook(PopupKeyHook);
    if (mouse != 0 && keys != 0) {
      loop->Run();
    } else {
      window->Post(Request(kHidePopup));  // a popup that Escape cannot close must not stay
    }
    // Both hooks are removed on the way out, whether the loop ran or not.
    hooks.RemoveHook(keys);
    hooks.RemoveHook(mouse);
  });
  if (hooks_thread_ == nullptr) hooks_loop_.reset();
  return hooks_thread_ != nullptr;
}

void ClipboardHistory::StopHooks() {
  if (hooks_thread_ == nullptr) return;
  // Quitting the loop ends the hook thread's Run; the join comes before the reset, so the loop
  // stays alive while that thread still uses it.
  hooks_loop_->Quit();
  hooks_thread_->Join();
  hooks_thread_.reset();
  hooks_loop_.reset();
}

}  // namespace px::clipboard
