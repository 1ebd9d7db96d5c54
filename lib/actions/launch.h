// Opening programs, documents and URLs.
#pragma once

#include "os/platform.h"

namespace px::actions {

// Opens `file` with `verb` (empty: the default verb) in a normal window.
void ShellOpen(const os::Text& verb, const os::Text& file);

// Starts the Copilot application, or its web page when it is not installed.
void LaunchCopilot();

// True when the foreground window belongs to Photoshop.
bool IsPhotoshopForeground();

}  // namespace px::actions
