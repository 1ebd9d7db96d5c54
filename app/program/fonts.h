// The program's drawing font: its face, picked from what is installed, and its size
// from the work area; both are handed to the library as well.
#pragma once

#include <functional>

#include "config/text.h"

namespace px::program {

// "Tahoma" unless a family named "Meiryo2" is installed (then that one), else
// "微軟正黑體", else "微軟雅黑" when installed.
config::Text DrawingFontFace(const std::function<bool(const config::Text& family)>& installed);

// A hundredth of the work area's width, at least 14.
int DrawingFontSize(int work_area_width);

// The pop-up lists' face for a language: "Malgun Gothic" for 1042, "Meiryo" for 1041,
// otherwise the drawing face.
config::Text PopupFontFace(int language, const config::Text& drawing_face);

}  // namespace px::program
