/*
 * Sizes the popup's tile grid from the monitor's width and turns hook messages into verdicts. Tile
 * and mark rectangles are in popup coordinates, while hook messages carry screen points.
 * MouseVerdict compares those points with the on-screen area directly and shifts them by the
 * area's corner before asking TileAt. The hook side keeps the hovered tile and passes it back in,
 * so a hover is reported only when the tile changes.
 */
#include "clipboard/popup_layout.h"

#include <algorithm>

namespace px::clipboard {
namespace {

constexpr int kMarkInset = 6;
constexpr int kDeleteSlack = 4;
constexpr uint32_t kVkEscape = 27;

}  // namespace

PopupLayout PopupLayoutFor(const os::Rect& monitor) {
  PopupLayout layout;
  const int width = monitor.width();
  // On a 1920-wide monitor: tiles 384x256, gap 15, mark 32, and a 1212x828 popup. The height comes
  // from tile width, not from the monitor's height.
  layout.tile_width = width / 5;
  layout.tile_height = 2 * layout.tile_width / 3;
  layout.gap = std::max(10, width / 125);
  layout.mark = std::max(20, width / 60);
  const int popup_width = 3 * layout.tile_width + 4 * layout.gap;
  const int popup_height = 3 * layout.tile_height + 4 * layout.gap;
  const int left = monitor.left + (width - popup_width) / 2;
  const int top = monitor.top + (monitor.height() - popup_height) / 2;
  layout.area = {left, top, left + popup_width, top + popup_height};
  return layout;
}

os::Rect TileRect(const PopupLayout& layout, int tile) {
  // Tile 4 is column 1, row 1: left = 2 gaps + one tile width, and top = 2 gaps + one tile height.
  const int left = layout.gap + (tile % 3) * (layout.gap + layout.tile_width);
  const int top = layout.gap + (tile / 3) * (layout.gap + layout.tile_height);
  return {left, top, left + layout.tile_width, top + layout.tile_height};
}

os::Rect MarkRect(const PopupLayout& layout, int tile) {
  const os::Rect rect = TileRect(layout, tile);
  // The mark's right edge sits kMarkInset pixels in from the tile's right edge.
  const int left = rect.right - layout.mark - kMarkInset;
  const int top = rect.top + kMarkInset;
  return {left, top, left + layout.mark, top + layout.mark};
}

int TileAt(const PopupLayout& layout, os::Point point) {
  // Gaps belong to no tile, so a point between tiles returns kNoTile.
  for (int tile = 0; tile < kTileCount; ++tile) {
    if (TileRect(layout, tile).Contains(point)) return tile;
  }
  return kNoTile;
}

bool InDeleteArea(const PopupLayout& layout, int tile, os::Point point) {
  const os::Rect mark = MarkRect(layout, tile);
  // The inset of 6 is larger than the slack of 4, so the grown area still ends 2 pixels inside the
  // tile's right edge.
  const os::Rect area{mark.left - kDeleteSlack, mark.top - kDeleteSlack, mark.right + kDeleteSlack,
                      mark.bottom + kDeleteSlack};
  return area.Contains(point);
}

HookVerdict MouseVerdict(const PopupLayout& layout, int hovered, const os::MouseHookMessage& message) {
  HookVerdict verdict;
  const bool over = layout.area.Contains(message.point);
  switch (message.message) {
    case os::kMsgMouseMove: {
      // Outside the popup the result is kNoTile, so moving off the popup clears the hover once.
      const int now = over ? TileAt(layout, {message.point.x - layout.area.left, message.point.y - layout.area.top})
                           : kNoTile;
      if (now != hovered) {
        verdict.action = PopupAction::kHover;
        verdict.hovered = now;
      }
      return verdict;
    }
    case os::kMsgLeftDown:
      // Presses are swallowed everywhere, so the program underneath gets no click while the popup
      // shows.
      verdict.swallow = true;
      verdict.action = over ? PopupAction::kClick : PopupAction::kHide;
      return verdict;
    case os::kMsgRightDown:
      // A right press over the popup is swallowed and does nothing.
      verdict.swallow = true;
      if (!over) verdict.action = PopupAction::kHide;
      return verdict;
    case os::kMsgLeftUp:
    case os::kMsgRightUp:
      // Releases are swallowed only over the popup; outside they pass, even though the matching
      // press there was swallowed.
      verdict.swallow = over;
      return verdict;
    default:
      return verdict;
  }
}

HookVerdict KeyVerdict(const os::KeyHookMessage& message) {
  HookVerdict verdict;
  // Escape's release is swallowed as well, but only a press, plain or system, hides the popup.
  if (message.vk != kVkEscape) return verdict;
  verdict.swallow = true;
  if (message.message == os::kMsgKeyDown || message.message == os::kMsgSysKeyDown) verdict.action = PopupAction::kHide;
  return verdict;
}

}  // namespace px::clipboard
