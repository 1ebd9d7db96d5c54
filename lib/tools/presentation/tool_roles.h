// The window roles of the screen tools, by which tests and the gallery find them
// (px_libraryWindow): the highlighter's canvas, the laser dot, the first spotlight
// shade, the magnifier lens and the snap overlay.
#pragma once

#include "os/window.h"

namespace px::tools::presentation {

constexpr os::WindowRole kHighlighterRole = static_cast<os::WindowRole>(5);
constexpr os::WindowRole kLaserDotRole = static_cast<os::WindowRole>(6);
constexpr os::WindowRole kSpotlightRole = static_cast<os::WindowRole>(7);
constexpr os::WindowRole kMagnifierRole = static_cast<os::WindowRole>(8);
constexpr os::WindowRole kSnapRole = static_cast<os::WindowRole>(9);

}  // namespace px::tools::presentation
