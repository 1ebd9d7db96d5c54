// The cursors a host names for the screen tools (PX_SetCutCursor): resource identifiers
// of the host's module (PX_SetHinst), copied, kept for the life of the module so that a
// host may name them before PX_InitLib. 0 = none: the tool shows the arrow and draws its
// own mark (the highlighter's disc, the snap's crosshair).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "os/platform.h"
#include "os/window.h"

namespace px::tools::presentation {

struct ToolCursors {
  std::atomic<uint32_t> cut{0};
  std::array<std::atomic<uint32_t>, 6> pens{};  // by highlighter colour
};

ToolCursors& Cursors();

// The module the cursors come from.
os::ModuleId CursorModule();

// Owner thread of `window`: shows the host's cursor `resource` (0: none) at `size` pixels
// over it, kept in `shown` while it shows; the arrow, and `shown` empty, when there is
// none or it cannot be loaded.
void ShowHostCursor(os::WindowPort& windows, os::Window& window, uint32_t resource, int size,
                    std::unique_ptr<os::CursorImage>& shown);

// The snap's cut cursor: 48 pixels on monitors up to 2300 pixels wide, else 64.
int CutCursorSize(int monitor_width);

}  // namespace px::tools::presentation
