// Small exports that the settings program shares with the library.
#include <cstring>

#include "core/hex.h"
#include "core/round_path.h"
#include "core/text.h"
#include "os/drawing.h"
#include "os/platform.h"
#include "os/window.h"

namespace {

// A resource found with zero bytes counts as missing.
bool FindResource(unsigned id, const char16_t* type, PX_HINSTANCE module, const uint8_t** data, uint32_t* size) {
  return px::os::Current().resources->Find(module, id, type, data, size) && *size > 0;
}

}  // namespace

// Returns the byte count and stores in `out` a copy allocated with new[]; 0, with `out` untouched,
// for a null `out` or a missing resource.
extern "C" PXLIB_API int PX_MISC_LoadBinaryFromID(unsigned id, uint8_t** out, PX_HINSTANCE module) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (out == nullptr || !FindResource(id, u"BINARY", module, &data, &size)) return 0;
  uint8_t* copy = new uint8_t[size];
  std::memcpy(copy, data, size);
  *out = copy;
  return static_cast<int>(size);
}

extern "C" PXLIB_API PX_PICTURE* PX_MISC_LoadPNGFromID(unsigned id, PX_HINSTANCE module) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  // Null when the resource is missing; otherwise whatever DecodePicture returns for the bytes.
  if (!FindResource(id, u"PNG", module, &data, &size)) return nullptr;
  return px::os::DecodePicture(data, size);
}

extern "C" PXLIB_API void PX_MISC_CreateRoundPath(PX_PATH& path, int x, int y, int width, int height, int radius,
                                                  int kind) {
  px::os::PathSegment segments[px::core::kMaxRoundSegments];
  // At most kMaxRoundSegments segments are appended to the caller's path.
  int count = px::core::RoundOutline(x, y, width, height, radius, kind, segments);
  px::os::AppendSegments(path, segments, count);
}

extern "C" PXLIB_API int PX_MISC_Hex2Dec(const PX_CHAR* text) {
  // No length cap, unlike other exported texts: every digit up to the terminator counts, wrapping
  // as in HexDigitsValue.
  constexpr size_t kUnbounded = static_cast<size_t>(-1);
  return px::core::HexDigitsValue(px::core::TextFrom(text, kUnbounded));
}

// px_libraryWindow casts the exported role number straight to WindowRole, so both numberings must
// agree.
static_assert(PX_WINDOW_NOTICE == static_cast<int>(px::os::WindowRole::kNotice), "window roles match");
static_assert(PX_WINDOW_ADJUSTMENT_PANEL == static_cast<int>(px::os::WindowRole::kAdjustmentPanel),
              "window roles match");
static_assert(PX_WINDOW_CLIPBOARD_HISTORY == static_cast<int>(px::os::WindowRole::kClipboardHistory),
              "window roles match");
static_assert(PX_WINDOW_TRANSLATOR == static_cast<int>(px::os::WindowRole::kTranslatorPopup), "window roles match");

extern "C" PXLIB_API PX_HWND px_libraryWindow(int role) {
  // The role's window, as the windows service reports it, handed over as an exported window
  // handle.
  const px::os::WindowId window = px::os::Current().windows->WindowOfRole(static_cast<px::os::WindowRole>(role));
  return reinterpret_cast<PX_HWND>(window);
}
