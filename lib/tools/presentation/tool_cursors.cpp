#include "tools/presentation/tool_cursors.h"

#include "core/settings.h"

namespace px::tools::presentation {

ToolCursors& Cursors() {
  static ToolCursors cursors;
  return cursors;
}

os::ModuleId CursorModule() { return core::Settings().module_instance.load(); }

int CutCursorSize(int monitor_width) { return monitor_width <= 2300 ? 48 : 64; }

}  // namespace px::tools::presentation
