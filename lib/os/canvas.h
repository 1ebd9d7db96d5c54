// The drawing surface of the windows that draw: shapes, strokes, text, clipping and
// images. The Windows build draws with GDI+ (os/win32/win32_canvas.h); the simulated
// platform records every call (os/sim/sim_canvas.h), so the geometry of what is drawn
// can be checked with exact numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "os/drawing.h"
#include "os/platform.h"

namespace px::os {

struct PointF {
  float x = 0;
  float y = 0;
};

struct SizeF {
  float width = 0;
  float height = 0;
};

struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

// A 32-bit ARGB picture held in memory, rows top-down without padding.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Decodes an encoded picture (PNG) into straight ARGB pixels; false when the bytes are
// not a picture (on Windows also when GDI+ is not running on the calling thread's
// behalf).
bool DecodeImage(const uint8_t* data, uint32_t size, PixelImage* image);

enum class LineCap : uint8_t { kFlat, kRound };

// A pen: colour (ARGB), width, the caps at both ends and the joins of a poly-line.
struct Stroke {
  uint32_t colour = 0;
  float width = 1;
  LineCap start_cap = LineCap::kFlat;
  LineCap end_cap = LineCap::kFlat;
  bool round_joins = false;
};

// Text is drawn and measured bold unless asked otherwise, sized in pixels, in the
// typographic layout that counts trailing spaces. A family missing on the machine falls
// back to a sans-serif one.
struct FontSpec {
  const char16_t* family = u"";
  float size = 0;
  bool bold = true;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The width of one line of text.
  virtual float TextWidth(const Text& text, const FontSpec& font) = 0;
  // The box that the text takes in a layout box of `layout`: lines break at line breaks
  // and wrap at the layout's width; lines below its height are cut, so the result never
  // exceeds it.
  virtual SizeF MeasureText(const Text& text, const FontSpec& font, SizeF layout) = 0;
};

class Canvas : public TextMeasurer {
 public:
  virtual void DrawRectangle(const Stroke& stroke, const RectF& box) = 0;
  // The outline of the ellipse inscribed in `box`.
  virtual void DrawEllipse(const Stroke& stroke, const RectF& box) = 0;
  // A line from `from` to `to`, or a poly-line through two or more points.
  virtual void DrawLine(const Stroke& stroke, PointF from, PointF to) = 0;
  virtual void DrawLines(const Stroke& stroke, const PointF* points, size_t count) = 0;
  virtual void FillPolygon(uint32_t colour, const PointF* points, size_t count) = 0;
  virtual void FillRectangle(uint32_t colour, const RectF& box) = 0;
  // One line of text with its layout box's top-left corner at `origin`.
  virtual void DrawText(const Text& text, const FontSpec& font, uint32_t colour, PointF origin) = 0;

  // Saves the clip (and the rest of the drawing state) until RestoreState; saves nest.
  virtual void SaveState() = 0;
  virtual void RestoreState() = 0;
  // Narrows the clip to the area a round-capped, round-joined pen of `width` covers
  // along the poly-line through `points` (two or more).
  virtual void ClipToStroke(const PointF* points, size_t count, float width) = 0;
  virtual void ClipToCircle(PointF centre, float radius) = 0;
  // Draws the picture with its top-left corner at (0, 0), at its own size.
  virtual void DrawImage(const PixelImage& image) = 0;

  // Sets every pixel to `colour`, alpha included (0 clears to fully transparent).
  virtual void Clear(uint32_t colour) = 0;
  // Fills or outlines the figure that the segments trace, in order, as one path.
  virtual void FillPath(uint32_t colour, const PathSegment* segments, size_t count) = 0;
  virtual void DrawPath(const Stroke& stroke, const PathSegment* segments, size_t count) = 0;
  // Text wrapped in `box` as MeasureText wraps it, each line centred horizontally and
  // the whole centred vertically (from the box's top when it is taller than the box);
  // nothing is drawn outside the box.
  virtual void DrawTextCentred(const Text& text, const FontSpec& font, uint32_t colour, const RectF& box) = 0;
  // Draws a decoded picture scaled into `box`.
  virtual void DrawPicture(const PX_PICTURE& picture, const RectF& box) = 0;
  virtual void DrawImageScaled(const PixelImage& image, const RectF& box) = 0;
  // Fills the polygon with a gradient from `centre_colour` at `centre` to `edge_colour`
  // at every corner.
  virtual void FillGradientPolygon(const PointF* points, size_t count, PointF centre, uint32_t centre_colour,
                                   uint32_t edge_colour) = 0;
};

}  // namespace px::os
