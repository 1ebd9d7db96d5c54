/*
 * Picks the drawing face as the first installed of three families, else Tahoma, and sizes it by
 * work-area width: 1280 gives 12, raised to 14.
 */
#include "program/fonts.h"

#include <algorithm>

namespace px::program {

config::Text DrawingFontFace(const std::function<bool(const config::Text& family)>& installed) {
  for (const char16_t* face : {u"Meiryo2", u"微軟正黑體", u"微軟雅黑"}) {
    if (installed(face)) return face;
  }
  return u"Tahoma";
}

int DrawingFontSize(int work_area_width) { return std::max(14, work_area_width / 100); }

config::Text PopupFontFace(int language, const config::Text& drawing_face) {
  if (language == 1042) return u"Malgun Gothic";
  if (language == 1041) return u"Meiryo";
  return drawing_face;
}

}  // namespace px::program
