/*
 * Moves pixels between the port's 32-bit pictures (width times height values) and GDI or GDI+.
 * CopyPicturePart paints a clipped rectangle of a picture into a device context. CursorFromPicture
 * and CursorFromResource wrap new cursor handles in WinCursorImage, and CursorOf unwraps one.
 * CanvasOnPicturePart builds a GDI+ canvas whose bitmap points into the picture's own memory, so
 * the picture has to outlive the canvas.
 */
#include "os/win32/win32_picture_window.h"

#include <algorithm>
#include <cstring>

#include "os/win32/win32_canvas.h"

namespace px::os::win32 {
namespace {

class WinCursorImage : public CursorImage {
 public:
  explicit WinCursorImage(HCURSOR cursor) : cursor_(cursor) {}
  // The image owns its cursor and destroys it with itself; SystemCursor's shared cursors are
  // handed out as raw handles and never wrapped.
  ~WinCursorImage() override { DestroyCursor(cursor_); }
  HCURSOR cursor() const { return cursor_; }

 private:
  HCURSOR cursor_;
};

// The bitmap over the picture's own memory and its graphics object, made before the
// canvas that draws with them.
struct PartSurface {
  explicit PartSurface(PixelImage& picture)
      : bitmap(picture.width, picture.height, picture.width * 4, PixelFormat32bppARGB,
               reinterpret_cast<BYTE*>(picture.pixels.data())),
        graphics(&bitmap) {}
  Gdiplus::Bitmap bitmap;
  Gdiplus::Graphics graphics;
};

// PartSurface comes first among the bases, so the bitmap and graphics exist before GdiplusCanvas
// is given the graphics and are destroyed after the canvas.
class PartCanvas : private PartSurface, public GdiplusCanvas {
 public:
  explicit PartCanvas(PixelImage& picture) : PartSurface(picture), GdiplusCanvas(graphics) {}
  // Flushing here makes all drawing land in the picture's pixels before the bitmap over them goes
  // away.
  ~PartCanvas() override { graphics.Flush(Gdiplus::FlushIntentionSync); }

  // Fails when GDI+ could not build the bitmap or graphics object, so a broken surface is never
  // returned.
  bool Start(const Rect& clip) {
    if (bitmap.GetLastStatus() != Gdiplus::Ok || graphics.GetLastStatus() != Gdiplus::Ok) return false;
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    graphics.SetClip(Gdiplus::Rect(clip.left, clip.top, clip.width(), clip.height()));
    return true;
  }
};

}  // namespace

void CopyPicturePart(HDC dc, const PixelImage& picture, const Rect& part) {
  // Clamps the part to the picture: part (-5, 10, 50, 30) on a 40 by 40 picture becomes columns 0
  // to 40 and rows 10 to 30.
  const int left = std::max(part.left, 0), top = std::max(part.top, 0);
  const int right = std::min(part.right, picture.width), bottom = std::min(part.bottom, picture.height);
  if (right <= left || bottom <= top) return;
  // The rows of the part alone, as a top-down image as wide as the picture.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.width;
  // The negative height makes the image top-down, so `rows` is its first scan line and scan 0
  // means picture row `top`; the source x of `left` picks the columns.
  info.bmiHeader.biHeight = -(bottom - top);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const uint32_t* rows = picture.pixels.data() + static_cast<size_t>(top) * picture.width;
  SetDIBitsToDevice(dc, left, top, right - left, bottom - top, left, 0, 0, bottom - top, rows, &info,
                    DIB_RGB_COLORS);
}

HCURSOR SystemCursor(CursorShape shape) {
  // The system's cursor numbers (IDC_ARROW, IDC_CROSS, IDC_SIZEALL, IDC_IBEAM,
  // IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS, IDC_SIZEWE) in the order of CursorShape.
  static constexpr WORD kIds[] = {32512, 32515, 32646, 32513, 32642, 32643, 32645, 32644};
  // The shape's value indexes kIds, so it must lie between 0 and 7.
  return LoadCursorW(nullptr, MAKEINTRESOURCEW(kIds[static_cast<int>(shape)]));
}

// Valid only for images made by this file's cursor functions.
HCURSOR CursorOf(const CursorImage& image) { return static_cast<const WinCursorImage&>(image).cursor(); }

std::unique_ptr<CursorImage> CursorFromPicture(const PixelImage& picture, Point hotspot) {
  // A mismatched pixel count is refused so that the copy below reads exactly width times height
  // pixels.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
    return nullptr;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (colour == nullptr) return nullptr;
  std::memcpy(bits, picture.pixels.data(), picture.pixels.size() * 4);  // straight alpha, as cursors take it
  // Finishes pending GDI work on the section before it is used to build the cursor.
  GdiFlush();
  HBITMAP mask = CreateBitmap(picture.width, picture.height, 1, 1, nullptr);
  ICONINFO icon{FALSE, static_cast<DWORD>(hotspot.x), static_cast<DWORD>(hotspot.y), mask, colour};
  HCURSOR cursor = mask != nullptr ? CreateIconIndirect(&icon) : nullptr;
  // CreateIconIndirect makes its own copies of the bitmaps, so both are deleted here whether or
  // not it succeeded.
  if (mask != nullptr) DeleteObject(mask);
  DeleteObject(colour);
  if (cursor == nullptr) return nullptr;
  return std::make_unique<WinCursorImage>(cursor);
}

std::unique_ptr<CursorImage> CursorFromResource(HINSTANCE module, uint32_t resource, int size) {
  // Resource 0 is refused outright.
  if (resource == 0) return nullptr;
  HCURSOR cursor = static_cast<HCURSOR>(LoadImageW(module, MAKEINTRESOURCEW(resource), IMAGE_CURSOR, size, size, 0));
  if (cursor == nullptr) return nullptr;
  return std::make_unique<WinCursorImage>(cursor);
}

std::unique_ptr<Canvas> CanvasOnPicturePart(PixelImage& picture, const Rect& clip) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
    return nullptr;
  }
  auto canvas = std::make_unique<PartCanvas>(picture);
  // If GDI+ setup failed, the canvas is destroyed here and null is returned.
  if (!canvas->Start(clip)) return nullptr;
  return canvas;
}

}  // namespace px::os::win32
