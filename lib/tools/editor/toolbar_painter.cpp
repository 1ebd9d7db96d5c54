/*
 * Paints the toolbar into toolbar coordinates: a light background with a border, three grip dots,
 * then each of the 21 buttons in index order. It takes the button rectangles from ButtonRect and
 * draws each button's highlight before its icon. Icon sends each index range to its own drawing:
 * turn arrows for undo and redo, the tool glyphs, size discs, colour swatches, and the close cross
 * and confirm tick. ToolbarState supplies the current tool, size and colour, the undo and redo
 * flags and the hovered button.
 */
#include "tools/editor/toolbar_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/annotations/annotation_styles.h"
#include "tools/editor/discs.h"
#include "tools/editor/editor_model.h"

namespace px::ScreenCapturer {
namespace {

using os::LineCap;
using os::RectF;
using os::Stroke;

constexpr uint32_t kBackground = 0xF5FCFCFC;
constexpr uint32_t kBorder = 0xB4C8C8C8;
constexpr uint32_t kGripDots = 0xFF969696;
constexpr uint32_t kCurrentFill = 0xE6D7EBFF;
constexpr uint32_t kCurrentFrame = 0xFF0078D7;
constexpr uint32_t kHoverFill = 0xC8E6E6E6;
constexpr uint32_t kIcon = 0xFF323232;
constexpr uint32_t kIconDisabled = 0xFFBEBEBE;
constexpr float kPi = 3.14159265f;

// A button's box and the numbers its icon is drawn with.
struct IconBox {
  // Rectangle of one button as floats; icons place their points as fractions of it, so they scale
  // with the button side a.
  float left, top, width, height;
  float cx() const { return left + width / 2; }
  float cy() const { return top + height / 2; }
  // Stroke width that grows with the button: 4 pixels at a height of 64.
  float line() const { return height / 16; }
  PointF at(float fx, float fy) const { return {left + fx * width, top + fy * height}; }
};

Stroke Round(uint32_t colour, float width) { return {colour, width, LineCap::kRound, LineCap::kRound, true}; }

// Undo turns left, redo right: half a circle over the top, the head at its end.
void TurnArrow(Canvas& canvas, const IconBox& b, bool left, bool active) {
  const uint32_t colour = active ? kIcon : kIconDisabled;
  // The radius follows the width and the centre sits 6 % of the height lower, so the arc and its
  // head stay inside the box.
  const float r = b.width * 0.22f, cx = b.cx(), cy = b.cy() + b.height * 0.06f;
  const float side = left ? -1.f : 1.f;
  std::vector<PointF> arc;
  for (int i = 0; i <= 16; ++i) {
    // With side -1 (undo), angle 0 gives cx + r, the right end, and angle pi gives cx - r, the
    // left end; the minus on the sine lifts the arc above cy because y grows downward.
    const float angle = kPi * i / 16;  // from the far side over the top to the near side
    arc.push_back({cx - side * r * std::cos(angle), cy - r * std::sin(angle)});
  }
  // The stroke is never thinner than 2.2 pixels; at height 32 it is 0.075 * 32 = 2.4.
  canvas.DrawLines(Round(colour, std::max(2.2f, 0.075f * b.height)), arc.data(), arc.size());
  const float head = b.width * 0.13f;
  const PointF end = arc.back();
  // The tip lies 1.6 heads below the arc's last point, with the base straddling it, so the head
  // points down at the end of the turn.
  const PointF triangle[] = {{end.x, end.y + 1.6f * head}, {end.x - head, end.y}, {end.x + head, end.y}};
  canvas.FillPolygon(colour, triangle, 3);
}

void Pointer(Canvas& canvas, const IconBox& b) {
  const PointF shape[] = {b.at(0.34f, 0.22f), b.at(0.34f, 0.76f), b.at(0.46f, 0.64f), b.at(0.55f, 0.82f),
                          b.at(0.62f, 0.78f), b.at(0.53f, 0.60f), b.at(0.70f, 0.60f)};
  // The pointer keeps its own dark colour; the select tool is never drawn as disabled.
  canvas.FillPolygon(0xFF282828, shape, 7);
}

// The middle half of the box: a quarter of its width and height is left on each side.
RectF Inset(const IconBox& b) { return {b.left + b.width / 4, b.top + b.height / 4, b.width / 2, b.height / 2}; }

void ArrowIcon(Canvas& canvas, const IconBox& b) {
  const PointF from = b.at(0.28f, 0.72f), tip = b.at(0.72f, 0.28f);
  // The shaft stops at (0.62, 0.38), inside the filled head, so its round cap is hidden under the
  // head.
  canvas.DrawLine(Round(kIcon, b.line()), from, b.at(0.62f, 0.38f));
  const PointF head[] = {tip, b.at(0.50f, 0.34f), b.at(0.66f, 0.50f)};
  canvas.FillPolygon(kIcon, head, 3);
}

void TextIcon(Canvas& canvas, const IconBox& b) {
  const RectF box = Inset(b);
  const Stroke dashed{0xFF6E6E6E, 2};
  // Dashes along the four sides.
  const float dash = box.width / 7;
  // With dash = width / 7, at takes 0, 2, 4 and 6 dashes, giving four dashes per side; min keeps
  // the last one from passing the corner through float error.
  for (float at = 0; at < box.width; at += 2 * dash) {
    const float end = std::min(box.width, at + dash);
    canvas.DrawLine(dashed, {box.x + at, box.y}, {box.x + end, box.y});
    canvas.DrawLine(dashed, {box.x + at, box.y + box.height}, {box.x + end, box.y + box.height});
    // The vertical sides also step by box.width, which fits because tool buttons take both rows
    // and are a by a squares.
    canvas.DrawLine(dashed, {box.x, box.y + at}, {box.x, box.y + end});
    canvas.DrawLine(dashed, {box.x + box.width, box.y + at}, {box.x + box.width, box.y + end});
  }
  // The true flag gives a bold T, the opposite of the regular font that false gives for notices.
  canvas.DrawTextCentred(u"T", {u"Arial", 0.44f * b.height, true}, 0xFF1E1E1E,
                         {b.left, b.top, b.width, b.height});
}

// The marker, drawn along its own axis and turned by -45 degrees about the centre.
void HighlighterIcon(Canvas& canvas, const IconBox& b) {
  // turned() rotates marker-axis coordinates by -45 degrees and scales them by the width; with y
  // pointing down, the marker's +x end, the tip, points up and to the right.
  const float c = std::cos(-kPi / 4), s = std::sin(-kPi / 4), u = b.width;
  auto turned = [&](float x, float y) {  // x along the marker, y across, both from the centre
    return PointF{b.cx() + (x * c - y * s) * u, b.cy() + (x * s + y * c) * u};
  };
  auto quad = [&](float x0, float x1, float half) {
    return std::vector<PointF>{turned(x0, -half), turned(x1, -half), turned(x1, half), turned(x0, half)};
  };
  const std::vector<PointF> body = quad(-0.30f, 0.10f, 0.10f);
  canvas.FillPolygon(0xFFF5BE14, body.data(), body.size());
  std::vector<PointF> outline = body;
  // The first corner is repeated so the polyline comes back to its start and the outline is
  // closed.
  outline.push_back(body.front());
  canvas.DrawLines({0xFF006EBE, 1.6f}, outline.data(), outline.size());
  const std::vector<PointF> band = quad(0.10f, 0.18f, 0.10f);
  canvas.FillPolygon(0xFF008C96, band.data(), band.size());
  const std::vector<PointF> tip = {turned(0.18f, -0.07f), turned(0.30f, -0.04f), turned(0.30f, 0.04f),
                                   turned(0.18f, 0.07f)};
  canvas.FillPolygon(0xFF00C83C, tip.data(), tip.size());
}

void MosaicIcon(Canvas& canvas, const IconBox& b) {
  const RectF box = Inset(b);
  // Rows also use width / 4, which again relies on the tool button being square; (row + column) %
  // 2 alternates the light and dark cells.
  const float cell = box.width / 4;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      const uint32_t colour = (row + column) % 2 == 0 ? 0xFFDCDCDC : 0xFF282828;
      canvas.FillRectangle(colour, {box.x + column * cell, box.y + row * cell, cell, cell});
    }
  }
}

