// The clipboard history: a thread that owns one window, which hears of every clipboard
// change (capture into the store) and is also the popup that shows the nine entries
// and pastes the one clicked. Started by PX_InitLib, stopped by PX_FreeLib. While the
// popup shows, a small thread of its own holds the tool hooks: they only post what the
// mouse and Escape mean here, since the history's thread renders previews and waits
// during pastes, and the system removes hooks that answer slowly.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "actions/clipboard_tools.h"
#include "clipboard/clipboard_reader.h"
#include "clipboard/history_store.h"
#include "clipboard/popup_layout.h"
#include "core/window_thread.h"
#include "os/threads.h"
#include "os/window.h"

namespace px::clipboard {

// Requests to the history's window. A paste or delete carries its entry's hash by
// value, the low 32 bits in `value` and the high ones in `value2`.
enum HistoryRequest : uint32_t {
  kShowPopup = 1125,
  kHidePopup = 1126,
  kPasteEntry = 1127,
  kDeleteEntry = 1128,
  kHoverTile = 1129,   // value: the tile, or kNoTile
  kTogglePopup = 1130,
  kClickPopup = 1131,  // point: where, on the screen
};

class ClipboardHistory : public actions::ClipboardHistoryControl, private os::WindowHandler {
 public:
  ClipboardHistory(os::Platform& os, os::ThreadPort& threads);
  ~ClipboardHistory() override;
  ClipboardHistory(const ClipboardHistory&) = delete;
  ClipboardHistory& operator=(const ClipboardHistory&) = delete;

  // Starts the thread and waits (bounded) until its window exists. False when no thread
  // could be made.
  bool Start();
  // Hides the popup, ends the thread and waits for it. The entries stay.
  void Stop();
  void Toggle() override;
  // Posts a request to the window; false while no window runs.
  bool Post(os::WindowRequest request);

  const HistoryStore& store() const { return store_; }
  // The popup shows (the history's thread writes it).
  bool Showing() const { return shown_.load(); }

 private:
  void OnTimer(uint32_t) override {}
  void OnRequest(const os::WindowRequest& request) override;
  void OnPaint() override {}
  void OnClipboardUpdate() override;

  void Capture();
  void Show();
  void Hide();
  void Draw();
  void Compose();
  void Click(os::Point screen);
  void Paste(uint64_t hash);
  void Delete(uint64_t hash);
  bool StartHooks();
  void StopHooks();

  os::Platform& os_;
  os::ThreadPort& threads_;
  HistoryStore store_;
  core::WindowThread thread_;
  std::atomic<bool> shown_{false};

  // The history's thread only.
  HistoryFormats formats_;
  uint32_t own_sequence_ = 0;  // the clipboard's number after our own paste
  PopupLayout layout_;
  std::vector<Entry> drawn_;  // what the tiles show: a click pastes what it sees
  os::PixelImage tiles_;
  os::PixelImage frame_;
  int hovered_ = kNoTile;
  std::unique_ptr<os::MessageLoop> hooks_loop_;
  std::unique_ptr<os::Thread> hooks_thread_;
};

}  // namespace px::clipboard
