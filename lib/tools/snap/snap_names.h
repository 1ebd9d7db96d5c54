// Where a saved snap goes: "Screen Snap" in the desktop folder, one PNG file per save
// named from the local date and time on the 24-hour clock
// ("screen_2024-03-05_14h07m09s.png"), whatever the user's locale.
#pragma once

#include <functional>

#include "os/platform.h"
#include "os/tool_system.h"

namespace px::tools::snap {

os::Text SnapFolder(const os::Text& desktop);

// The file name of a save at `time`; `copy` 2 and up adds " (2)" and so on.
os::Text SnapFileName(const os::LocalTime& time, int copy);

// The path for saving the retained capture at `time` into `folder`: the name of that
// second, else the first numbered copy no file takes, so that another picture is never
// overwritten; `saved_as` (where this same capture was saved before) is taken again.
// Empty when every candidate is taken.
os::Text SnapPath(const os::Text& folder, const os::LocalTime& time, const os::Text& saved_as,
                  const std::function<bool(const os::Text&)>& exists);

}  // namespace px::tools::snap
