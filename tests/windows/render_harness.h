// Rendering into pictures for tests of what the library draws: a drawing routine gets a
// 32-bit ARGB bitmap, the test gets its pixels back to probe. GDI+ under Wine draws
// shapes without anti-aliasing and smooths text, so probe well inside or outside
// strokes and compare shapes with tolerances.
//
// With the environment variable PX_RENDER_PNG set, every rendering is also written as
// render-output/<suite>.<test>[.<tag>].png in the current folder (ctest's test folder).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <gdiplus.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace px::test {

// ARGB pixels, rows top-down.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;

  uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

struct Area {
  int left, top, right, bottom;  // right and bottom excluded
};

// Runs `draw` on a width x height bitmap filled with `background`, with anti-aliasing
// on, and hands back the pixels. `tag` tells several renderings of one test apart.
Pixels Render(int width, int height, uint32_t background, const std::function<void(Gdiplus::Graphics&)>& draw,
              const std::string& tag = "");

// Whether every channel (alpha included) is within `tolerance` of the expected one.
bool Near(uint32_t actual, uint32_t expected, int tolerance = 8);

// Pixels in the area within `tolerance` of `colour`.
int CountNear(const Pixels& pixels, const Area& area, uint32_t colour, int tolerance = 8);

// Pixels of the whole picture outside `keep` that differ from `colour` at all.
int CountChangedOutside(const Pixels& pixels, const Area& keep, uint32_t colour);

// "AARRGGBB", for messages.
std::string Hex(uint32_t argb);

}  // namespace px::test
