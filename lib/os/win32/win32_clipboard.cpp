// The clipboard port on Win32. Each call opens the clipboard, does its one job and
// closes it again; another program holding it is waited for a little, never long.
#include "os/clipboard.h"

#include <cstring>

#include "os/win32/win32_platform.h"

namespace px::os {
namespace {

constexpr int kOpenAttempts = 10;
constexpr DWORD kOpenPauseMs = 20;

// The clipboard, open while it lives; ok() is false when it stayed busy.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(WindowId owner) {
    for (int attempt = 0; attempt < kOpenAttempts && !open_; ++attempt) {
      if (attempt > 0) Sleep(kOpenPauseMs);
      open_ = OpenClipboard(win32::WindowOf(owner)) != FALSE;
    }
  }
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;

  bool ok() const { return open_; }

 private:
  bool open_ = false;
};

// Hands a copy of `bytes` to the clipboard, which owns it once taken.
bool PutBlock(const ClipboardBlock& block) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.bytes.empty() ? 1 : block.bytes.size());
  if (memory == nullptr) return false;
  void* target = GlobalLock(memory);
  if (target == nullptr) {
    GlobalFree(memory);
    return false;
  }
  if (!block.bytes.empty()) std::memcpy(target, block.bytes.data(), block.bytes.size());
  GlobalUnlock(memory);
  if (SetClipboardData(block.format, memory) != nullptr) return true;
  GlobalFree(memory);
  return false;
}

// A device bitmap of the screen's format holding `image`.
HBITMAP DeviceBitmapOf(const PixelImage& image) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, image.pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

class WinClipboard : public ClipboardPort {
 public:
  ClipboardFormat RegisterFormat(const Text& name) override { return RegisterClipboardFormatW(win32::Wide(name)); }

  uint32_t SequenceNumber() override { return GetClipboardSequenceNumber(); }

  std::vector<ClipboardFormat> Formats() override {
    std::vector<ClipboardFormat> formats;
    OpenClipboardScope open(0);
    if (!open.ok()) return formats;
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
      formats.push_back(format);
    }
    return formats;
  }

  bool Read(ClipboardFormat format, size_t max_bytes, std::vector<uint8_t>* bytes) override {
    OpenClipboardScope open(0);
    if (!open.ok() || !IsClipboardFormatAvailable(format)) return false;
    HANDLE data = GetClipboardData(format);
    if (data == nullptr) return false;
    const size_t size = GlobalSize(data);
    if (size > max_bytes) return false;
    const void* source = GlobalLock(data);
    if (source == nullptr) return false;
    bytes->assign(static_cast<const uint8_t*>(source), static_cast<const uint8_t*>(source) + size);
    GlobalUnlock(data);
    return true;
  }

  bool Replace(const std::vector<ClipboardBlock>& blocks, WindowId owner) override {
    OpenClipboardScope open(owner);
    if (!open.ok() || !EmptyClipboard()) return false;
    for (const ClipboardBlock& block : blocks) {
      if (!PutBlock(block)) return false;
    }
    return true;
  }

  bool PutImage(const PixelImage& image, WindowId owner) override {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
      return false;
    }
    HBITMAP bitmap = DeviceBitmapOf(image);
    if (bitmap == nullptr) return false;
    OpenClipboardScope open(owner);
    if (open.ok() && EmptyClipboard() && SetClipboardData(CF_BITMAP, bitmap) != nullptr) return true;
    DeleteObject(bitmap);
    return false;
  }
};

}  // namespace

ClipboardPort& Clipboard() {
  static WinClipboard clipboard;
  return clipboard;
}

}  // namespace px::os