void ToolIcon(Canvas& canvas, const IconBox& b, int tool) {
  switch (tool) {
    // Tools with no case here get an empty button.
    case kSelectTool: return Pointer(canvas, b);
    case kRectTool: return canvas.DrawRectangle({kIcon, b.line()}, Inset(b));
    case kEllipseTool: return canvas.DrawEllipse({kIcon, b.line()}, Inset(b));
    case kPenTool: return canvas.DrawLine(Round(kIcon, b.line() * 1.5f), b.at(0.28f, 0.72f), b.at(0.72f, 0.28f));
    case kArrowTool: return ArrowIcon(canvas, b);
    case kTextTool: return TextIcon(canvas, b);
    case kHighlighterTool: return HighlighterIcon(canvas, b);
    case kMosaicTool: return MosaicIcon(canvas, b);
  }
}

void Icon(Canvas& canvas, const IconBox& b, int index, const ToolbarState& state) {
  if (index == kButtonUndo || index == kButtonRedo) {
    return TurnArrow(canvas, b, index == kButtonUndo, index == kButtonUndo ? state.can_undo : state.can_redo);
  }
  // Indices 2 to 9 become tools 0 to 7.
  if (index < kFirstSizeButton) return ToolIcon(canvas, b, index - kFirstToolButton);
  if (index < kFirstColourButton) {
    // Larger levels divide by less: at height 64 the three radii are trunc(64 / 12) = 5, 8 and 12.
    const float divisors[kSizeLevels] = {12, 8, 5};
    const float radius = std::trunc(b.height / divisors[index - kFirstSizeButton]);
    return FillDisc(canvas, 0xFF3C3C3C, {b.cx(), b.cy()}, radius);
  }
  if (index < kButtonClose) {
    // Colour buttons are half-height, so min picks the height: at a = 64 the radius is 0.36 * 32 =
    // 11.52, with a grey ring drawn over the disc's edge.
    const float radius = 0.36f * std::min(b.width, b.height);
    FillDisc(canvas, kPalette[index - kFirstColourButton], {b.cx(), b.cy()}, radius);
    return canvas.DrawEllipse({0xFFA0A0A0, 1}, {b.cx() - radius, b.cy() - radius, 2 * radius, 2 * radius});
  }
  if (index == kButtonClose) {
    const Stroke cross = Round(0xFFEB2828, b.line() * 1.5f);
    canvas.DrawLine(cross, b.at(0.32f, 0.32f), b.at(0.68f, 0.68f));
    return canvas.DrawLine(cross, b.at(0.68f, 0.32f), b.at(0.32f, 0.68f));
  }
  // Only confirm reaches this point, as every other index has returned above.
  const PointF tick[] = {b.at(0.28f, 0.52f), b.at(0.44f, 0.68f), b.at(0.74f, 0.34f)};
  canvas.DrawLines(Round(0xFF23B93C, b.line() * 1.5f), tick, 3);
}

}  // namespace

