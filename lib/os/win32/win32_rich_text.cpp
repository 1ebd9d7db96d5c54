// Rich text on Win32: a hidden rich edit control of the newest library the system has
// ("Msftedit.dll", else "Riched20.dll"), loaded on first use, takes the text and prints
// it into a DIB section with EM_FORMATRANGE.
#include "os/win32/win32_platform.h"  // first: the system headers as the ports want them

#include <richedit.h>

#include <algorithm>
#include <cstring>

#include "os/rich_text.h"
#include "os/win32/win32_dib.h"

namespace px::os {
namespace {

constexpr int kTwipsPerInch = 1440;

// The control's class; null when neither library loads. Loaded once, never unloaded:
// its windows may live on any thread of the library.
const wchar_t* RichEditClass() {
  static const wchar_t* const kClass = [] () -> const wchar_t* {
    if (LoadLibraryW(L"Msftedit.dll") != nullptr) return L"RICHEDIT50W";
    if (LoadLibraryW(L"Riched20.dll") != nullptr) return L"RichEdit20W";
    return nullptr;
  }();
  return kClass;
}

struct StreamSource {
  const std::string* text;
  size_t at;
};

DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  const size_t count = std::min(static_cast<size_t>(wanted), source->text->size() - source->at);
  std::memcpy(buffer, source->text->data() + source->at, count);
  source->at += count;
  *given = static_cast<LONG>(count);
  return 0;
}

// The average of the big picture's pixels that fall on each pixel of the box.
void ShrinkInto(const win32::DibSection& big, int big_width, int big_height, const Rect& box, PixelImage* picture) {
  for (int y = 0; y < box.height(); ++y) {
    const int y0 = y * big_height / box.height(), y1 = std::max(y0 + 1, (y + 1) * big_height / box.height());
    for (int x = 0; x < box.width(); ++x) {
      const int x0 = x * big_width / box.width(), x1 = std::max(x0 + 1, (x + 1) * big_width / box.width());
      uint32_t sum[3] = {0, 0, 0}, count = 0;
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const uint32_t pixel = big.bits()[static_cast<size_t>(sy) * big_width + sx];
          for (int c = 0; c < 3; ++c) sum[c] += pixel >> (8 * c) & 0xFF;
          ++count;
        }
      }
      const int px = box.left + x, py = box.top + y;
      if (px < 0 || py < 0 || px >= picture->width || py >= picture->height) continue;
      picture->pixels[static_cast<size_t>(py) * picture->width + px] =
          0xFF000000u | (sum[2] / count) << 16 | (sum[1] / count) << 8 | sum[0] / count;
    }
  }
}

}  // namespace

// The text is laid out at its own size in a box larger by 1 / zoom, then shrunk into
// the box: the control prints at the device's resolution whatever its zoom.
bool DrawRichText(const std::string& rtf, float zoom, const Rect& box, PixelImage* picture) {
  const wchar_t* control_class = RichEditClass();
  const float scale = zoom > 0 && zoom <= 1 ? zoom : 1;
  const int width = static_cast<int>(box.width() / scale), height = static_cast<int>(box.height() / scale);
  if (control_class == nullptr || width <= 0 || height <= 0) return false;
  HWND control = CreateWindowExW(0, control_class, L"", WS_POPUP | ES_MULTILINE | ES_READONLY, 0, 0, width, height,
                                 nullptr, nullptr, nullptr, nullptr);
  if (control == nullptr) return false;
  StreamSource source{&rtf, 0};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadStream};
  const LRESULT read = SendMessageW(control, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  win32::DibSection big(width, height);
  bool drawn = false;
  if (read > 0 && stream.dwError == 0 && big.ok()) {
    const bool inside = box.left >= 0 && box.top >= 0 && box.left < picture->width && box.top < picture->height;
    const uint32_t paper =
        inside ? picture->pixels[static_cast<size_t>(box.top) * picture->width + box.left] & 0xFFFFFF : 0xFFFFFF;
    std::fill(big.bits(), big.bits() + static_cast<size_t>(width) * height, paper);
    const int dpi_x = GetDeviceCaps(big.dc(), LOGPIXELSX) > 0 ? GetDeviceCaps(big.dc(), LOGPIXELSX) : 96;
    const int dpi_y = GetDeviceCaps(big.dc(), LOGPIXELSY) > 0 ? GetDeviceCaps(big.dc(), LOGPIXELSY) : 96;
    FORMATRANGE range{};
    range.hdc = big.dc();
    range.hdcTarget = big.dc();
    range.rc = {0, 0, width * kTwipsPerInch / dpi_x, height * kTwipsPerInch / dpi_y};
    range.rcPage = range.rc;
    range.chrg = {0, -1};
    SendMessageW(control, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    SendMessageW(control, EM_FORMATRANGE, FALSE, 0);  // frees the control's cached layout
    GdiFlush();
    // A control that printed nothing (Wine's, into a memory picture) leaves the preview
    // to the plain text.
    const uint32_t* bits = big.bits();
    drawn = std::any_of(bits, bits + static_cast<size_t>(width) * height,
                        [&](uint32_t pixel) { return (pixel & 0xFFFFFF) != paper; });
    if (drawn) ShrinkInto(big, width, height, box, picture);
  }
  DestroyWindow(control);
  return drawn;
}

}  // namespace px::os
