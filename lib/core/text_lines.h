// Text laid out in lines of a given width, for windows that show plain text left
// aligned: previews of copied text, the translator's answer.
#pragma once

#include <vector>

#include "os/canvas.h"

namespace px::core {

// The lines of `text` in `width`: it breaks at line breaks ("\r\n", "\n" or "\r") and
// wraps before a word that would overflow; a word wider than the whole width is cut
// where it overflows (never inside a surrogate pair). Only the first `max_lines` lines
// are made, so a long text costs no more than what shows; when the text goes on past
// them and `ellipsis` is set, the last line ends in "…" within the width.
std::vector<os::Text> WrapLines(os::TextMeasurer& measurer, const os::Text& text, const os::FontSpec& font,
                                float width, int max_lines, bool ellipsis);

}  // namespace px::core
