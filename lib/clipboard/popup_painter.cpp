/*
 * Builds the clipboard history popup's image in two passes. MakePreviews renders, once per
 * showing, a pixel image for each of the first kTileCount entries: rich text drawn into a
 * tile-sized bitmap, or a picture decoded to fit inside the tile's margins. PaintTiles then clears
 * the canvas and paints every tile from the entries and that parallel preview vector, wrapping
 * plain text itself whenever a text entry's preview is empty. PaintHover only adds a frame, so it
 * is drawn after PaintTiles. Both passes take their sizes from the same PopupLayout, so previews
 * must be remade when the layout changes.
 */
#include "clipboard/popup_painter.h"

#include <algorithm>

#include "clipboard/dib_picture.h"
#include "core/text_lines.h"
#include "os/rich_text.h"

namespace px::clipboard {
namespace {

constexpr char16_t kPreviewFamily[] = u"Segoe UI";
constexpr float kEmptyLabelSize = 14;
constexpr int kPictureMargin = 8;
constexpr int kTextLeft = 12;
constexpr int kTextTop = 10;

os::RectF Box(const os::Rect& r) {
  return {float(r.left), float(r.top), float(r.width()), float(r.height())};
}

// A 1-pixel frame on the rectangle's outermost pixels.
void Frame(os::Canvas& canvas, const os::Rect& r, uint32_t colour) {
  canvas.DrawRectangle({colour, 1}, {float(r.left), float(r.top), float(r.width() - 1), float(r.height() - 1)});
}

// The text from (12, 10) to (w - m - 12, h - 10) of the tile, as many lines as fit,
// the last one ending in "…" when the text goes on.
void PaintTextPreview(os::Canvas& canvas, const PopupLayout& layout, const os::Rect& tile, const os::Text& text) {
  // The size drops for longer texts; see PreviewFontSize.
  const os::FontSpec font{kPreviewFamily, PreviewFontSize(layout, text.size()), false};
  const float width = float(layout.tile_width - layout.mark - 2 * kTextLeft);
  const float height = float(layout.tile_height - 2 * kTextTop);
  // A line's height is taken from a sample with a tall letter and a descender, measured in a box
  // larger than the text area so the measurement itself is not cut short.
  const float line_height = canvas.MeasureText(u"Ag", font, {width + font.size * 4, height + font.size * 4}).height;
  if (width <= 0 || line_height <= 0) return;
  // Whole lines only: with a text area 100 high and a line height of 19, 5 lines fit and the rest
  // of the text ends in the ellipsis.
  const int max_lines = static_cast<int>(height / line_height);
  const std::vector<os::Text> lines = core::WrapLines(canvas, text, font, width, max_lines, true);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Lines stack from the text area's top-left corner at a fixed pitch of line_height.
    canvas.DrawText(lines[i], font, kPreviewText,
                    {float(tile.left + kTextLeft), float(tile.top + kTextTop) + line_height * float(i)});
  }
}

void PaintMark(os::Canvas& canvas, const PopupLayout& layout, int tile) {
  const os::Rect mark = MarkRect(layout, tile);
  const float radius = float(layout.mark) / 2;
  canvas.SaveState();
  // The clip turns the square fill into a disc of the mark's diameter.
  canvas.ClipToCircle({float(mark.left) + radius, float(mark.top) + radius}, radius);
  canvas.FillRectangle(kDeleteMark, Box(mark));
  canvas.RestoreState();
  // With a 16-pixel mark the inset is 5, so the white cross runs from 5 to 11 on both axes.
  const float inset = float(layout.mark / 4 + 1);
  const os::Stroke cross{0xFFFFFFFF, 2};
  canvas.DrawLine(cross, {mark.left + inset, mark.top + inset}, {mark.right - inset, mark.bottom - inset});
  canvas.DrawLine(cross, {mark.right - inset, mark.top + inset}, {mark.left + inset, mark.bottom - inset});
}

void PaintEntry(os::Canvas& canvas, const PopupLayout& layout, int tile, const HistoryItem& item,
                const os::PixelImage& preview) {
  const os::Rect rect = TileRect(layout, tile);
  // Picture tiles keep the dark fill around a preview smaller than the tile; without a preview
  // only the fill shows.
  if (item.kind == ItemKind::kPicture) {
    canvas.FillRectangle(kPictureTileFill, Box(rect));
    if (preview.width > 0) {
      // Integer halving centres the preview: a 200-wide tile with a 184-wide preview puts it 8
      // pixels in.
      const float left = float(rect.left + (rect.width() - preview.width) / 2);
      const float top = float(rect.top + (rect.height() - preview.height) / 2);
      canvas.DrawImageScaled(preview, {left, top, float(preview.width), float(preview.height)});
    }
  } else if (preview.width > 0) {
    canvas.DrawImageScaled(preview, Box(rect));  // rich text, drawn at the tile's size
  } else {
    // Plain text, or rich text that RichTextPreview could not draw.
    canvas.FillRectangle(kTextTileFill, Box(rect));
    PaintTextPreview(canvas, layout, rect, item.text);
  }
  // Frame and mark go on last so that neither the preview nor the fill covers them.
  Frame(canvas, rect, kTileFrame);
  PaintMark(canvas, layout, tile);
}

void PaintEmpty(os::Canvas& canvas, const PopupLayout& layout, int tile) {
  const os::Rect rect = TileRect(layout, tile);
  canvas.FillRectangle(kEmptyTileFill, Box(rect));
  Frame(canvas, rect, kEmptyTileFrame);
  canvas.DrawTextCentred(u"(空)", {kPreviewFamily, kEmptyLabelSize, false}, kEmptyTileText, Box(rect));
}

// The tile's background with the rich text in the text area; empty when the control
// refused it.
os::PixelImage RichTextPreview(const PopupLayout& layout, const HistoryItem& item) {
  // The buffer starts in the plain-text tile colour so rich and plain previews share one
  // background; the first factor is widened to size_t before the product.
  os::PixelImage preview{layout.tile_width, layout.tile_height,
                         std::vector<uint32_t>(static_cast<size_t>(layout.tile_width) * layout.tile_height,
                                               kTextTileFill)};
  // Left, top, right and bottom of the same area PaintTextPreview uses: its width is tile_width −
  // mark − 24.
  const os::Rect area{kTextLeft, kTextTop, layout.tile_width - layout.mark - kTextLeft,
                      layout.tile_height - kTextTop};
  if (!os::DrawRichText(item.rich_text, RichTextZoom(item.text.size()), area, &preview)) return {};
  return preview;
}

}  // namespace