// Up to three buttons are current at once, one in each of the tool, size and colour groups; the
// default state marks buttons 3, 11 and 13.
bool ButtonCurrent(int index, const ToolbarState& state) {
  return index == kFirstToolButton + state.tool || index == kFirstSizeButton + state.size_level ||
         index == kFirstColourButton + state.colour_index;
}

void PaintToolbar(Canvas& canvas, const ToolbarMetrics& metrics, const ToolbarState& state) {
  const float width = static_cast<float>(metrics.width), height = static_cast<float>(metrics.height);
  canvas.FillRectangle(kBackground, {0, 0, width, height});
  // The half-pixel offset puts the 1-pixel border on whole pixels along the canvas edge.
  canvas.DrawRectangle({kBorder, 1}, {0.5f, 0.5f, width - 1, height - 1});
  for (int k = 0; k < 3; ++k) {
    // The dots sit at 40 % of the grip's width and at 30, 48 and 66 % of the height.
    FillDisc(canvas, kGripDots, {metrics.grip * 0.4f, height * (0.3f + 0.18f * k)}, 1.5f);
  }
  for (int index = 0; index < kButtonCount; ++index) {
    const IntRect r = ButtonRect(metrics, index);
    const IconBox box{static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - r.left),
                      static_cast<float>(r.bottom - r.top)};
    const RectF rect{box.left, box.top, box.width, box.height};
    if (ButtonCurrent(index, state)) {
      canvas.FillRectangle(kCurrentFill, rect);
      canvas.DrawRectangle({kCurrentFrame, 3}, rect);
    } else if (index == state.hovered && ButtonActive(index, state.can_undo, state.can_redo)) {
      canvas.FillRectangle(kHoverFill, {rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2});
    }
    // The icon is drawn last, so it stays visible over the fill and frame.
    Icon(canvas, box, index, state);
  }
}

}  // namespace px::ScreenCapturer
