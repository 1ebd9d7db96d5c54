// One entry of the clipboard history: what was copied, kept as its blocks so that a
// paste puts back every format the program offered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "os/clipboard.h"
#include "os/platform.h"

namespace px::clipboard {

enum class ItemKind : uint32_t { kText = 0, kPicture = 1 };

struct HistoryItem {
  uint64_t hash = 0;  // FNV-1a 64 of the key bytes: the text's units, else the rich text, else the picture
  ItemKind kind = ItemKind::kText;
  os::Text text;          // the plain text (empty for pictures)
  std::string rich_text;  // "Rich Text Format", may be empty
  std::string html;       // "HTML Format", may be empty
  // The blocks as read, each ending in its terminator (one was added where missing).
  std::vector<os::ClipboardBlock> formats;
};

// FNV-1a 64 (offset basis 0xCBF29CE484222325, prime 0x100000001B3) of the bytes, byte
// by byte; 0 for no bytes.
uint64_t Fnv1a64(const uint8_t* bytes, size_t size);

}  // namespace px::clipboard
