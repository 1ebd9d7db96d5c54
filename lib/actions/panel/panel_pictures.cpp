/*
 * Decodes the segment pictures of both modes into a map keyed by picture id and hands out pointers
 * into that map; an id that both modes use is decoded once.
 */
#include "actions/panel/panel_pictures.h"

#include "os/platform.h"

namespace px::actions::panel {

void PanelPictures::Load() {
  os::ResourcePort& resources = *os::Current().resources;
  for (bool editor_mode : {false, true}) {
    for (int segment = 0; segment < kSegments; ++segment) {
      const unsigned id = PictureOf(segment, editor_mode);
      // An id already present is skipped, so calling Load again only retries the pictures that
      // failed.
      if (images_.count(id) != 0) continue;
      const uint8_t* data = nullptr;
      uint32_t size = 0;
      os::PixelImage image;
      if (resources.Find(resources.OwnModule(), id, u"PNG", &data, &size) && os::DecodeImage(data, size, &image)) {
        images_[id] = std::move(image);
      }
    }
  }
}

SegmentPictures PanelPictures::For(bool editor_mode) const {
  SegmentPictures pictures;
  for (int segment = 0; segment < kSegments; ++segment) {
    auto found = images_.find(PictureOf(segment, editor_mode));
    // std::map does not move its elements when others are added, so these pointers outlive later
    // Load calls.
    pictures.segment[segment] = found == images_.end() ? nullptr : &found->second;
  }
  return pictures;
}

}  // namespace px::actions::panel
