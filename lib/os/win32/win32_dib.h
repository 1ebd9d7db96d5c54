// A 32-bit top-down DIB section selected into its own memory DC: pixels the program
// reads and writes directly (blue in the low byte) and GDI draws on or copies from.
#pragma once

#include "os/win32/win32_platform.h"

#include <cstdint>

namespace px::os::win32 {

class DibSection {
 public:
  DibSection(int width, int height) : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    if (bitmap_ != nullptr) old_ = SelectObject(dc_, bitmap_);
  }
  ~DibSection() {
    if (bitmap_ != nullptr) {
      SelectObject(dc_, old_);
      DeleteObject(bitmap_);
    }
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;

  // False when the DC or the bitmap could not be made; nothing else may be used then.
  bool ok() const { return dc_ != nullptr && bitmap_ != nullptr; }
  HDC dc() const { return dc_; }
  uint32_t* bits() const { return bits_; }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
};

}  // namespace px::os::win32
