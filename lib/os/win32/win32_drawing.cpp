// Pictures and paths through GDI+. The host starts GDI+ before it asks for either (see
// pxlib.h).
#include "os/win32/win32_platform.h"

// After windows.h: mingw's GDI+ headers take IStream and the GDI types from it.
#include <gdiplus.h>

#include <cstring>
#include <new>

#include "os/drawing.h"

namespace px::os {
namespace {

// A movable memory block holding a copy of the bytes; null when out of memory.
HGLOBAL CopyToGlobal(const uint8_t* data, uint32_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) return nullptr;
  void* target = GlobalLock(block);
  if (target == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(target, data, size);
  GlobalUnlock(block);
  return block;
}

}  // namespace

PX_PICTURE* DecodePicture(const uint8_t* data, uint32_t size) {
  if (data == nullptr || size == 0) return nullptr;
  HGLOBAL block = CopyToGlobal(data, size);
  if (block == nullptr) return nullptr;
  // The stream owns the block from here on. GDI+ takes its own reference to the
  // stream and may read it whenever the picture is used, so the bytes live as long
  // as the picture does.
  win32::ComRef<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, stream.Out()))) {
    GlobalFree(block);
    return nullptr;
  }
  // GDI+ hands out the memory of its objects only while it runs; its own operator new
  // would construct the picture on a null pointer when it does not. So: no GDI+, no
  // picture. Deleting the picture gives the memory back to GDI+.
  void* memory = Gdiplus::DllExports::GdipAlloc(sizeof(Gdiplus::Bitmap));
  if (memory == nullptr) return nullptr;
  Gdiplus::Bitmap* picture = ::new (memory) Gdiplus::Bitmap(stream.get());
  if (picture->GetLastStatus() != Gdiplus::Ok) {
    delete picture;
    return nullptr;
  }
  return picture;
}

void AppendSegments(PX_PATH& path, const PathSegment* segments, int count) {
  for (int i = 0; i < count; ++i) {
    const Point* p = segments[i].points;
    if (segments[i].bezier) {
      path.AddBezier(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
    } else {
      path.AddLine(p[0].x, p[0].y, p[1].x, p[1].y);
    }
  }
}

}  // namespace px::os
