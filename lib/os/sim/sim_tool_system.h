// The simulated desktop folder and its files: folders and PNG files kept in memory (a
// written picture is kept as its pixels), a settable local time, a folder that refuses
// writes, and the area the cursor is confined to.
#pragma once

#include <map>
#include <mutex>
#include <set>

#include "os/tool_system.h"

namespace px::sim {

class SimToolSystem : public os::ToolSystemPort {
 public:
  os::Text DesktopFolder() override;
  bool MakeFolder(const os::Text& path) override;
  bool FileExists(const os::Text& path) override;
  bool WritePng(const os::Text& path, const os::PixelImage& image) override;
  os::LocalTime Now() override;
  bool ConfineCursor(const os::Rect* area) override;

  void SetDesktopFolder(const os::Text& path);
  void SetNow(const os::LocalTime& time);
  // Folders and files can no longer be made or written (a read-only desktop).
  void SetReadOnly(bool read_only);
  // The pictures written, by path.
  std::map<os::Text, os::PixelImage> Files();
  std::set<os::Text> Folders();
  // The confinement now; false when the cursor is free.
  bool Confinement(os::Rect* area);
  // A desktop at "C:\\Users\\user\\Desktop", no files, 2024-03-05 14:07:09, the cursor free.
  void Reset();

 private:
  std::mutex lock_;
  os::Text desktop_ = u"C:\\Users\\user\\Desktop";
  os::LocalTime now_{2024, 3, 5, 14, 7, 9};
  bool read_only_ = false;
  std::map<os::Text, os::PixelImage> files_;
  std::set<os::Text> folders_;
  bool confined_ = false;
  os::Rect confinement_;
};

SimToolSystem& ToolSystem();

}  // namespace px::sim
