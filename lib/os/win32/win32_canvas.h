// The canvas on GDI+: draws on a graphics object that the caller has set up
// (anti-aliasing, translation, clip), and writes bitmaps as PNG files.
#pragma once

#include "os/win32/win32_platform.h"

// After windows.h: mingw's GDI+ headers take IStream and the GDI types from it.
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "os/canvas.h"

namespace px::os::win32 {

class GdiplusCanvas : public Canvas {
 public:
  explicit GdiplusCanvas(Gdiplus::Graphics& graphics) : graphics_(graphics) {}

  float TextWidth(const Text& text, const FontSpec& font) override;
  SizeF MeasureText(const Text& text, const FontSpec& font, SizeF layout) override;
  void DrawRectangle(const Stroke& stroke, const RectF& box) override;
  void DrawEllipse(const Stroke& stroke, const RectF& box) override;
  void DrawLine(const Stroke& stroke, PointF from, PointF to) override;
  void DrawLines(const Stroke& stroke, const PointF* points, size_t count) override;
  void FillPolygon(uint32_t colour, const PointF* points, size_t count) override;
  void FillRectangle(uint32_t colour, const RectF& box) override;
  void DrawText(const Text& text, const FontSpec& font, uint32_t colour, PointF origin) override;
  void SaveState() override;
  void RestoreState() override;
  void ClipToStroke(const PointF* points, size_t count, float width) override;
  void ClipToCircle(PointF centre, float radius) override;
  void DrawImage(const PixelImage& image) override;
  void Clear(uint32_t colour) override;
  void FillPath(uint32_t colour, const PathSegment* segments, size_t count) override;
  void DrawPath(const Stroke& stroke, const PathSegment* segments, size_t count) override;
  void DrawTextCentred(const Text& text, const FontSpec& font, uint32_t colour, const RectF& box) override;
  void DrawPicture(const PX_PICTURE& picture, const RectF& box) override;
  void DrawImageScaled(const PixelImage& image, const RectF& box) override;
  void FillGradientPolygon(const PointF* points, size_t count, PointF centre, uint32_t centre_colour,
                           uint32_t edge_colour) override;

 private:
  // The font of the FontSpec, kept while the same FontSpec is asked for; null when no
  // family is installed at all.
  Gdiplus::Font* FontOf(const FontSpec& spec);

  Gdiplus::Graphics& graphics_;
  std::vector<Gdiplus::GraphicsState> saved_;
  std::unique_ptr<Gdiplus::FontFamily> font_family_object_;
  std::unique_ptr<Gdiplus::Font> font_;
  std::wstring font_family_;
  float font_size_ = 0;
  bool font_bold_ = true;
};

// A canvas on a picture in memory: it starts from the picture's pixels, draws
// anti-aliased, and writes the result back into the picture when it is destroyed. Null
// when the picture is empty or GDI+ cannot make a bitmap (GDI+ must be running).
std::unique_ptr<Canvas> CanvasOnPicture(PixelImage& picture);

// Writes the bitmap to `path` as a PNG file; false when that fails.
bool SavePng(Gdiplus::Bitmap& bitmap, const wchar_t* path);

}  // namespace px::os::win32
