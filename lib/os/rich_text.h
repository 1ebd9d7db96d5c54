// Rich text ("Rich Text Format") drawn into a picture, as the system's rich edit control
// lays it out: previews of copies made in word processors. Call it on a thread that may
// own a hidden window for the time of the call (a window thread of the library).
#pragma once

#include <string>

#include "os/canvas.h"
#include "os/window.h"

namespace px::os {

// Draws `rtf` into `box` of `picture` (whose other pixels stay), scaled by `zoom`
// (1 = as written, 0.6 = 60 %), and leaves every pixel of the box opaque. False, with the
// picture unchanged, when the text is not rich text the control takes, or the system
// cannot draw it or drew nothing.
bool DrawRichText(const std::string& rtf, float zoom, const Rect& box, PixelImage* picture);

}  // namespace px::os
