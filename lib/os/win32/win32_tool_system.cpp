// The screen tools' system calls on Win32: the desktop known folder, folders and PNG
// files through GDI+, the local clock, and ClipCursor.
#include "os/win32/win32_platform.h"

#include <shlobj.h>

#include <memory>

#include "os/tool_system.h"
#include "os/win32/win32_canvas.h"

namespace px::os::win32 {
namespace {

// FOLDERID_Desktop.
constexpr GUID kDesktop = {0xB4BFCC3A, 0xDB2C, 0x424C, {0xB0, 0x29, 0x7F, 0xE9, 0x9A, 0x87, 0xC6, 0x41}};

// GDI+ for one call. GDI+ counts its starts, so the host's own session is left alone.
class GdiplusScope {
 public:
  GdiplusScope() {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
  }
  ~GdiplusScope() {
    if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
  }
  GdiplusScope(const GdiplusScope&) = delete;
  GdiplusScope& operator=(const GdiplusScope&) = delete;
  bool ok() const { return token_ != 0; }

 private:
  ULONG_PTR token_ = 0;
};

class WinToolSystem : public ToolSystemPort {
 public:
  Text DesktopFolder() override {
    PWSTR path = nullptr;
    Text folder;
    if (SUCCEEDED(SHGetKnownFolderPath(kDesktop, 0, nullptr, &path))) folder = TextOf(path, wcslen(path));
    CoTaskMemFree(path);  // also after a failure
    return folder;
  }

  bool MakeFolder(const Text& path) override {
    if (CreateDirectoryW(Wide(path), nullptr)) return true;
    const DWORD attributes = GetFileAttributesW(Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

  bool FileExists(const Text& path) override { return GetFileAttributesW(Wide(path)) != INVALID_FILE_ATTRIBUTES; }

  bool WritePng(const Text& path, const PixelImage& image) override {
    if (image.width <= 0 || image.height <= 0) return false;
    GdiplusScope gdiplus;
    if (!gdiplus.ok()) return false;
    // Straight ARGB rows top-down are exactly GDI+'s 32bppARGB layout.
    Gdiplus::Bitmap bitmap(image.width, image.height, image.width * 4, PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(const_cast<uint32_t*>(image.pixels.data())));
    return bitmap.GetLastStatus() == Gdiplus::Ok && SavePng(bitmap, Wide(path));
  }

  LocalTime Now() override {
    SYSTEMTIME time;
    GetLocalTime(&time);
    return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
  }

  bool ConfineCursor(const Rect* area) override {
    if (area == nullptr) return ClipCursor(nullptr) != FALSE;
    const RECT clip{area->left, area->top, area->right, area->bottom};
    return ClipCursor(&clip) != FALSE;
  }
};

}  // namespace
}  // namespace px::os::win32

namespace px::os {

ToolSystemPort& ToolSystem() {
  static win32::WinToolSystem system;
  return system;
}

}  // namespace px::os
