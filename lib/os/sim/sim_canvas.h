// A canvas that records every call instead of drawing, and measures text as if each
// character were half the font size wide and each line 1.2 times the size high.
#pragma once

#include <vector>

#include "os/canvas.h"

namespace px::sim {

using os::PointF;
using os::RectF;

enum class CanvasOp {
  kRectangle,
  kEllipse,
  kLine,
  kLines,
  kFillPolygon,
  kFillRectangle,
  kText,
  kSave,
  kRestore,
  kClipStroke,
  kClipCircle,
  kImage,
  kClear,
  kFillPath,
  kDrawPath,
  kTextCentred,
  kPicture,
  kScaledImage,
  kGradientPolygon,
};

struct CanvasCall {
  explicit CanvasCall(CanvasOp op) : op(op) {}

  CanvasOp op;
  os::Stroke stroke;            // outlines, lines
  uint32_t colour = 0;          // fills and text
  std::vector<PointF> points;   // lines, polygons, clip strokes; the circle's centre
  RectF box;                    // rectangles, ellipses, centred text, pictures, scaled images
  float size = 0;               // font size, clip stroke width, circle radius
  bool bold = true;             // text
  os::Text text;
  std::vector<os::PathSegment> segments;  // paths
  const os::PixelImage* image = nullptr;  // images, scaled images
  const PX_PICTURE* picture = nullptr;
  uint32_t centre_colour = 0;   // gradient polygons: `colour` at the corners, `points` the corners and the centre last
};

class RecordingCanvas : public os::Canvas {
 public:
  static constexpr float kCharacterWidth = 0.5f;  // times the font size
  static constexpr float kLineHeight = 1.2f;      // times the font size

  float TextWidth(const os::Text& text, const os::FontSpec& font) override;
  os::SizeF MeasureText(const os::Text& text, const os::FontSpec& font, os::SizeF layout) override;
  void DrawRectangle(const os::Stroke& stroke, const RectF& box) override;
  void DrawEllipse(const os::Stroke& stroke, const RectF& box) override;
  void DrawLine(const os::Stroke& stroke, PointF from, PointF to) override;
  void DrawLines(const os::Stroke& stroke, const PointF* points, size_t count) override;
  void FillPolygon(uint32_t colour, const PointF* points, size_t count) override;
  void FillRectangle(uint32_t colour, const RectF& box) override;
  void DrawText(const os::Text& text, const os::FontSpec& font, uint32_t colour, PointF origin) override;
  void SaveState() override;
  void RestoreState() override;
  void ClipToStroke(const PointF* points, size_t count, float width) override;
  void ClipToCircle(PointF centre, float radius) override;
  void DrawImage(const os::PixelImage& image) override;
  void Clear(uint32_t colour) override;
  void FillPath(uint32_t colour, const os::PathSegment* segments, size_t count) override;
  void DrawPath(const os::Stroke& stroke, const os::PathSegment* segments, size_t count) override;
  void DrawTextCentred(const os::Text& text, const os::FontSpec& font, uint32_t colour, const RectF& box) override;
  void DrawPicture(const PX_PICTURE& picture, const RectF& box) override;
  void DrawImageScaled(const os::PixelImage& image, const RectF& box) override;
  void FillGradientPolygon(const PointF* points, size_t count, PointF centre, uint32_t centre_colour,
                           uint32_t edge_colour) override;

  std::vector<CanvasCall> calls;
};

}  // namespace px::sim
