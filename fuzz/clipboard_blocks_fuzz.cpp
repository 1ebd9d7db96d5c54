// Feeds any bytes, as the blocks another program put on the clipboard, to the history's
// reader and to the picture preview, and checks what a kept entry holds: text without a
// zero inside, and every text block ending in its terminator.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "clipboard/clipboard_reader.h"
#include "clipboard/dib_picture.h"
#include "os/sim/sim_clipboard.h"

namespace {

using px::os::ClipboardBlock;

// The first byte says which formats come; the rest is cut into that many blocks of the
// lengths the next bytes give (the last takes what remains).
std::vector<ClipboardBlock> BlocksOf(const uint8_t* data, size_t size, const px::clipboard::HistoryFormats& f) {
  const px::os::ClipboardFormat formats[] = {px::os::kClipboardUnicodeText, f.rich_text, f.html,
                                             px::os::kClipboardDib, f.can_include};
  std::vector<ClipboardBlock> blocks;
  if (size == 0) return blocks;
  const uint8_t chosen = data[0];
  size_t at = 1;
  for (int i = 0; i < 5; ++i) {
    if ((chosen & (1 << i)) == 0) continue;
    size_t length = size - at;
    if (at < size && (chosen >> 5) != 0) {
      const size_t wanted = data[at] * 4u;
      ++at;
      length = std::min(wanted, size - at);
    }
    blocks.push_back({formats[i], std::vector<uint8_t>(data + at, data + at + length)});
    at += length;
  }
  return blocks;
}

void CheckTerminated(const ClipboardBlock& block, size_t unit) {
  if (block.bytes.size() < unit) std::abort();
  for (size_t i = block.bytes.size() - unit; i < block.bytes.size(); ++i) {
    if (block.bytes[i] != 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static px::sim::SimClipboard* board = new px::sim::SimClipboard;
  static const px::clipboard::HistoryFormats formats = px::clipboard::RegisterHistoryFormats(*board);
  const std::vector<ClipboardBlock> blocks = BlocksOf(data, size, formats);
  board->PutFromOtherProgram(blocks);
  if (const auto item = px::clipboard::ReadHistoryItem(*board, formats)) {
    if (item->text.find(u'\0') != px::os::Text::npos) std::abort();
    for (const ClipboardBlock& block : item->formats) {
      if (block.format == px::os::kClipboardUnicodeText) CheckTerminated(block, 2);
      if (block.format == formats.rich_text || block.format == formats.html) CheckTerminated(block, 1);
    }
  }
  for (const ClipboardBlock& block : blocks) {
    px::os::PixelImage preview;
    if (px::clipboard::DibPreview(block.bytes, 64, 48, &preview) &&
        (preview.width > 64 || preview.height > 48 || preview.pixels.size() != size_t(preview.width) * preview.height)) {
      std::abort();
    }
  }
  return 0;
}
