// The system's magnification library, loaded at run time: some systems lack it (Wine has
// none), and there the magnifier copies the screen itself. Reached through
// os::Magnification(), like the tool system port.
#pragma once

#include "os/platform.h"
#include "os/window.h"

namespace px::os {

class MagnificationPort {
 public:
  virtual ~MagnificationPort() = default;
  // Loads and initialises the library once (any thread); true when it and every entry
  // point the lens needs are there.
  virtual bool Available() = 0;
  // On `host`'s owner thread, once the library is available: fills `host` (a lens
  // `side` pixels square, made round) with a magnifier control that leaves `host` out of
  // what it shows. Returns the control, 0 on failure.
  virtual WindowId AttachLens(WindowId host, int side) = 0;
  // On the owner thread: shows `host` at `area` (`side` square) with `control`
  // showing the screen's `source` (physical pixels) scaled by `scale_x` and `scale_y`.
  virtual bool ShowLens(WindowId host, WindowId control, const Rect& area, const Rect& source, float scale_x,
                        float scale_y) = 0;
};

MagnificationPort& Magnification();

}  // namespace px::os
