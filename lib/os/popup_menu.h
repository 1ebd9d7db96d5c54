// The popup menu port: a menu of owner-drawn entries tracked at a point until the user
// chooses or cancels, and the file dialog that picks a program. Both run a modal loop
// on the calling thread (which must own windows: the ring's thread), and return when
// the user is done.
#pragma once

#include <cstdint>
#include <vector>

#include "os/canvas.h"
#include "os/platform.h"

namespace px::os {

struct MenuEntry {
  enum class Kind : uint8_t { kCommand, kSubmenu, kSeparator };
  Kind kind = Kind::kCommand;
  uint32_t command = 0;  // kCommand: what Track returns when it is chosen (never 0)
  uintptr_t tag = 0;     // handed back to the painter
  std::vector<MenuEntry> children;  // kSubmenu
};

// Measures and draws the entries (all but separators), on the tracking thread.
class MenuPainter {
 public:
  virtual ~MenuPainter() = default;
  virtual SizeF Measure(uintptr_t tag, TextMeasurer& measurer) = 0;
  virtual void Draw(uintptr_t tag, Canvas& canvas, const RectF& box, bool selected) = 0;
};

class PopupMenuPort {
 public:
  virtual ~PopupMenuPort() = default;
  // Shows the menu at `screen` and returns the chosen entry's command; 0 when the user
  // cancelled or the menu could not be shown.
  virtual uint32_t Track(const std::vector<MenuEntry>& entries, Point screen, MenuPainter& painter) = 0;
  // The file-open dialog for one program ("*.exe", paths up to 260 characters) under
  // the filter name `filter_name`; false when cancelled or failed.
  virtual bool ChooseProgramFile(const Text& filter_name, Text* path) = 0;
};

PopupMenuPort& PopupMenus();

}  // namespace px::os
