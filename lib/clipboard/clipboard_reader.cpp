#include "clipboard/clipboard_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "clipboard/dib_picture.h"

namespace px::clipboard {
namespace {

using os::ClipboardBlock;
using os::ClipboardFormat;

bool Offers(const std::vector<ClipboardFormat>& offered, ClipboardFormat format) {
  return format != 0 && std::find(offered.begin(), offered.end(), format) != offered.end();
}

// The block cut after its first terminator of `unit` zero bytes, one added when it has
// none (an odd byte at the end of a UTF-16 block is dropped).
std::vector<uint8_t> Terminated(std::vector<uint8_t> bytes, size_t unit) {
  size_t end = 0;
  while (end + unit <= bytes.size()) {
    if (std::all_of(bytes.begin() + end, bytes.begin() + end + unit, [](uint8_t b) { return b == 0; })) {
      bytes.resize(end + unit);
      return bytes;
    }
    end += unit;
  }
  bytes.resize(end);  // an odd byte of a UTF-16 block goes
  bytes.resize(end + unit, 0);
  return bytes;
}

struct Reading {
  os::ClipboardPort& clipboard;
  HistoryItem item;

  // Reads a text block and keeps it terminated; false when it could not be read.
  bool ReadText(ClipboardFormat format, size_t unit, std::vector<uint8_t>* kept) {
    std::vector<uint8_t> bytes;
    if (format == 0 || !clipboard.Read(format, kMaxTextBlockBytes, &bytes)) return false;
    *kept = Terminated(std::move(bytes), unit);
    item.formats.push_back({format, *kept});
    return true;
  }

  bool ReadPicture(std::vector<uint8_t>* bytes) {
    DibShape shape;
    return clipboard.Read(os::kClipboardDib, kMaxPictureBytes, bytes) && ReadDibShape(*bytes, &shape);
  }
};

std::optional<HistoryItem> ReadText(Reading& reading, const HistoryFormats& formats,
                                    const std::vector<ClipboardFormat>& offered) {
  HistoryItem& item = reading.item;
  std::vector<uint8_t> text, rich, html, picture;
  if (Offers(offered, os::kClipboardUnicodeText)) {
    // Text that cannot be read (too long, or its owner failed to render it) leaves no
    // entry: one without it would paste something else than was copied.
    if (!reading.ReadText(os::kClipboardUnicodeText, 2, &text)) return std::nullopt;
    item.text.resize(text.size() / 2 - 1);
    std::memcpy(item.text.data(), text.data(), item.text.size() * 2);
  }
  if (Offers(offered, formats.rich_text) && reading.ReadText(formats.rich_text, 1, &rich)) {
    item.rich_text.assign(rich.begin(), rich.end() - 1);
  }
  if (Offers(offered, formats.html) && reading.ReadText(formats.html, 1, &html)) {
    item.html.assign(html.begin(), html.end() - 1);
  }
  if (Offers(offered, os::kClipboardDib) && reading.ReadPicture(&picture)) {
    item.formats.push_back({os::kClipboardDib, std::move(picture)});
  }
  if (!item.text.empty()) {
    item.hash = Fnv1a64(reinterpret_cast<const uint8_t*>(item.text.data()), item.text.size() * 2);
  } else {
    item.hash = Fnv1a64(reinterpret_cast<const uint8_t*>(item.rich_text.data()), item.rich_text.size());
  }
  if (item.hash == 0) return std::nullopt;
  item.kind = ItemKind::kText;
  return std::move(item);
}

std::optional<HistoryItem> ReadPicture(Reading& reading) {
  std::vector<uint8_t> picture;
  if (!reading.ReadPicture(&picture)) return std::nullopt;
  HistoryItem& item = reading.item;
  item.kind = ItemKind::kPicture;
  item.hash = Fnv1a64(picture.data(), picture.size());
  item.formats.push_back({os::kClipboardDib, std::move(picture)});
  return std::move(item);
}

}  // namespace

HistoryFormats RegisterHistoryFormats(os::ClipboardPort& clipboard) {
  HistoryFormats formats;
  formats.rich_text = clipboard.RegisterFormat(u"Rich Text Format");
  formats.html = clipboard.RegisterFormat(u"HTML Format");
  formats.exclude = clipboard.RegisterFormat(u"ExcludeClipboardContentFromMonitorProcessing");
  formats.can_include = clipboard.RegisterFormat(u"CanIncludeInClipboardHistory");
  formats.viewer_ignore = clipboard.RegisterFormat(u"Clipboard Viewer Ignore");
  return formats;
}

bool IsPrivate(os::ClipboardPort& clipboard, const HistoryFormats& formats,
               const std::vector<ClipboardFormat>& offered) {
  if (Offers(offered, formats.exclude) || Offers(offered, formats.viewer_ignore)) return true;
  if (!Offers(offered, formats.can_include)) return false;
  std::vector<uint8_t> value;
  if (!clipboard.Read(formats.can_include, sizeof(uint32_t), &value) || value.size() < sizeof(uint32_t)) return true;
  uint32_t allowed;
  std::memcpy(&allowed, value.data(), sizeof(allowed));
  return allowed == 0;
}

std::optional<HistoryItem> ReadHistoryItem(os::ClipboardPort& clipboard, const HistoryFormats& formats) {
  const uint32_t sequence = clipboard.SequenceNumber();
  const std::vector<ClipboardFormat> offered = clipboard.Formats();
  if (offered.empty() || IsPrivate(clipboard, formats, offered)) return std::nullopt;
  Reading reading{clipboard, {}};
  std::optional<HistoryItem> item;
  if (Offers(offered, os::kClipboardUnicodeText) || Offers(offered, formats.rich_text)) {
    item = ReadText(reading, formats, offered);
  } else if (Offers(offered, os::kClipboardDib)) {
    item = ReadPicture(reading);
  }
  // Another copy came while we read: what we have may mix two owners' blocks. The copy
  // that changed it announces itself and is read in turn.
  if (clipboard.SequenceNumber() != sequence) return std::nullopt;
  return item;
}

}  // namespace px::clipboard
