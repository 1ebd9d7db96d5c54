// The titles of the library's windows: a fixed prefix and a random number, so that no
// two processes' windows carry the same title.
#pragma once

#include "os/platform.h"

namespace px::core {

// `prefix` followed by a random number below 100000 ("GLPWIN1234").
os::Text RandomWindowTitle(const char16_t* prefix);

}  // namespace px::core
