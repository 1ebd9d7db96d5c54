// The history popup's picture: a tile per entry (a text preview, or the picture scaled
// to fit), a delete mark on each, "(空)" on empty tiles, and the hovered tile's frame.
#pragma once

#include <vector>

#include "clipboard/history_store.h"
#include "clipboard/popup_layout.h"
#include "os/canvas.h"

namespace px::clipboard {

// Tile colours (ARGB).
constexpr uint32_t kPopupBackground = 0xFF18181C;
constexpr uint32_t kTextTileFill = 0xFFFCFCFD;
constexpr uint32_t kPictureTileFill = 0xFF26262C;
constexpr uint32_t kEmptyTileFill = 0xFF222228;
constexpr uint32_t kTileFrame = 0xFFC8CCD2;
constexpr uint32_t kEmptyTileFrame = 0xFF373741;
constexpr uint32_t kEmptyTileText = 0xFF6E6E78;
constexpr uint32_t kPreviewText = 0xFF212529;
constexpr uint32_t kDeleteMark = 0xFFDC3545;
constexpr uint32_t kHoverFrame = 0xFF008CFF;

// The previews made when the popup shows: picture entries scaled to fit their tile less
// 8 pixels on each side; text entries with rich text drawn by the system's rich-text
// control at tile size (a zoom of 60 % beyond 250 characters, 75 % beyond 100). An
// empty picture for plain text, for rich text the control refuses (previewed as plain
// text then) and for pictures that cannot be shown.
std::vector<os::PixelImage> MakePreviews(const PopupLayout& layout, const std::vector<Entry>& entries);

// The nine tiles on the background, entry i (newest first) in tile i.
void PaintTiles(os::Canvas& canvas, const PopupLayout& layout, const std::vector<Entry>& entries,
                const std::vector<os::PixelImage>& previews);

// A 4-pixel frame inside the hovered tile; nothing for kNoTile.
void PaintHover(os::Canvas& canvas, const PopupLayout& layout, int hovered);

float RichTextZoom(size_t text_length);

// The text preview's font size: max(14, h / 12), 2 less beyond 80 characters, 4 less
// beyond 200.
float PreviewFontSize(const PopupLayout& layout, size_t text_length);

}  // namespace px::clipboard
