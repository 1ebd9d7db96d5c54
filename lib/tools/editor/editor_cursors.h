// The capture editor's own cursors, drawn anti-aliased into square pictures with the
// hotspot at the centre: the crosshair, and the rings that show the width of the pen
// and of the highlighter and mosaic brushes.
#pragma once

#include "tools/editor/editor_model.h"

namespace px::ScreenCapturer {

// How far a cursor's drawing reaches from the centre: the crosshair's half-length, or
// a ring's radius for the tool at the size level.
float CrosshairReach(int toolbar_height);
float RingRadius(EditorCursor cursor, int size_level);

// The side of the square picture: 2 × reach + 16, rounded up to an even number.
int CursorSide(float reach);

// Draws a cursor of `side` pixels: kCrosshair, kPenRing or kHighlighterRing.
void DrawCursor(Canvas& canvas, EditorCursor cursor, float reach, int side);

}  // namespace px::ScreenCapturer
