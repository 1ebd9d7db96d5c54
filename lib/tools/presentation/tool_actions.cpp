/*
 * Turns an action code and its parameter bytes into ScreenTools calls, acting on the press or the
 * release edge as each code needs.
 */
#include "tools/presentation/tool_actions.h"

#include "tools/presentation/screen_tools.h"

namespace px::tools::presentation {

void RunToolAction(uint8_t code, const uint8_t* p, bool pressed) {
  ScreenTools* tools = ActiveScreenTools();
  if (tools == nullptr) return;
  switch (code) {
    case 14:
      if (pressed) return tools->HoldPress();
      // Code 14 acts on both edges: the press arms the hold and the release passes byte 0 as
      // click-through.
      return tools->HoldRelease(p[0]);
    case 17:
      if (pressed) tools->ToggleHighlight(0);
      return;
    case 18:
      if (!pressed) tools->ToggleSnap(p[0], 0, p[1]);
      return;
    case 20:
      if (pressed) tools->ToggleMagnifier(p[0]);
      return;
  }
}

}  // namespace px::tools::presentation
