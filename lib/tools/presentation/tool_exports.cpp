// The screen tools' exports: each reaches the tools of the running library and does
// nothing before PX_InitLib or after PX_FreeLib.
#include "pxlib.h"
#include "tools/presentation/screen_tools.h"
#include "tools/presentation/tool_cursors.h"

namespace {

using px::tools::presentation::ActiveScreenTools;
using px::tools::presentation::ScreenTools;

}  // namespace

// Each export looks up the active tools once. A null result, before PX_InitLib or after
// PX_FreeLib, makes the call do nothing. The first argument is ignored.
extern "C" PXLIB_API void PX_ToggleHighlight(int, int hideOnly) {
  if (ScreenTools* tools = ActiveScreenTools()) tools->ToggleHighlight(hideOnly);
}

// The middle argument is ignored; colourMode and show pass through unchanged.
extern "C" PXLIB_API void PX_ToggleLaserPen(int colourMode, int, int show) {
  if (ScreenTools* tools = ActiveScreenTools()) tools->ToggleLaserPen(colourMode, show);
}

// Without active tools this reports 0; otherwise it reports 1 while the laser pen shows.
extern "C" PXLIB_API int PX_IsLaserPenOn(void) {
  ScreenTools* tools = ActiveScreenTools();
  return tools != nullptr && tools->LaserPenOn() ? 1 : 0;
}

extern "C" PXLIB_API void PX_ToggleSpotLight(int clickThrough, int hideOnly) {
  if (ScreenTools* tools = ActiveScreenTools()) tools->ToggleSpotlight(clickThrough, hideOnly);
}

extern "C" PXLIB_API int PX_IsSpotLightOn(void) {
  ScreenTools* tools = ActiveScreenTools();
  return tools != nullptr && tools->SpotlightOn() ? 1 : 0;
}

extern "C" PXLIB_API void PX_ToggleMag(int hideOnly) {
  if (ScreenTools* tools = ActiveScreenTools()) tools->ToggleMagnifier(hideOnly);
}

// Works before PX_InitLib too; the tools take the cursors when they show.
extern "C" PXLIB_API void PX_SetCutCursor(unsigned cutCursorId, PX_HANDLE, const unsigned* penCursorIds, PX_HANDLE*) {
  // The cursors live in a static outside ScreenTools, which is why this export needs no active
  // tools.
  px::tools::presentation::ToolCursors& cursors = px::tools::presentation::Cursors();
  cursors.cut.store(cutCursorId);
  // A null penCursorIds clears all six pen cursors; otherwise it must hold at least six entries,
  // one per highlighter colour. Both handle arguments are ignored.
  for (size_t i = 0; i < cursors.pens.size(); ++i) cursors.pens[i].store(penCursorIds == nullptr ? 0 : penCursorIds[i]);
}

extern "C" PXLIB_API void PX_ToggleSnap(int mode, int hideOnly, int notifyOnCopy) {
  if (ScreenTools* tools = ActiveScreenTools()) tools->ToggleSnap(mode, hideOnly, notifyOnCopy);
}

// The string argument is ignored; only capture reaches SaveSnap.
extern "C" PXLIB_API void PX_SaveSnap(const PX_CHAR*, int capture) {
  if (ScreenTools* tools = ActiveScreenTools()) tools->SaveSnap(capture);
}
