// The clipboard history's own work: reading a copy (every block, its hash) of a 1 MB
// text and of a 4K picture, and opening the popup over nine entries (the previews made
// at tile size and the tiles painted, against a recording canvas). Target: under 50 ms
// each. The copies come from the simulated clipboard, so the figures are the library's
// work, not the system's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "clipboard/clipboard_reader.h"
#include "clipboard/popup_layout.h"
#include "clipboard/popup_painter.h"
#include "os/sim/sim_canvas.h"
#include "os/sim/sim_clipboard.h"

namespace {

using namespace px;

std::vector<uint8_t> TextBytes(size_t characters) {
  std::u16string text;
  text.reserve(characters);
  for (size_t i = 0; i < characters; ++i) text.push_back(i % 7 == 6 ? u' ' : static_cast<char16_t>(u'a' + i % 26));
  std::vector<uint8_t> bytes((characters + 1) * 2, 0);
  std::memcpy(bytes.data(), text.data(), characters * 2);
  return bytes;
}

std::vector<uint8_t> Picture(int width, int height) {
  std::vector<uint8_t> dib(40 + static_cast<size_t>(width) * height * 4, 0x5A);
  const uint32_t header[3] = {40, static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  std::memcpy(dib.data(), header, sizeof(header));
  dib[12] = 1;
  dib[13] = 0;
  dib[14] = 32;
  dib[15] = 0;
  std::memset(dib.data() + 16, 0, 24);
  return dib;
}

void Capture(benchmark::State& state, const std::vector<os::ClipboardBlock>& blocks) {
  sim::SimClipboard board;
  const clipboard::HistoryFormats formats = clipboard::RegisterHistoryFormats(board);
  board.PutFromOtherProgram(blocks);
  for (auto _ : state) {
    std::optional<clipboard::HistoryItem> item = clipboard::ReadHistoryItem(board, formats);
    benchmark::DoNotOptimize(item->hash);
  }
}

void BM_CaptureText1MB(benchmark::State& state) {
  Capture(state, {{os::kClipboardUnicodeText, TextBytes(512 * 1024)}});
}
BENCHMARK(BM_CaptureText1MB)->Unit(benchmark::kMillisecond);

void BM_CapturePicture4K(benchmark::State& state) { Capture(state, {{os::kClipboardDib, Picture(3840, 2160)}}); }
BENCHMARK(BM_CapturePicture4K)->Unit(benchmark::kMillisecond);

// Nine entries: three 4K pictures and six texts of 1 MB, on a 2560-pixel monitor.
void BM_OpenPopupNineEntries(benchmark::State& state) {
  const clipboard::PopupLayout layout = clipboard::PopupLayoutFor({0, 0, 2560, 1440});
  std::vector<clipboard::Entry> entries;
  const std::vector<uint8_t> text = TextBytes(512 * 1024);
  for (int i = 0; i < clipboard::kTileCount; ++i) {
    auto item = std::make_shared<clipboard::HistoryItem>();
    item->hash = static_cast<uint64_t>(i + 1);
    if (i % 3 == 0) {
      item->kind = clipboard::ItemKind::kPicture;
      item->formats.push_back({os::kClipboardDib, Picture(3840, 2160)});
    } else {
      item->text.assign(reinterpret_cast<const char16_t*>(text.data()), text.size() / 2 - 1);
    }
    entries.push_back(std::move(item));
  }
  for (auto _ : state) {
    const std::vector<os::PixelImage> previews = clipboard::MakePreviews(layout, entries);
    sim::RecordingCanvas canvas;
    clipboard::PaintTiles(canvas, layout, entries, previews);
    benchmark::DoNotOptimize(canvas.calls.data());
  }
}
BENCHMARK(BM_OpenPopupNineEntries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
