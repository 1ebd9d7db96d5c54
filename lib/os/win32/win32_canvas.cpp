// GDI+ drawing behind the canvas port.
#include "os/win32/win32_canvas.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "os/drawing.h"

namespace px::os::win32 {
namespace {

// The cast in GdiPoints depends on both point types sharing one layout; this only checks their
// sizes.
static_assert(sizeof(PointF) == sizeof(Gdiplus::PointF), "points are passed to GDI+ as they are");

// The caller's array is passed on as it is, without copying.
const Gdiplus::PointF* GdiPoints(const PointF* points) { return reinterpret_cast<const Gdiplus::PointF*>(points); }

Gdiplus::RectF GdiRect(const RectF& box) { return {box.x, box.y, box.width, box.height}; }

// Every cap other than round is drawn flat.
Gdiplus::LineCap GdiCap(LineCap cap) { return cap == LineCap::kRound ? Gdiplus::LineCapRound : Gdiplus::LineCapFlat; }

// A fresh pen for each drawing call; joins stay at the GDI+ default unless round joins are asked
// for.
class StrokePen {
 public:
  explicit StrokePen(const Stroke& stroke) : pen_(Gdiplus::Color(stroke.colour), stroke.width) {
    pen_.SetStartCap(GdiCap(stroke.start_cap));
    pen_.SetEndCap(GdiCap(stroke.end_cap));
    if (stroke.round_joins) pen_.SetLineJoin(Gdiplus::LineJoinRound);
  }
  Gdiplus::Pen* get() { return &pen_; }

