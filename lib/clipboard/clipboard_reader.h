// Reading what was just copied into a history item: text with its rich text, HTML and
// picture, or a picture alone. Contents that their owner marks as private are not read
// at all, and every block is read within a size bound.
#pragma once

#include <cstddef>
#include <optional>

#include "clipboard/history_item.h"
#include "os/clipboard.h"

namespace px::clipboard {

// Blocks above these sizes are not read: Unicode text that cannot be read leaves no
// entry, other blocks are left out of it.
constexpr size_t kMaxTextBlockBytes = size_t{32} << 20;
constexpr size_t kMaxPictureBytes = size_t{64} << 20;

// The registered formats the history reads; 0 where the system refused one.
struct HistoryFormats {
  os::ClipboardFormat rich_text = 0;      // "Rich Text Format"
  os::ClipboardFormat html = 0;           // "HTML Format"
  os::ClipboardFormat exclude = 0;        // "ExcludeClipboardContentFromMonitorProcessing"
  os::ClipboardFormat can_include = 0;    // "CanIncludeInClipboardHistory"
  os::ClipboardFormat viewer_ignore = 0;  // "Clipboard Viewer Ignore"
};

HistoryFormats RegisterHistoryFormats(os::ClipboardPort& clipboard);

// Password managers and the like mark what they copy: any of the exclusion formats, or
// "CanIncludeInClipboardHistory" holding a 32-bit 0 (or unreadable), keeps the copy out.
bool IsPrivate(os::ClipboardPort& clipboard, const HistoryFormats& formats,
               const std::vector<os::ClipboardFormat>& offered);

// The item the clipboard holds now, with its hash; nothing for private contents, for
// contents without Unicode text, rich text or a picture, for empty text and for a
// clipboard that changed or stayed busy while it was read.
std::optional<HistoryItem> ReadHistoryItem(os::ClipboardPort& clipboard, const HistoryFormats& formats);

}  // namespace px::clipboard
