/*
 * Guards the two text settings with one mutex and hands back copies, so no caller holds a
 * reference past the lock; Settings returns a single instance made on first use.
 */
#include "core/settings.h"

#include <utility>

namespace px::core {

os::Text LibrarySettings::ErrorText() const {
  std::lock_guard<std::mutex> hold(text_lock_);
  return error_text_;
}

void LibrarySettings::SetErrorText(os::Text text) {
  std::lock_guard<std::mutex> hold(text_lock_);
  error_text_ = std::move(text);
}

os::Text LibrarySettings::FontFace() const {
  std::lock_guard<std::mutex> hold(text_lock_);
  return font_face_;
}

void LibrarySettings::SetFontFace(os::Text face) {
  std::lock_guard<std::mutex> hold(text_lock_);
  font_face_ = std::move(face);
}

LibrarySettings& Settings() {
  static LibrarySettings settings;
  return settings;
}

}  // namespace px::core
