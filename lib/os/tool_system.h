// What the screen tools need of the system beyond windows: the user's desktop folder,
// folders and PNG files in it, the local time for file names, and keeping the cursor
// on one monitor. Reached through os::ToolSystem(), like the clipboard port.
#pragma once

#include "os/canvas.h"
#include "os/platform.h"
#include "os/window.h"

namespace px::os {

// A moment of the local clock.
struct LocalTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;
};

class ToolSystemPort {
 public:
  virtual ~ToolSystemPort() = default;
  // The user's desktop folder, without a trailing separator; empty when unknown.
  virtual Text DesktopFolder() = 0;
  // Creates the folder; true when it exists afterwards (an existing one is fine).
  virtual bool MakeFolder(const Text& path) = 0;
  virtual bool FileExists(const Text& path) = 0;
  // Writes `image` (straight ARGB, its alpha kept) as a PNG file, replacing one of that
  // name. False when the file could not be written.
  virtual bool WritePng(const Text& path, const PixelImage& image) = 0;
  virtual LocalTime Now() = 0;
  // Keeps the cursor inside `area`; null lets it go anywhere again.
  virtual bool ConfineCursor(const Rect* area) = 0;
};

ToolSystemPort& ToolSystem();

}  // namespace px::os
