/*
 * Geometry and painting for the translator popup, all computed from plain integers without
 * touching a window. The popup uses HeaderButtonsFor with the same header height for painting and
 * for hit tests, so clicks land on what was drawn. Dragged hands resizes to ClampSize, which keeps
 * the minimum size anchored at the edges not being dragged. PaintTranslatorPopup draws everything
 * in one pass and reports whether text continues below.
 */
#include "translate/translator_layout.h"

#include <algorithm>

#include "core/text_lines.h"

namespace px::translate {
namespace {

constexpr int kButtonTop = 6;
constexpr int kLeastInitialSide = 300;
constexpr int kEdgeDepth = 10;
constexpr int kKeepVisible = 80;
constexpr int kTextInset = 3;
constexpr int kTextMargin = 4;  // between the text box's edge and its text
constexpr const char16_t* kLanguageLabels[4] = {u"EN", u"\u65E5", u"\u7E41", u"\u7B80"};

os::RectF Box(const os::Rect& r) { return {float(r.left), float(r.top), float(r.width()), float(r.height())}; }

}  // namespace

// Integer arithmetic: font size 28 gives 504 / 10 = 50.
int HeaderHeight(int font_size) { return font_size * 18 / 10; }

os::Rect InitialArea(const os::Rect& monitor) {
  const int width = std::max(kLeastInitialSide, monitor.width() / 4);
  const int height = std::max(kLeastInitialSide, monitor.height() / 4);
  return {20, 20, 20 + width, 20 + height};
}

HeaderButtonsLayout HeaderButtonsFor(int client_width, int header_height) {
  HeaderButtonsLayout layout;
  // With a header of 50, each square is 38 wide. Language i starts at 6 + 44i (6, 50, 94, 138),
  // and on a 300-wide popup the close button spans 254 to 292.
  const int side = header_height - 12;
  auto square = [&](int left) { return os::Rect{left, kButtonTop, left + side, kButtonTop + side}; };
  layout.buttons[kCloseButton] = square(client_width - header_height + 4);
  for (int language = 0; language < 4; ++language) {
    layout.buttons[1 + language] = square(6 + language * (header_height - 6));
  }
  return layout;
}

int ButtonAt(const HeaderButtonsLayout& layout, os::Point client) {
  for (int button = 0; button < kHeaderButtons; ++button) {
    if (layout.buttons[button].Contains(client)) return button;
  }
  return kNoButton;
}

// Bits combine at corners: on a 300 x 200 client, the point (2, 195) gives left | bottom = 9.
int EdgeCode(int client_width, int client_height, os::Point client) {
  int edges = 0;
  if (client.x < kEdgeDepth) edges |= kEdgeLeft;
  if (client.x > client_width - kEdgeDepth) edges |= kEdgeRight;
  if (client.y < kEdgeDepth) edges |= kEdgeTop;
  if (client.y > client_height - kEdgeDepth) edges |= kEdgeBottom;
  return edges;
}

os::Rect Dragged(const os::Rect& start, int edges, int dx, int dy) {
  // No edge bits means a move: every side shifts equally, so the size is kept and needs no
  // clamping.
  if (edges == 0) return {start.left + dx, start.top + dy, start.right + dx, start.bottom + dy};
  os::Rect area = start;
  if (edges & kEdgeLeft) area.left += dx;
  if (edges & kEdgeRight) area.right += dx;
  if (edges & kEdgeTop) area.top += dy;
  if (edges & kEdgeBottom) area.bottom += dy;
  return ClampSize(area, edges);
}

os::Rect ClampSize(os::Rect area, int edges) {
  // The dragged side gives way. Dragging the left edge to a width of 250 sets left back to right -
  // 300; otherwise right is pushed to left + 300, so the opposite edge stays put.
  if (area.width() < kSmallestWidth) {
    if (edges & kEdgeLeft) {
      area.left = area.right - kSmallestWidth;
    } else {
      area.right = area.left + kSmallestWidth;
    }
  }
  if (area.height() < kSmallestHeight) {
    if (edges & kEdgeTop) {
      area.top = area.bottom - kSmallestHeight;
    } else {
      area.bottom = area.top + kSmallestHeight;
    }
  }
  return area;
}

os::Point PopupPlace(os::Point cursor, const os::Rect& monitor, int width, int height) {
  // The right and bottom limits apply first, then left and top win. For example, cursor (100, 100)
  // with a 400 x 300 popup on a 1920 x 1080 monitor gives x = max(0, min(-100, 1840)) = 0 and y =
  // max(0, min(-204, 1000)) = 0.
  const int x = std::max(monitor.left, std::min(cursor.x - width / 2, monitor.right - kKeepVisible));
  const int y = std::max(monitor.top, std::min(cursor.y - height - 4, monitor.bottom - kKeepVisible));
  return {x, y};
}

os::Text AnimationFrame(int position) {
  os::Text frame = u"_____";
  // The double modulo keeps negative positions in 0 to 4: -1 gives ((-1 % 5) + 5) % 5 = 4.
  frame[static_cast<size_t>(((position % 5) + 5) % 5)] = u'-';
  return frame;
}

os::Rect TextBox(int width, int height, int header_height) {
  return {kTextInset, header_height + kTextInset, width - kTextInset, height - kTextInset};
}

bool PaintTranslatorPopup(os::Canvas& canvas, const PopupLook& look) {
  const int header = HeaderHeight(look.font_size);
  canvas.Clear(kPopupPaper);
  canvas.FillRectangle(kHeaderBand, {0, 0, float(look.width), float(header)});
  canvas.DrawRectangle({kPopupOutline, 2}, {0, 0, float(look.width - 1), float(look.height - 1)});
  const HeaderButtonsLayout buttons = HeaderButtonsFor(look.width, header);
  const os::FontSpec label{look.font_face.c_str(), float(look.font_size) * 0.7f, false};
  const os::Stroke outline{kButtonOutline, 1};
  for (int language = 0; language < 4; ++language) {
    const os::RectF square = Box(buttons.buttons[1 + language]);
    if (language == look.language) canvas.FillRectangle(kChosenLanguage, square);
    canvas.DrawRectangle(outline, square);
    canvas.DrawTextCentred(kLanguageLabels[language], label, 0xFFFFFFFF, square);
  }
  // The close mark is drawn, not written: fonts without box-drawing glyphs (Wine's
  // among them) would show an empty box.
  const os::RectF close = Box(buttons.buttons[kCloseButton]);
  canvas.DrawRectangle(outline, close);
  const float inset = close.width / 4;
  const os::Stroke cross{0xFFFFFFFF, 2};
  canvas.DrawLine(cross, {close.x + inset, close.y + inset}, {close.x + close.width - inset, close.y + close.height - inset});
  canvas.DrawLine(cross, {close.x + close.width - inset, close.y + inset}, {close.x + inset, close.y + close.height - inset});

  if (look.text == nullptr || look.text->empty()) return false;
  const os::Rect box = TextBox(look.width, look.height, header);
  const os::FontSpec font{look.font_face.c_str(), float(look.font_size), false};
  const float width = float(box.width() - 2 * kTextMargin);
  // One line's height, measured on a sample with an ascender and a descender, in a box wide enough
  // that it never wraps.
  const float line_height = canvas.MeasureText(u"Ag", font, {width + font.size * 4, font.size * 4}).height;
  if (width <= 0 || line_height <= 0) return false;
  // At least one line is shown even when the box is shorter than a line. A 200-high box with
  // margins of 4 and a 34-pixel line gives 192 / 34 = 5 lines.
  const int shown = std::max(1, static_cast<int>(float(box.height() - 2 * kTextMargin) / line_height));
  const int first = std::max(0, look.first_line);
  // Asks for one line beyond the visible ones; that extra line is what the return value checks
  // for.
  const std::vector<os::Text> lines = core::WrapLines(canvas, *look.text, font, width, first + shown + 1, false);
  for (int i = first; i < std::min<int>(first + shown, static_cast<int>(lines.size())); ++i) {
    canvas.DrawText(lines[static_cast<size_t>(i)], font, 0xFF000000,
                    {float(box.left + kTextMargin), float(box.top + kTextMargin) + line_height * float(i - first)});
  }
  // True only when a line beyond the visible window was wrapped, which tells the wheel handler to
  // allow scrolling down.
  return static_cast<int>(lines.size()) > first + shown;
}

}  // namespace px::translate
