// The history popup's geometry: nine tiles in three rows, sized from the monitor the
// popup shows on, and what the mouse and the keyboard mean while it shows.
#pragma once

#include <cstdint>

#include "os/platform.h"
#include "os/window.h"

namespace px::clipboard {

constexpr int kTileCount = 9;
constexpr int kNoTile = -1;

struct PopupLayout {
  int tile_width = 0;   // W / 5
  int tile_height = 0;  // 2 w / 3
  int gap = 0;          // W / 125, at least 10
  int mark = 0;         // the delete mark's diameter: W / 60, at least 20
  os::Rect area;        // on the screen, centred on the monitor
};

PopupLayout PopupLayoutFor(const os::Rect& monitor);

// In popup coordinates: tile i is in column i mod 3, row i div 3.
os::Rect TileRect(const PopupLayout& layout, int tile);
// The delete mark's square in the tile's top-right corner, 6 pixels in.
os::Rect MarkRect(const PopupLayout& layout, int tile);
// The tile under a point in popup coordinates, kNoTile between tiles and outside.
int TileAt(const PopupLayout& layout, os::Point point);
// The mark's square grown by 4 pixels on every side.
bool InDeleteArea(const PopupLayout& layout, int tile, os::Point point);

// What a hook message means while the popup shows.
enum class PopupAction : uint8_t { kNone, kHover, kClick, kHide };

struct HookVerdict {
  bool swallow = false;
  PopupAction action = PopupAction::kNone;
  int hovered = kNoTile;  // kHover: the tile now under the pointer
};

// Over the popup a move hovers the tile under it (kHover only when that changed) and
// passes; a left press is a click; left release and the right button are swallowed.
// Outside, a hover is cleared and a left or right press hides the popup, swallowed.
HookVerdict MouseVerdict(const PopupLayout& layout, int hovered, const os::MouseHookMessage& message);

// Escape never reaches the program underneath; its press hides the popup. Other keys
// pass.
HookVerdict KeyVerdict(const os::KeyHookMessage& message);

}  // namespace px::clipboard
