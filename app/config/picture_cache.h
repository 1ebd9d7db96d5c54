// Pictures decoded from package members (GDI+ on Windows; on the simulated platform a
// picture is the size read from its PNG header). A picture stays valid for the whole
// program run: the ring and the dialogs keep its address.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/package.h"
#include "pxlib.h"

namespace px::config {

struct PictureDeleter {
  void operator()(PX_PICTURE* picture) const;
};
using OwnedPicture = std::unique_ptr<PX_PICTURE, PictureDeleter>;

// Null when the bytes are not a picture the decoder reads.
OwnedPicture DecodePicture(const std::vector<uint8_t>& bytes);

// The member `name` of `package` decoded; null when missing or not a picture.
OwnedPicture LoadPackagePicture(const Package& package, const std::string& name);

// `ImageCache`: pictures by member name, each decoded at most once per run. A name
// whose member is missing or does not decode is remembered as having no picture.
class PictureCache {
 public:
  PX_PICTURE* Get(const Package& package, const std::string& name);
  size_t Decoded() const { return decoded_; }

 private:
  std::map<std::string, OwnedPicture> pictures_;
  size_t decoded_ = 0;
};

}  // namespace px::config
