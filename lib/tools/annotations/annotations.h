// The annotation objects of the capture editor: shapes, strokes, arrows, text and
// mosaic drawn over a frozen screenshot. Each is a small polymorphic value that draws
// itself, tests a point, moves, reports its bounds and clones itself. The editor owns
// them in an ordered list and takes undo snapshots by cloning the whole list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "os/canvas.h"

namespace px::ScreenCapturer {

using os::Canvas;
using os::PixelImage;
using os::PointF;
using os::Text;
using os::TextMeasurer;

enum AnnotationType : int {
  kRectType = 1,
  kEllipseType = 2,
  kPenType = 3,
  kArrowType = 4,
  kTextType = 5,
  kHighlighterType = 6,
  kMosaicType = 7,
};

// Integer rectangle; right and bottom are the far edges.
struct IntRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const IntRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

class AnnotationObject {
 public:
  AnnotationObject(int type, uint32_t colour, float stroke_width)
      : type(type), colour(colour), stroke_width(stroke_width) {}
  virtual ~AnnotationObject() = default;
  // Paints onto a canvas the caller has set up. `mosaic_image` is the captured screen
  // in 12 x 12 block averages; only the mosaic uses it.
  virtual void Draw(Canvas& graphics, const PixelImage* mosaic_image) const = 0;
  // Whether a point in the editor window's client coordinates hits the annotation.
  virtual bool HitTest(int x, int y) const;
  // Adds the deltas to every coordinate.
  virtual void Move(int dx, int dy);
  // The area the annotation paints, for repaints and the selection frame.
  virtual IntRect GetBounds() const;
  virtual std::unique_ptr<AnnotationObject> Clone() const = 0;

  int type;
  uint32_t colour;  // ARGB
  float stroke_width;
};

// A shape in a box: the box may be moved as a whole.
class BoxAnnotation : public AnnotationObject {
 public:
  BoxAnnotation(int type, uint32_t colour, float stroke_width, float x, float y, float width, float height)
      : AnnotationObject(type, colour, stroke_width), x(x), y(y), width(width), height(height) {}
  void Move(int dx, int dy) override;

  float x, y, width, height;
};

class RectAnnotation : public BoxAnnotation {
 public:
  RectAnnotation(uint32_t colour, float stroke_width, float x, float y, float width, float height)
      : BoxAnnotation(kRectType, colour, stroke_width, x, y, width, height) {}
  void Draw(Canvas& graphics, const PixelImage* mosaic_image) const override;
  bool HitTest(int x, int y) const override;
  IntRect GetBounds() const override;
  std::unique_ptr<AnnotationObject> Clone() const override;
};

class EllipseAnnotation : public BoxAnnotation {
 public:
  EllipseAnnotation(uint32_t colour, float stroke_width, float x, float y, float width, float height)
      : BoxAnnotation(kEllipseType, colour, stroke_width, x, y, width, height) {}
  void Draw(Canvas& graphics, const PixelImage* mosaic_image) const override;
  bool HitTest(int x, int y) const override;
  IntRect GetBounds() const override;
  std::unique_ptr<AnnotationObject> Clone() const override;
};

// A stroke through points that the user drags out.
class PointsAnnotation : public AnnotationObject {
 public:
  using AnnotationObject::AnnotationObject;
  void Move(int dx, int dy) override;

  std::vector<PointF> points;
};

class PenAnnotation : public PointsAnnotation {
 public:
  PenAnnotation(uint32_t colour, float stroke_width) : PointsAnnotation(kPenType, colour, stroke_width) {}
  void Draw(Canvas& graphics, const PixelImage* mosaic_image) const override;
  bool HitTest(int x, int y) const override;
  IntRect GetBounds() const override;
  std::unique_ptr<AnnotationObject> Clone() const override;
};

// A stroke of a given radius around its points; hit and bounded by that radius.
class RadiusAnnotation : public PointsAnnotation {
 public:
  using PointsAnnotation::PointsAnnotation;
  bool HitTest(int x, int y) const override;
  IntRect GetBounds() const override;

 protected:
  virtual float Radius() const = 0;
};

class HighlighterAnnotation : public RadiusAnnotation {
 public:
  HighlighterAnnotation(uint32_t colour, float half_width)
      : RadiusAnnotation(kHighlighterType, colour, 0), half_width(half_width) {}
  void Draw(Canvas& graphics, const PixelImage* mosaic_image) const override;
  std::unique_ptr<AnnotationObject> Clone() const override;

  float half_width;

 private:
  float Radius() const override { return half_width; }
};

class MosaicAnnotation : public RadiusAnnotation {
 public:
  // A mosaic has no colour of its own.
  static constexpr uint32_t kNoColour = 0xFF000000;
  explicit MosaicAnnotation(float radius) : RadiusAnnotation(kMosaicType, kNoColour, 0), radius(radius) {}
  void Draw(Canvas& graphics, const PixelImage* mosaic_image) const override;
  std::unique_ptr<AnnotationObject> Clone() const override;

  float radius;

 private:
  float Radius() const override { return radius; }
};

// The parts an arrow is drawn with; `visible` is false for arrows too short to draw.
struct ArrowShape {
  bool visible = false;
  float head_length = 0;
  PointF shaft_end;                // where the shaft stops and the head's base is
  PointF head[3];                  // tip, then the two base corners
};

class ArrowAnnotation : public AnnotationObject {
 public:
  ArrowAnnotation(uint32_t colour, float stroke_width, float start_x, float start_y, float end_x, float end_y)
      : AnnotationObject(kArrowType, colour, stroke_width),
        start_x(start_x), start_y(start_y), end_x(end_x), end_y(end_y) {}
  void Draw(Canvas& graphics, const PixelImage* mosaic_image) const override;
  bool HitTest(int x, int y) const override;
  void Move(int dx, int dy) override;
  IntRect GetBounds() const override;
  std::unique_ptr<AnnotationObject> Clone() const override;
  ArrowShape Shape() const;

  float start_x, start_y, end_x, end_y;
};

class TextAnnotation : public BoxAnnotation {
 public:
  static constexpr const char16_t* kFontFamily = u"Microsoft JhengHei";
  static constexpr float kLineHeight = 1.35f;        // times the font size
  static constexpr float kPaddingX = 6;              // from the box's left edge to the text
  static constexpr float kPaddingY = 4;              // from the box's top edge to the first line
  static constexpr uint32_t kSelectionColour = 0x780078D7;

  TextAnnotation(uint32_t colour, float font_size, float x, float y)
      : BoxAnnotation(kTextType, colour, 0, x, y, 4 * font_size, 1.5f * font_size), font_size(font_size) {}
  void Draw(Canvas& graphics, const PixelImage* mosaic_image) const override;
  bool HitTest(int x, int y) const override;
  IntRect GetBounds() const override;
  std::unique_ptr<AnnotationObject> Clone() const override;
  // Measures the lines and sets the caret position and the box size. Run after every
  // change of the text, the caret or the font size.
  void Layout(TextMeasurer& measurer);

  os::FontSpec Font() const { return {kFontFamily, font_size}; }
  float LineHeight() const { return kLineHeight * font_size; }

  Text text;  // lines separated by line feeds
  float font_size;
  bool editing = false;
  uint32_t caret = 0;   // in characters
  uint32_t anchor = 0;  // the other end of the selection
  float caret_x = 0;
  float caret_y = 0;
};

}  // namespace px::ScreenCapturer
