// Rectangles as the window tests compare and print them: "(left,top)-(right,bottom)".
#pragma once

#include <string>

#include "os/window.h"

namespace px::test {

inline std::string PrintRect(const os::Rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

}  // namespace px::test
