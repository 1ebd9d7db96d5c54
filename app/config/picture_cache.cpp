/*
 * Decodes package members into owned pictures and caches them by name. Each name is decoded at
 * most once, and the addresses returned stay stable.
 */
#include "config/picture_cache.h"

#include "os/drawing.h"

namespace px::config {

OwnedPicture DecodePicture(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return nullptr;
  return OwnedPicture(os::DecodePicture(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

OwnedPicture LoadPackagePicture(const Package& package, const std::string& name) {
  std::optional<std::vector<uint8_t>> bytes = package.Read(name, kMaxPictureMember);
  return bytes ? DecodePicture(*bytes) : nullptr;
}

PX_PICTURE* PictureCache::Get(const Package& package, const std::string& name) {
  auto found = pictures_.find(name);
  if (found != pictures_.end()) return found->second.get();
  ++decoded_;
  // A failed decode is stored as null too, so later calls return null without reading the member
  // again.
  return pictures_.emplace(name, LoadPackagePicture(package, name)).first->second.get();
}

}  // namespace px::config
