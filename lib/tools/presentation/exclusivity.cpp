/*
 * Gives the Bit() mask of tools to hide before a tool shows: the other exclusive tools plus the
 * laser pen, and nothing for the laser pen.
 */
#include "tools/presentation/exclusivity.h"

namespace px::tools::presentation {

uint32_t ToolsHiddenBy(Tool shown) {
  constexpr uint32_t kExclusive = Bit(Tool::kHighlighter) | Bit(Tool::kSpotlight) | Bit(Tool::kMagnifier) |
                                  Bit(Tool::kSnap);
  if (shown == Tool::kLaserPen) return 0;
  return (kExclusive & ~Bit(shown)) | Bit(Tool::kLaserPen);
}

}  // namespace px::tools::presentation