float PreviewFontSize(const PopupLayout& layout, size_t text_length) {
  // A 240-high tile gives a base of 20, and 18 for a 150-character text; a 120-high tile stays at
  // 14.
  const int base = std::max(14, layout.tile_height / 12);
  const int less = text_length > 200 ? 4 : text_length > 80 ? 2 : 0;
  return float(base - less);
}

// 100 characters draw at full size, 101 at 0.75 and 251 at 0.6.
float RichTextZoom(size_t text_length) { return text_length > 250 ? 0.6f : text_length > 100 ? 0.75f : 1.0f; }

std::vector<os::PixelImage> MakePreviews(const PopupLayout& layout, const std::vector<Entry>& entries) {
  // One slot per entry, but only the first kTileCount are filled; the others stay empty.
  std::vector<os::PixelImage> previews(entries.size());
  for (size_t i = 0; i < entries.size() && i < kTileCount; ++i) {
    const HistoryItem& item = *entries[i];
    // Text with rich text goes to the rich-text path even when it fails; an empty result there
    // means plain text later.
    if (item.kind == ItemKind::kText && !item.rich_text.empty()) {
      previews[i] = RichTextPreview(layout, item);
      continue;
    }
    // Only the first stored format of a picture is decoded.
    if (item.kind != ItemKind::kPicture || item.formats.empty()) continue;
    if (!DibPreview(item.formats.front().bytes, layout.tile_width - 2 * kPictureMargin,
                    layout.tile_height - 2 * kPictureMargin, &previews[i])) {
      // A failed decode may have written part of the image, so the slot is reset to empty.
      previews[i] = {};
    }
  }
  return previews;
}

void PaintTiles(os::Canvas& canvas, const PopupLayout& layout, const std::vector<Entry>& entries,
                const std::vector<os::PixelImage>& previews) {
  // Stands in for a missing preview when the previews vector is shorter than entries.
  static const os::PixelImage kNoPreview;
  canvas.Clear(kPopupBackground);
  for (int tile = 0; tile < kTileCount; ++tile) {
    const size_t at = static_cast<size_t>(tile);
    // Entries beyond kTileCount are never painted; tiles beyond the entries get the empty look.
    if (at < entries.size()) {
      PaintEntry(canvas, layout, tile, *entries[at], at < previews.size() ? previews[at] : kNoPreview);
    } else {
      PaintEmpty(canvas, layout, tile);
    }
  }
}

void PaintHover(os::Canvas& canvas, const PopupLayout& layout, int hovered) {
  // Any index outside the tiles, kNoTile included, draws nothing.
  if (hovered < 0 || hovered >= kTileCount) return;
  const os::Rect rect = TileRect(layout, hovered);
  // The rectangle is inset by 2 on each side, half the stroke width.
  canvas.DrawRectangle({kHoverFrame, 4}, {float(rect.left + 2), float(rect.top + 2), float(rect.width() - 4),
                                          float(rect.height() - 4)});
}

}  // namespace px::clipboard
