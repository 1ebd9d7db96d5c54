/*
 * Sizes and draws the editor's own cursor pictures. CrosshairReach or RingRadius gives the reach,
 * and CursorSide turns it into an even square side. DrawCursor then paints into a canvas of that
 * side, with everything centred on side / 2, so the hotspot is the picture's middle.
 */
#include "tools/editor/editor_cursors.h"

#include <algorithm>
#include <cmath>

#include "tools/annotations/annotation_styles.h"

namespace px::ScreenCapturer {
namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

void Ring(Canvas& canvas, float centre, float radius, uint32_t colour, float width) {
  canvas.DrawEllipse({colour, width}, {centre - radius, centre - radius, 2 * radius, 2 * radius});
}

}  // namespace

// Never under 10 pixels. With a 38-pixel toolbar, 38 × 0.25 = 9.5, so the floor of 10 applies.
float CrosshairReach(int toolbar_height) { return std::max(10.f, toolbar_height * 0.25f); }

float RingRadius(EditorCursor cursor, int size_level) {
  const float width = kStrokeWidths[size_level];
  // The pen ring's radius is half the stroke width, while the highlighter and mosaic rings use the
  // full width as radius.
  return cursor == EditorCursor::kPenRing ? width / 2 : width;
}

int CursorSide(float reach) {
  const int side = static_cast<int>(std::ceil(2 * reach + 16));
  // Worked example: reach 10.3 gives ceil(36.6) = 37, and the odd side is bumped to 38.
  return side + side % 2;
}

void DrawCursor(Canvas& canvas, EditorCursor cursor, float reach, int side) {
  const float centre = side / 2.f;
  switch (cursor) {
    case EditorCursor::kCrosshair:
      // The wide black strokes go down first and the narrower white ones over them, leaving a
      // white cross edged in black.
      for (auto [colour, width] : {std::pair{kBlack, 5.f}, std::pair{kWhite, 3.f}}) {
        const os::Stroke stroke{colour, width, os::LineCap::kRound, os::LineCap::kRound};
        canvas.DrawLine(stroke, {centre - reach, centre}, {centre + reach, centre});
        canvas.DrawLine(stroke, {centre, centre - reach}, {centre, centre + reach});
      }
      return;
    case EditorCursor::kPenRing:
      // The black ring lies one pixel outside the white one, so it outlines it.
      Ring(canvas, centre, reach + 1, kBlack, 3);
      Ring(canvas, centre, reach, kWhite, 1.5f);
      return;
    case EditorCursor::kHighlighterRing:
      Ring(canvas, centre, reach + 1, kBlack, 4);
      Ring(canvas, centre, reach, kWhite, 2);
      return;
    default:
      return;  // the system's own shapes
  }
}

}  // namespace px::ScreenCapturer
