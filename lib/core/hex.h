#pragma once

#include "os/platform.h"

namespace px::core {

// The value of the hexadecimal digits in `text`; other characters are skipped and
// the result wraps as a 32-bit signed integer.
int32_t HexDigitsValue(const os::Text& text);

}  // namespace px::core
