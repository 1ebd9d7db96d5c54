#pragma once

#include "os/platform.h"

namespace px::core {

// True when `build` is a decimal build number above 21999. Text that is not a plain
// decimal number counts as an older system.
bool IsWindows11Build(const os::Text& build);

}  // namespace px::core
