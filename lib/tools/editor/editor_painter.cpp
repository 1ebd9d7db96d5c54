/*
 * Paints the editor's surface and the annotations. PaintEditor draws the annotations, then the
 * selection frame or the text frame and caret. While a region is being dragged or edited, it also
 * dims everything outside the region and frames it with eight handles. PaintAnnotations is shared
 * with the output and uses three passes, so mosaic lies under highlighter and both lie under the
 * other kinds. Annotations and dim bands that do not meet the clip rectangle are skipped.
 */
#include "tools/editor/editor_painter.h"

#include <algorithm>
#include <cmath>

#include "tools/editor/discs.h"

namespace px::ScreenCapturer {
namespace {

constexpr uint32_t kTextFrameColour = 0xF0FFFFFF;
constexpr uint32_t kSelectionFrameColour = 0xDC0078FF;
constexpr float kSelectionFrameWidth = 1.5f;
constexpr int kSelectionFrameMargin = 4;
constexpr uint32_t kCornerOutline = 0xFF646464;
constexpr float kCornerDiameter = 8;
constexpr float kCaretWidth = 2;
constexpr float kRegionBorderWidth = 2;
constexpr int kHandleSide = 7;
constexpr int kHandleInside = 5;
constexpr float kDash = 4;  // dashes and gaps of dashed frames, in pixels

// Uses strict comparisons, so rectangles that only touch along an edge do not meet.
bool Meets(const IntRect& a, const IntRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

os::RectF FloatRect(const IntRect& rect) {
  return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right - rect.left),
          static_cast<float>(rect.bottom - rect.top)};
}

// Steps along the longer axis, which is exact for the horizontal and vertical edges DashedFrame
// draws. Example: a 20-pixel edge gets dashes 0–4, 8–12 and 16–20.
void DashedLine(Canvas& canvas, const os::Stroke& stroke, PointF from, PointF to) {
  const float length = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  if (length <= 0) return;
  const float ux = (to.x - from.x) / length, uy = (to.y - from.y) / length;
  for (float at = 0; at < length; at += 2 * kDash) {
    const float end = std::min(length, at + kDash);
    canvas.DrawLine(stroke, {from.x + ux * at, from.y + uy * at}, {from.x + ux * end, from.y + uy * end});
  }
}

void DashedFrame(Canvas& canvas, uint32_t colour, float width, const os::RectF& box) {
  const os::Stroke stroke{colour, width};
  const PointF corners[] = {{box.x, box.y},
                            {box.x + box.width, box.y},
                            {box.x + box.width, box.y + box.height},
                            {box.x, box.y + box.height}};
  // i + 1 wraps to corner 0, which closes the frame.
  for (int i = 0; i < 4; ++i) DashedLine(canvas, stroke, corners[i], corners[(i + 1) % 4]);
}

// A white disc with a grey outline.
void CornerDisc(Canvas& canvas, PointF centre) {
  const float r = kCornerDiameter / 2;
  FillDisc(canvas, 0xFFFFFFFF, centre, r);
  canvas.DrawEllipse({kCornerOutline, 1}, {centre.x - r, centre.y - r, 2 * r, 2 * r});
}

void PaintTextSelection(Canvas& canvas, const TextAnnotation& text, bool caret_visible) {
  const os::RectF box{text.x, text.y, text.width, text.height};
  DashedFrame(canvas, kTextFrameColour, 1, box);
  for (PointF corner : {PointF{box.x, box.y}, PointF{box.x + box.width, box.y}, PointF{box.x, box.y + box.height},
                        PointF{box.x + box.width, box.y + box.height}}) {
    CornerDisc(canvas, corner);
  }
  // The caret shows only while editing with no selected range, and only on the visible half of the
  // blink; its height is the font size.
  if (text.editing && text.caret == text.anchor && caret_visible) {
    canvas.DrawLine({text.colour, kCaretWidth}, {text.caret_x, text.caret_y},
                    {text.caret_x, text.caret_y + text.font_size});
  }
}

void PaintSelection(Canvas& canvas, const EditorModel& model) {
  const AnnotationObject* selected = model.selected();
  if (selected == nullptr) return;
  if (selected->type == kTextType) {
    return PaintTextSelection(canvas, static_cast<const TextAnnotation&>(*selected), model.caret_visible());
  }
  // Frames for other kinds show only with the select tool, while a text's frame shows with any
  // tool.
  if (model.tool() != kSelectTool) return;
  DashedFrame(canvas, kSelectionFrameColour, kSelectionFrameWidth,
              FloatRect(Grown(selected->GetBounds(), kSelectionFrameMargin)));
}

void PaintDimming(Canvas& canvas, const EditorModel& model, const IntRect& clip) {
  const IntRect region = model.region();
  // With no region the whole clip dims. Otherwise four bands surround the region: above and below
  // at full width, left and right between them, so no pixel is dimmed twice.
  if (IsEmpty(region)) return canvas.FillRectangle(kDimColour, FloatRect(clip));
  const int w = model.width(), h = model.height();
  const IntRect bands[] = {
      {0, 0, w, region.top},                              // above
      {0, region.bottom, w, h},                           // below
      {0, region.top, region.left, region.bottom},        // left
      {region.right, region.top, w, region.bottom},       // right
  };
  for (const IntRect& band : bands) {
    if (!IsEmpty(band) && Meets(band, clip)) canvas.FillRectangle(kDimColour, FloatRect(band));
  }
}

void PaintRegionFrame(Canvas& canvas, const EditorModel& model) {
  const IntRect region = model.region();
  canvas.DrawRectangle({kRegionColour, kRegionBorderWidth}, FloatRect(region));
  if (model.phase() != 1) return;
  const int mid_x = (region.left + region.right) / 2, mid_y = (region.top + region.bottom) / 2;
  const os::Point handles[] = {{region.left, region.top},    {mid_x, region.top},       {region.right, region.top},
                               {region.right, mid_y},        {region.right, region.bottom}, {mid_x, region.bottom},
                               {region.left, region.bottom}, {region.left, mid_y}};
  for (os::Point at : handles) {
    // Squares are centred by integer halving, 7 / 2 = 3. A handle at x 100 covers 97 to 104, and
    // its white 5-pixel inside covers 98 to 103.
    canvas.FillRectangle(kRegionColour, FloatRect({at.x - kHandleSide / 2, at.y - kHandleSide / 2,
                                                   at.x - kHandleSide / 2 + kHandleSide,
                                                   at.y - kHandleSide / 2 + kHandleSide}));
    canvas.FillRectangle(0xFFFFFFFF, FloatRect({at.x - kHandleInside / 2, at.y - kHandleInside / 2,
                                                at.x - kHandleInside / 2 + kHandleInside,
                                                at.y - kHandleInside / 2 + kHandleInside}));
  }
}

}  // namespace

void PaintAnnotations(Canvas& canvas, const AnnotationList& annotations, const PixelImage* mosaic,
                      const IntRect& clip) {
  // Each pass walks the whole list, keeping list order within a kind.
  auto pass = [&](auto wanted) {
    for (const auto& annotation : annotations) {
      if (wanted(annotation->type) && Meets(annotation->GetBounds(), clip)) annotation->Draw(canvas, mosaic);
    }
  };
  pass([](int type) { return type == kMosaicType; });
  pass([](int type) { return type == kHighlighterType; });
  pass([](int type) { return type != kMosaicType && type != kHighlighterType; });
}

void PaintEditor(Canvas& canvas, const EditorModel& model, const PixelImage* mosaic, const IntRect& clip) {
  PaintAnnotations(canvas, model.annotations(), mosaic, clip);
  PaintSelection(canvas, model);
  // Dimming goes over the annotations but only outside the region; in phase 0 it shows only while
  // the button is held.
  const bool dimmed = model.phase() == 1 || model.button_down();
  if (!dimmed) return;
  PaintDimming(canvas, model, clip);
  if (!IsEmpty(model.region())) PaintRegionFrame(canvas, model);
}

}  // namespace px::ScreenCapturer
