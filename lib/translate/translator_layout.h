// The translator popup's model: its size, the header with four language buttons and a
// close button, the resize zones and the smallest size, where it shows, the wait
// animation's frames, and its painting.
#pragma once

#include <cstdint>
#include <vector>

#include "os/canvas.h"
#include "os/window.h"

namespace px::translate {

constexpr int kCloseButton = 0;
constexpr int kNoButton = -1;
constexpr int kHeaderButtons = 5;  // close, then the languages 0 to 3
constexpr int kSmallestWidth = 300;
constexpr int kSmallestHeight = 200;

// Edge bits of the resize zones, 10 pixels deep along each side.
constexpr int kEdgeLeft = 1;
constexpr int kEdgeRight = 2;
constexpr int kEdgeTop = 4;
constexpr int kEdgeBottom = 8;

// Colours (ARGB).
constexpr uint32_t kPopupPaper = 0xFFFFFFE9;
constexpr uint32_t kHeaderBand = 0xFF216158;
constexpr uint32_t kPopupOutline = 0xFF161616;
constexpr uint32_t kChosenLanguage = 0xFF6F6342;
constexpr uint32_t kButtonOutline = 0xFFC8C8C8;

// The header's height: the font size times 1.8, the fraction dropped.
int HeaderHeight(int font_size);
// The size when the popup is made: a quarter of the monitor, at least 300 x 300.
os::Rect InitialArea(const os::Rect& monitor);

struct HeaderButtonsLayout {
  os::Rect buttons[kHeaderButtons];  // in client coordinates
};

// Squares of side B - 12 at y = 6: the close button at width - B + 4, language i at
// 6 + i (B - 6).
HeaderButtonsLayout HeaderButtonsFor(int client_width, int header_height);
// The first button that holds the point, kNoButton for none.
int ButtonAt(const HeaderButtonsLayout& layout, os::Point client);
// The resize zones under the point: kEdge bits added, 0 inside.
int EdgeCode(int client_width, int client_height, os::Point client);

// A drag of `edges` (0 moves the popup) by (dx, dy) from `start`; a resize keeps the
// edges opposite the dragged ones and never makes the popup smaller than 300 x 200.
os::Rect Dragged(const os::Rect& start, int edges, int dx, int dy);
// A resized area narrower than 300 or lower than 200 grows again from its fixed edges.
os::Rect ClampSize(os::Rect area, int edges);

// Where a hidden popup shows: centred above the cursor, its top-left kept inside the
// cursor's monitor and at least 80 pixels from its right and bottom edges.
os::Point PopupPlace(os::Point cursor, const os::Rect& monitor, int width, int height);

// "_____" with "-" at `position` (0 to 4).
os::Text AnimationFrame(int position);

// The text box: from (3, B + 3) to 3 pixels inside the right and bottom edges.
os::Rect TextBox(int width, int height, int header_height);

struct PopupLook {
  int width = 0;
  int height = 0;
  int font_size = 28;
  os::Text font_face;
  int language = 0;        // the chosen one
  const os::Text* text = nullptr;
  int first_line = 0;      // the text's first line shown
};

// The popup: paper, header band, outline, buttons with the chosen language filled, the
// close mark (a white cross), and the text's lines from `first_line` in the text box. True when more of
// the text lies below the lines shown, so that scrolling knows where to stop.
bool PaintTranslatorPopup(os::Canvas& canvas, const PopupLook& look);

}  // namespace px::translate
