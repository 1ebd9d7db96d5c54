// What the window port's opaque windows need of the system: their content copied from
// a picture in memory, cursors made of pictures and the system's shapes, and a canvas
// that draws straight into a picture.
#pragma once

#include <memory>

#include "os/win32/win32_platform.h"
#include "os/window.h"

namespace px::os::win32 {

// Copies `part` (window coordinates) of the picture, which has the window's size, to
// the device context; nothing outside the picture.
void CopyPicturePart(HDC dc, const PixelImage& picture, const Rect& part);

HCURSOR SystemCursor(CursorShape shape);
// The cursor a CursorImage of this port holds.
HCURSOR CursorOf(const CursorImage& image);
std::unique_ptr<CursorImage> CursorFromPicture(const PixelImage& picture, Point hotspot);
std::unique_ptr<CursorImage> CursorFromResource(HINSTANCE module, uint32_t resource, int size);

std::unique_ptr<Canvas> CanvasOnPicturePart(PixelImage& picture, const Rect& clip);

}  // namespace px::os::win32