 private:
  Gdiplus::Pen pen_;
};

// Families tried, in order, when the asked-for one is not installed.
const wchar_t* const kFallbackFamilies[] = {L"Segoe UI", L"Arial", L"Liberation Sans"};

// Tries the asked-for family, then each fallback in order, then a copy of GDI+'s generic
// sans-serif family; null only when all of them fail.
std::unique_ptr<Gdiplus::FontFamily> FindFamily(const wchar_t* name) {
  auto family = std::make_unique<Gdiplus::FontFamily>(name);
  if (family->GetLastStatus() == Gdiplus::Ok) return family;
  for (const wchar_t* fallback : kFallbackFamilies) {
    family = std::make_unique<Gdiplus::FontFamily>(fallback);
    if (family->GetLastStatus() == Gdiplus::Ok) return family;
  }
  const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
  return generic != nullptr ? std::unique_ptr<Gdiplus::FontFamily>(generic->Clone()) : nullptr;
}

// The typographic layout that also measures trailing spaces. Laid out in a box, text
// wraps at its width and whole lines only are kept.
class TextFormat {
 public:
  // Built on a copy of the generic typographic format, so changing its flags leaves the shared
  // format as it was.
  TextFormat() : format_(Gdiplus::StringFormat::GenericTypographic()) {
    format_.SetFormatFlags(format_.GetFormatFlags() | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
  }
  // Every line centred, and the block centred in its box when it fits (else from the
  // box's top, so that its first lines show); nothing outside the box.
  void Centre(bool block_fits) {
    // Clearing the no-clip flag keeps the drawn text inside the layout box.
    format_.SetFormatFlags(format_.GetFormatFlags() & ~Gdiplus::StringFormatFlagsNoClip);
    format_.SetAlignment(Gdiplus::StringAlignmentCenter);
    format_.SetLineAlignment(block_fits ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentNear);
  }
  const Gdiplus::StringFormat* get() const { return &format_; }

 private:
  Gdiplus::StringFormat format_;
};

bool FindPngEncoder(CLSID* clsid) {
  UINT count = 0, size = 0;
  // GDI+ returns every encoder in one buffer of `size` bytes, with the info array at its start and
  // the strings it points to after it.
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
  std::vector<BYTE> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (wcscmp(encoders[i].MimeType, L"image/png") == 0) {
      *clsid = encoders[i].Clsid;
      return true;
    }
  }
  return false;
}

}  // namespace

Gdiplus::Font* GdiplusCanvas::FontOf(const FontSpec& spec) {
  const std::wstring family(reinterpret_cast<const wchar_t*>(spec.family));
  // The last font is reused while family, size and boldness all match; a family that failed leaves
  // font_ null, so it is looked up again on the next call.
  if (font_ != nullptr && font_family_ == family && font_size_ == spec.size && font_bold_ == spec.bold) {
    return font_.get();
  }
  // The old font is dropped before the family it was made from is replaced.
  font_.reset();
  font_family_object_ = FindFamily(family.c_str());
  if (font_family_object_ != nullptr) {
    font_ = std::make_unique<Gdiplus::Font>(font_family_object_.get(), spec.size,
                                            spec.bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular,
                                            Gdiplus::UnitPixel);
  }
  font_family_ = family;
  font_size_ = spec.size;
  font_bold_ = spec.bold;
  return font_.get();
}

// Measured from a point, not in a box, so the text never wraps; empty text or a missing font gives
// 0.
float GdiplusCanvas::TextWidth(const Text& text, const FontSpec& font) {
  Gdiplus::Font* gdi_font = FontOf(font);
  if (text.empty() || gdi_font == nullptr) return 0;
  const TextFormat format;
  Gdiplus::RectF box;
  graphics_.MeasureString(Wide(text), static_cast<INT>(text.size()), gdi_font, Gdiplus::PointF(0, 0), format.get(),
                          &box);
  return box.Width;
}

// A size of 0 or less gives an empty size without touching the font cache.
SizeF GdiplusCanvas::MeasureText(const Text& text, const FontSpec& font, SizeF layout) {
  Gdiplus::Font* gdi_font = font.size > 0 ? FontOf(font) : nullptr;
  if (text.empty() || gdi_font == nullptr) return {};
  const TextFormat format;
  Gdiplus::RectF box;
  graphics_.MeasureString(Wide(text), static_cast<INT>(text.size()), gdi_font,
                          Gdiplus::RectF(0, 0, layout.width, layout.height), format.get(), &box);
  // Clamped to the layout box. Example: a 120 x 18 result in a 100 x 20 layout comes back as 100 x
  // 18.
  return {std::min(box.Width, layout.width), std::min(box.Height, layout.height)};
}

void GdiplusCanvas::DrawRectangle(const Stroke& stroke, const RectF& box) {
  StrokePen pen(stroke);
  graphics_.DrawRectangle(pen.get(), GdiRect(box));
}

void GdiplusCanvas::DrawEllipse(const Stroke& stroke, const RectF& box) {
  StrokePen pen(stroke);
  graphics_.DrawEllipse(pen.get(), GdiRect(box));
}

void GdiplusCanvas::DrawLine(const Stroke& stroke, PointF from, PointF to) {
  StrokePen pen(stroke);
  graphics_.DrawLine(pen.get(), from.x, from.y, to.x, to.y);
}

void GdiplusCanvas::DrawLines(const Stroke& stroke, const PointF* points, size_t count) {
  StrokePen pen(stroke);
  graphics_.DrawLines(pen.get(), GdiPoints(points), static_cast<INT>(count));
}

void GdiplusCanvas::FillPolygon(uint32_t colour, const PointF* points, size_t count) {
  Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
  graphics_.FillPolygon(&brush, GdiPoints(points), static_cast<INT>(count));
}

void GdiplusCanvas::FillRectangle(uint32_t colour, const RectF& box) {
  Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
  graphics_.FillRectangle(&brush, GdiRect(box));
}

void GdiplusCanvas::DrawText(const Text& text, const FontSpec& font, uint32_t colour, PointF origin) {
  Gdiplus::Font* gdi_font = FontOf(font);
  if (gdi_font == nullptr) return;
  const TextFormat format;
  Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
  graphics_.DrawString(Wide(text), static_cast<INT>(text.size()), gdi_font, Gdiplus::PointF(origin.x, origin.y),
                       format.get(), &brush);
}

// Saved states form a stack; RestoreState pops the newest one and does nothing when none is saved.
void GdiplusCanvas::SaveState() { saved_.push_back(graphics_.Save()); }

void GdiplusCanvas::RestoreState() {
  if (saved_.empty()) return;
  graphics_.Restore(saved_.back());
  saved_.pop_back();
}

// The polyline is widened into the outline of a stroke `width` wide with round ends and joins, and
// intersected with the current clip. Clips only narrow, so callers wrap them in SaveState and
// RestoreState.
void GdiplusCanvas::ClipToStroke(const PointF* points, size_t count, float width) {
  Gdiplus::GraphicsPath path(Gdiplus::FillModeWinding);
  path.AddLines(GdiPoints(points), static_cast<INT>(count));
  // Only the width and shape matter here; the colour is never drawn.
  StrokePen pen({0xFF000000, width, LineCap::kRound, LineCap::kRound, true});
  path.Widen(pen.get(), nullptr, 0.25f);
  graphics_.SetClip(&path, Gdiplus::CombineModeIntersect);
}

void GdiplusCanvas::ClipToCircle(PointF centre, float radius) {
  Gdiplus::GraphicsPath path;
  // Example: centre (10, 10) with radius 4 gives the bounding square at (6, 6), 8 wide and 8 high.
  path.AddEllipse(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
  graphics_.SetClip(&path, Gdiplus::CombineModeIntersect);
}

namespace {

// A bitmap that reads the picture's pixels in place; GDI+ does not write through it when
// it draws it.
Gdiplus::Bitmap BitmapOver(const PixelImage& image) {
  // The stride is 4 bytes per pixel with no padding. The bitmap points into the picture, so the
  // picture must outlive it; each caller keeps it only for one draw call.
  return Gdiplus::Bitmap(image.width, image.height, image.width * 4, PixelFormat32bppARGB,
                         reinterpret_cast<BYTE*>(const_cast<uint32_t*>(image.pixels.data())));
}

}  // namespace

void GdiplusCanvas::DrawImage(const PixelImage& image) {
  Gdiplus::Bitmap bitmap = BitmapOver(image);
  // Drawn at the canvas origin at the picture's own pixel size, unscaled.
  graphics_.DrawImage(&bitmap, 0, 0, image.width, image.height);
}

void GdiplusCanvas::DrawImageScaled(const PixelImage& image, const RectF& box) {
  Gdiplus::Bitmap bitmap = BitmapOver(image);
  graphics_.DrawImage(&bitmap, GdiRect(box));
}

void GdiplusCanvas::FillGradientPolygon(const PointF* points, size_t count, PointF centre, uint32_t centre_colour,
                                        uint32_t edge_colour) {
  Gdiplus::PathGradientBrush brush(GdiPoints(points), static_cast<INT>(count));
  brush.SetCenterPoint(Gdiplus::PointF(centre.x, centre.y));
  brush.SetCenterColor(Gdiplus::Color(centre_colour));
  // Every point of the outline gets the same edge colour, blending toward the centre colour.
  std::vector<Gdiplus::Color> edges(count, Gdiplus::Color(edge_colour));
  INT edge_count = static_cast<INT>(count);
  // The count is passed by address because GDI+ writes back how many colours it took.
  brush.SetSurroundColors(edges.data(), &edge_count);
  graphics_.FillPolygon(&brush, GdiPoints(points), static_cast<INT>(count));
}

void GdiplusCanvas::Clear(uint32_t colour) { graphics_.Clear(Gdiplus::Color(colour)); }

void GdiplusCanvas::FillPath(uint32_t colour, const PathSegment* segments, size_t count) {
  Gdiplus::GraphicsPath path;
  AppendSegments(path, segments, static_cast<int>(count));
  Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
  graphics_.FillPath(&brush, &path);
}

void GdiplusCanvas::DrawPath(const Stroke& stroke, const PathSegment* segments, size_t count) {
  Gdiplus::GraphicsPath path;
  AppendSegments(path, segments, static_cast<int>(count));
  StrokePen pen(stroke);
  graphics_.DrawPath(pen.get(), &path);
}

void GdiplusCanvas::DrawTextCentred(const Text& text, const FontSpec& font, uint32_t colour, const RectF& box) {
  Gdiplus::Font* gdi_font = font.size > 0 ? FontOf(font) : nullptr;
  if (text.empty() || gdi_font == nullptr) return;
  TextFormat format;
  Gdiplus::RectF fitted;
  INT characters_fitted = 0, lines = 0;
  graphics_.MeasureString(Wide(text), static_cast<INT>(text.size()), gdi_font, GdiRect(box), format.get(), &fitted,
                          &characters_fitted, &lines);
  // Example: with 10 characters of which the box fits 7, the block starts at the box's top so that
  // its first lines show; with all 10 fitted it is centred vertically.
  format.Centre(characters_fitted >= static_cast<INT>(text.size()));
  Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
  graphics_.DrawString(Wide(text), static_cast<INT>(text.size()), gdi_font, GdiRect(box), format.get(), &brush);
}

void GdiplusCanvas::DrawPicture(const PX_PICTURE& picture, const RectF& box) {
  // GDI+ takes the picture as a non-constant image, but only reads it.
  graphics_.DrawImage(const_cast<PX_PICTURE*>(&picture), GdiRect(box));
}

namespace {

// Copies pixels between a picture and a GDI+ bitmap of its size.
bool CopyPixels(Gdiplus::Bitmap& bitmap, PixelImage& picture, bool into_bitmap) {
  Gdiplus::BitmapData data{};
  data.Width = picture.width;
  data.Height = picture.height;
  data.Stride = picture.width * 4;
  data.PixelFormat = PixelFormat32bppARGB;
  data.Scan0 = picture.pixels.data();
  Gdiplus::Rect all(0, 0, picture.width, picture.height);
  // With a user buffer, a read lock fills the picture's pixels from the bitmap, while for a write
  // lock the picture's pixels enter the bitmap at UnlockBits. Both sides must be 32-bit ARGB of
  // the picture's size.
  const UINT mode = (into_bitmap ? Gdiplus::ImageLockModeWrite : Gdiplus::ImageLockModeRead) |
                    Gdiplus::ImageLockModeUserInputBuf;
  if (bitmap.LockBits(&all, mode, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return false;
  return bitmap.UnlockBits(&data) == Gdiplus::Ok;
}

// The bitmap and its graphics object, made before the canvas that draws with them.
struct PictureSurface {
  explicit PictureSurface(PixelImage& picture)
      : bitmap(picture.width, picture.height, PixelFormat32bppARGB), graphics(&bitmap) {}
  Gdiplus::Bitmap bitmap;
  Gdiplus::Graphics graphics;
};

// The surface base comes first, so its bitmap and graphics exist before GdiplusCanvas is given the
// graphics object.
class PictureCanvas : private PictureSurface, public GdiplusCanvas {
 public:
  explicit PictureCanvas(PixelImage& picture) : PictureSurface(picture), GdiplusCanvas(graphics), picture_(picture) {}
  // What was drawn reaches the picture only here: pending drawing is flushed, then the bitmap is
  // copied back.
  ~PictureCanvas() override {
    graphics.Flush(Gdiplus::FlushIntentionSync);
    CopyPixels(bitmap, picture_, false);
  }

  // Must succeed before any drawing: it sets antialiasing and loads the picture's current pixels
  // into the bitmap, so drawing lands on top of them.
  bool Start() {
    if (bitmap.GetLastStatus() != Gdiplus::Ok || graphics.GetLastStatus() != Gdiplus::Ok) return false;
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    return CopyPixels(bitmap, picture_, true);
  }

 private:
  PixelImage& picture_;
};

}  // namespace

std::unique_ptr<Canvas> CanvasOnPicture(PixelImage& picture) {
  // The pixel count must match the dimensions; for example, a 3 x 2 picture needs exactly 6
  // pixels.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
    return nullptr;
  }
  auto canvas = std::make_unique<PictureCanvas>(picture);
  if (!canvas->Start()) return nullptr;
  return canvas;
}

bool SavePng(Gdiplus::Bitmap& bitmap, const wchar_t* path) {
  CLSID png;
  // The encoder list is searched again on every save; false when no PNG encoder exists or the save
  // fails.
  return FindPngEncoder(&png) && bitmap.Save(path, &png, nullptr) == Gdiplus::Ok;
}

}  // namespace px::os::win32

namespace px::os {

// On failure `image` is left as it was.
bool DecodeImage(const uint8_t* data, uint32_t size, PixelImage* image) {
  std::unique_ptr<PX_PICTURE> picture(DecodePicture(data, size));  // GDI+ takes its memory back
  if (picture == nullptr) return false;
  PixelImage decoded;
  decoded.width = static_cast<int>(picture->GetWidth());
  decoded.height = static_cast<int>(picture->GetHeight());
  decoded.pixels.resize(static_cast<size_t>(decoded.width) * decoded.height);
  // A picture decoded with a zero side leaves no pixels and answers false.
  if (decoded.pixels.empty() || !win32::CopyPixels(*picture, decoded, false)) return false;
  *image = std::move(decoded);
  return true;
}

}  // namespace px::os
