/*
 * Keeps the host's cursor identifiers in one process-wide static and loads a host cursor into a
 * tool window, falling back to the arrow.
 */
#include "tools/presentation/tool_cursors.h"

#include <utility>

#include "core/settings.h"

namespace px::tools::presentation {

ToolCursors& Cursors() {
  static ToolCursors cursors;
  return cursors;
}

os::ModuleId CursorModule() { return core::Settings().module_instance.load(); }

void ShowHostCursor(os::WindowPort& windows, os::Window& window, uint32_t resource, int size,
                    std::unique_ptr<os::CursorImage>& shown) {
  std::unique_ptr<os::CursorImage> cursor = windows.LoadResourceCursor(CursorModule(), resource, size);
  // When loading or setting fails, the arrow shows and the loaded cursor is released, so `shown`
  // ends empty.
  if (cursor == nullptr || !window.SetCursorImage(cursor.get())) {
    window.SetCursorShape(os::CursorShape::kArrow);
    cursor.reset();
  }
  shown = std::move(cursor);  // the cursor it replaces shows no more
}

// A monitor 2300 wide gets 48 pixels and one 2560 wide gets 64.
int CutCursorSize(int monitor_width) { return monitor_width <= 2300 ? 48 : 64; }

}  // namespace px::tools::presentation
