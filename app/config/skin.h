// The skin: "skin.json" and the dialog's fixed pictures from the skin package.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "config/picture_cache.h"
#include "config/text.h"

namespace px::config {

// Colours of one style object ("dialog_style", "button_style", ...), by key.
using SkinStyle = std::map<std::string, int32_t>;

struct Skin {
  Text caption_text;
  Text update_url;
  Text skin_name;
  std::string caption_icon;
  std::string logo_image, blank_image, uncheck_image, checked_image, patten_image;
  int32_t logo_x = 0;
  int32_t logo_y = 0;
  int32_t battery_color = 0;
  int32_t battery_empty_color = 0;
  std::map<std::string, SkinStyle> styles;
  // The fixed pictures by member name ("image/num1.png", ...); missing ones are absent.
  std::map<std::string, OwnedPicture> pictures;
};

// Reads "skin.json"; false when it does not parse.
bool ParseSkinDescription(const std::string& text, Skin* skin);

// The member names of the fixed pictures.
std::vector<std::string> FixedSkinPictures();

Skin LoadSkinPackage(const Package& package);

}  // namespace px::config
