// Paints the adjustment panel into a canvas of its size: a dark rounded square with four
// rounded segments, each with its picture, the hovered one lit. The panel draws no text.
#pragma once

#include "actions/panel/panel_layout.h"
#include "os/canvas.h"

namespace px::actions::panel {

constexpr uint32_t kBackgroundFill = 0xC8181818;
constexpr uint32_t kBackgroundOutline = 0x80FFFFFF;
constexpr uint32_t kHoveredFill = 0xFF808080;
constexpr uint32_t kHoveredOutline = 0xFFFFFFFF;
constexpr uint32_t kSegmentOutline = 0x80808080;

// The picture of each segment; a null one is left out.
struct SegmentPictures {
  const os::PixelImage* segment[kSegments] = {};
};

void PaintPanel(os::Canvas& canvas, const PanelLayout& layout, int hovered, const SegmentPictures& pictures);

}  // namespace px::actions::panel
