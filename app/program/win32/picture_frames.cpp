/*
 * Reads the per-frame delays of a multi-frame picture from its GDI+ frame-delay property.
 */
#include "program/win32/picture_frames.h"

#include <algorithm>
#include <cstdint>

#include "program/frame_player.h"

namespace px::program::win32 {

std::vector<int> FrameDelays(PX_PICTURE& picture) {
  const UINT count = picture.GetFrameCount(&Gdiplus::FrameDimensionTime);
  if (count < 2) return {};
  // The delays start prefilled, so frames the property does not cover keep kMissingFrameDelay.
  std::vector<int> delays(count, kMissingFrameDelay);
  const UINT size = picture.GetPropertyItemSize(PropertyTagFrameDelay);
  if (size < sizeof(Gdiplus::PropertyItem)) return delays;
  std::vector<uint8_t> buffer(size);
  auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
  if (picture.GetPropertyItem(PropertyTagFrameDelay, size, item) != Gdiplus::Ok) return delays;
  // The count caps the copy. For 5 frames and a 12-byte value, 3 delays are copied and frames 3
  // and 4 stay missing.
  const UINT values = std::min<UINT>(count, item->length / sizeof(LONG));
  const LONG* value = static_cast<const LONG*>(item->value);
  for (UINT i = 0; i < values; ++i) delays[i] = static_cast<int>(value[i]);
  return delays;
}

}  // namespace px::program::win32
