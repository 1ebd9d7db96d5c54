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

}  // namespace

bool DrawRichText(const std::string& rtf, float zoom, const Rect& box, PixelImage* picture) {
  const wchar_t* control_class = RichEditClass();
  if (control_class == nullptr || box.width() <= 0 || box.height() <= 0) return false;
  HWND control = CreateWindowExW(0, control_class, L"", WS_POPUP | ES_MULTILINE | ES_READONLY, 0, 0, box.width(),
                                 box.height(), nullptr, nullptr, nullptr, nullptr);
  if (control == nullptr) return false;
  StreamSource source{&rtf, 0};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadStream};
  const LRESULT read = SendMessageW(control, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  bool drawn = false;
  win32::DibSection surface(box.width(), box.height());
  if (read > 0 && stream.dwError == 0 && surface.ok()) {
    for (int y = 0; y < box.height(); ++y) {
      for (int x = 0; x < box.width(); ++x) {
        const int px = box.left + x, py = box.top + y;
        const bool inside = px >= 0 && py >= 0 && px < picture->width && py < picture->height;
        surface.bits()[static_cast<size_t>(y) * box.width() + x] =
            inside ? picture->pixels[static_cast<size_t>(py) * picture->width + px] & 0xFFFFFF : 0xFFFFFF;
      }
    }
    const int dpi_x = GetDeviceCaps(surface.dc(), LOGPIXELSX) > 0 ? GetDeviceCaps(surface.dc(), LOGPIXELSX) : 96;
    const int dpi_y = GetDeviceCaps(surface.dc(), LOGPIXELSY) > 0 ? GetDeviceCaps(surface.dc(), LOGPIXELSY) : 96;
    // The zoom scales the device context: the control lays the text out for the box made
    // larger by 1 / zoom, and GDI draws it smaller by zoom.
    const float scale = zoom > 0 ? zoom : 1;
    FORMATRANGE range{};
    range.hdc = surface.dc();
    range.hdcTarget = surface.dc();
    range.rc = {0, 0, static_cast<LONG>(box.width() * kTwipsPerInch / dpi_x / scale),
                static_cast<LONG>(box.height() * kTwipsPerInch / dpi_y / scale)};
    range.rcPage = range.rc;
    range.chrg = {0, -1};
    SetMapMode(surface.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(surface.dc(), 1000, 1000, nullptr);
    SetViewportExtEx(surface.dc(), static_cast<int>(1000 * scale), static_cast<int>(1000 * scale), nullptr);
    SendMessageW(control, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    SendMessageW(control, EM_FORMATRANGE, FALSE, 0);  // frees the control's cached layout
    GdiFlush();
    for (int y = 0; y < box.height(); ++y) {
      for (int x = 0; x < box.width(); ++x) {
        const int px = box.left + x, py = box.top + y;
        if (px < 0 || py < 0 || px >= picture->width || py >= picture->height) continue;
        picture->pixels[static_cast<size_t>(py) * picture->width + px] =
            0xFF000000u | surface.bits()[static_cast<size_t>(y) * box.width() + x];
      }
    }
    drawn = true;
  }
  DestroyWindow(control);
  return drawn;
}

}  // namespace px::os
