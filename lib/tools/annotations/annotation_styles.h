// The colours and size levels the capture editor gives new annotations.
#pragma once

#include <cstdint>

namespace px::ScreenCapturer {

constexpr int kPaletteSize = 6;
constexpr uint32_t kPalette[kPaletteSize] = {0xFFEB2323, 0xFFFFB400, 0xFF1EC832, 0xFF1E8CFF, 0xFFFFFFFF, 0xFF191919};

// Small, medium, large.
constexpr int kSizeLevels = 3;
// Stroke width of rectangles, ellipses and arrows.
constexpr float kOutlineWidths[kSizeLevels] = {2.5f, 5, 9};
// Stroke width of the pen, half-width of the highlighter, radius of the mosaic.
constexpr float kStrokeWidths[kSizeLevels] = {12, 22, 36};
// Font size of text, as a share of half the toolbar's height.
constexpr float kTextScales[kSizeLevels] = {0.75f, 1, 1.4f};

inline float TextFontSize(int toolbar_height, int level) { return toolbar_height * 0.5f * kTextScales[level]; }

}  // namespace px::ScreenCapturer
