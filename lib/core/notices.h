// Short on-screen notices (a brightness value, "Saved !!", the path of a saved
// picture): what actions and tools ask of the notification window, which implements it.
#pragma once

#include "os/platform.h"

namespace px::core {

class NoticeSink {
 public:
  virtual ~NoticeSink() = default;
  // Shows `text` for `duration_ms` milliseconds, then fades it out. x = y = -1 centres
  // the label on the monitor under the cursor; other values place its top-left corner.
  // Returns at once: the notification window's own thread shows it. Callable from any
  // thread; a new notice replaces the one showing.
  virtual void Notify(const os::Text& text, int duration_ms, int x, int y) = 0;
};

}  // namespace px::core
