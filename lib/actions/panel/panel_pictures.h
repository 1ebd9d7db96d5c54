// The pictures of the panel's segments: PNG resources of the library's own module,
// decoded once and kept.
#pragma once

#include <map>

#include "actions/panel/panel_painter.h"

namespace px::actions::panel {

class PanelPictures {
 public:
  // Decodes every segment picture not decoded yet; one that cannot be found or decoded
  // stays missing. On Windows it needs GDI+ running (the panel's window holds it).
  void Load();
  // The pictures by segment, in image-editor mode or not; a missing one is null.
  SegmentPictures For(bool editor_mode) const;

 private:
  std::map<unsigned, os::PixelImage> images_;
};

}  // namespace px::actions::panel
