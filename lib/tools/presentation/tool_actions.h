// The action codes that drive the screen tools: 14 the laser pen or the spotlight by
// how long the button is held (byte 0 the spotlight's click-through), 17 the
// highlighter on press, 18 the region snap on release (byte 0 the mode, byte 1 the copy
// notice), 20 the magnifier on press (byte 0 its hide-only word).
#pragma once

#include <cstdint>

namespace px::tools::presentation {

// Runs one edge of `code`; does nothing for other codes or while no tools run.
void RunToolAction(uint8_t code, const uint8_t* parameters, bool pressed);

}  // namespace px::tools::presentation
