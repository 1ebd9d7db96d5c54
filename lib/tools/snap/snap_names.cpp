/*
 * Builds the folder, the file names and a free path by joining text. SnapPath tries numbered names
 * in turn, using the caller's exists test.
 */
#include "tools/snap/snap_names.h"

#include <cstdio>
#include <string>

namespace px::tools::snap {
namespace {

// More copies in one second than this means something else fills the folder.
constexpr int kMaxCopies = 100;

// Widens byte by byte, which holds because the names built here are only ASCII letters, digits and
// punctuation.
os::Text Widen(const std::string& text) { return os::Text(text.begin(), text.end()); }

}  // namespace

os::Text SnapFolder(const os::Text& desktop) { return desktop + u"\\Screen Snap"; }

os::Text SnapFileName(const os::LocalTime& time, int copy) {
  char name[64];
  std::snprintf(name, sizeof(name), "screen_%04d-%02d-%02d_%02dh%02dm%02ds", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  std::string text = name;
  // Copy 1 is the bare name; copy 3 appends " (3)" before ".png".
  if (copy > 1) text += " (" + std::to_string(copy) + ")";
  return Widen(text + ".png");
}

os::Text SnapPath(const os::Text& folder, const os::LocalTime& time, const os::Text& saved_as,
                  const std::function<bool(const os::Text&)>& exists) {
  for (int copy = 1; copy <= kMaxCopies; ++copy) {
    const os::Text path = folder + u"\\" + SnapFileName(time, copy);
    // The earlier save of this capture is taken even though it exists, so saving it again rewrites
    // that file instead of adding a copy.
    if (path == saved_as || !exists(path)) return path;
  }
  // Once all 100 names are taken, the result is empty, and SavePicture reports it as a failed
  // save.
  return {};
}

}  // namespace px::tools::snap
