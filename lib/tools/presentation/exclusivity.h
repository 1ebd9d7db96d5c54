// Which screen tools one tool hides when it shows: the highlighter, the spotlight, the
// magnifier and the region snap show one at a time, and each of them hides the laser
// pen; the laser pen hides nothing.
#pragma once

#include <cstdint>

namespace px::tools::presentation {

enum class Tool : uint8_t { kHighlighter, kLaserPen, kSpotlight, kMagnifier, kSnap };

constexpr uint32_t Bit(Tool tool) { return 1u << static_cast<uint32_t>(tool); }

// The tools to hide before `shown` shows, as Bit()s.
uint32_t ToolsHiddenBy(Tool shown);

}  // namespace px::tools::presentation
