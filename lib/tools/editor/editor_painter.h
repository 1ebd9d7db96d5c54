// What the capture editor paints over the frozen screen: the annotations in their
// order (every mosaic, then every highlighter, then the others), the selection, the
// caret, the dim bands outside the region, its border and its handles.
#pragma once

#include "tools/editor/editor_model.h"

namespace px::ScreenCapturer {

constexpr uint32_t kDimColour = 0x78000000;
constexpr uint32_t kRegionColour = 0xFF0096FF;

// Draws the annotations in paint order; those whose bounds miss `clip` are left out.
void PaintAnnotations(Canvas& canvas, const AnnotationList& annotations, const PixelImage* mosaic,
                      const IntRect& clip);

// Paints the part `clip` of the editor (over the screen copy already in place there).
void PaintEditor(Canvas& canvas, const EditorModel& model, const PixelImage* mosaic, const IntRect& clip);

}  // namespace px::ScreenCapturer
