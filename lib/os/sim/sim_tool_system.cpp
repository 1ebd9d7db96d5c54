/*
 * Keeps an in-memory desktop for the tool: a set of folder paths, a map from file path to the
 * pixels written, a settable local time and the cursor confinement, all behind lock_. Tests
 * configure it through the Set calls and read the outcome through Files, Folders and Confinement.
 * The process-wide instance from sim::ToolSystem serves os::ToolSystem.
 */
#include "os/sim/sim_tool_system.h"

namespace px::sim {

os::Text SimToolSystem::DesktopFolder() {
  std::lock_guard<std::mutex> hold(lock_);
  return desktop_;
}

bool SimToolSystem::MakeFolder(const os::Text& path) {
  std::lock_guard<std::mutex> hold(lock_);
  // A folder that already exists counts as made, even when read-only or when no desktop is set.
  // Paths are compared exactly, and no parent folder is checked.
  if (folders_.count(path) != 0) return true;
  if (read_only_ || desktop_.empty()) return false;
  folders_.insert(path);
  return true;
}

bool SimToolSystem::FileExists(const os::Text& path) {
  std::lock_guard<std::mutex> hold(lock_);
  return files_.count(path) != 0;
}

bool SimToolSystem::WritePng(const os::Text& path, const os::PixelImage& image) {
  std::lock_guard<std::mutex> hold(lock_);
  const size_t separator = path.rfind(u'\\');
  // The parent is everything before the last backslash, and it must have been made with exactly
  // that text. For example, C:\D\a.png needs folder C:\D, and a path with no backslash fails.
  // Writing to an existing path overwrites its pixels.
  if (read_only_ || separator == os::Text::npos || folders_.count(path.substr(0, separator)) == 0) return false;
  files_[path] = image;
  return true;
}

os::LocalTime SimToolSystem::Now() {
  std::lock_guard<std::mutex> hold(lock_);
  return now_;
}

bool SimToolSystem::ConfineCursor(const os::Rect* area) {
  std::lock_guard<std::mutex> hold(lock_);
  // A null area frees the cursor but keeps the old rectangle, which Confinement then ignores. This
  // call never fails.
  confined_ = area != nullptr;
  if (area != nullptr) confinement_ = *area;
  return true;
}

void SimToolSystem::SetDesktopFolder(const os::Text& path) {
  std::lock_guard<std::mutex> hold(lock_);
  desktop_ = path;
}

void SimToolSystem::SetNow(const os::LocalTime& time) {
  std::lock_guard<std::mutex> hold(lock_);
  now_ = time;
}

void SimToolSystem::SetReadOnly(bool read_only) {
  std::lock_guard<std::mutex> hold(lock_);
  read_only_ = read_only;
}

std::map<os::Text, os::PixelImage> SimToolSystem::Files() {
  std::lock_guard<std::mutex> hold(lock_);
  return files_;
}

std::set<os::Text> SimToolSystem::Folders() {
  std::lock_guard<std::mutex> hold(lock_);
  return folders_;
}

bool SimToolSystem::Confinement(os::Rect* area) {
  std::lock_guard<std::mutex> hold(lock_);
  // area is written only while the cursor is confined, so on false it keeps whatever the caller
  // put there.
  if (confined_) *area = confinement_;
  return confined_;
}

void SimToolSystem::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  desktop_ = u"C:\\Users\\user\\Desktop";
  now_ = {2024, 3, 5, 14, 7, 9};
  read_only_ = false;
  files_.clear();
  folders_.clear();
  confined_ = false;
}

// Never destroyed, like the simulated platform.
SimToolSystem& ToolSystem() {
  static SimToolSystem* files = new SimToolSystem;
  return *files;
}

}  // namespace px::sim

namespace px::os {

ToolSystemPort& ToolSystem() { return sim::ToolSystem(); }

}  // namespace px::os
