/*
 * Reads a skin package. skin.json supplies texts, picture member names, logo position, battery
 * colours and per-style colour maps. A fixed list of numbered picture members is also decoded and
 * kept by name. Parsing fills only what it finds, so missing keys keep their defaults and missing
 * pictures stay absent.
 */
#include "config/skin.h"

#include "config/json_fields.h"

#include <cstdio>

namespace px::config {
namespace {

constexpr const char* kStyles[] = {"dialog_style", "caption_style", "status_style",     "menu_style",
                                   "button_style", "text_style",    "button_hover_style"};
constexpr const char* kColours[] = {"text_color",        "text_bg_color",     "foreground_color",
                                    "border_color",      "background_color1", "background_color2"};

void AddNumbered(std::vector<std::string>& names, const char* pattern, int last) {
  for (int n = 1; n <= last; ++n) {
    // 64 bytes holds every pattern here with n up to 10, and snprintf truncates rather than
    // overruns.
    char name[64];
    std::snprintf(name, sizeof(name), pattern, n);
    names.push_back(name);
  }
}

}  // namespace

std::vector<std::string> FixedSkinPictures() {
  std::vector<std::string> names;
  // Example: "image/num%d.png" with a last of 10 gives image/num1.png through image/num10.png. The
  // whole list comes to 62 names.
  AddNumbered(names, "image/num%d.png", 10);
  AddNumbered(names, "image/num%dr.png", 10);
  AddNumbered(names, "image/battery%d.png", 2);
  AddNumbered(names, "image/tiltl%d.png", 5);
  AddNumbered(names, "image/tiltl%dr.png", 5);
  AddNumbered(names, "image/tiltr%d.png", 5);
  AddNumbered(names, "image/tiltr%dr.png", 5);
  AddNumbered(names, "image/dir%d.png", 10);
  AddNumbered(names, "image/dirR%d.png", 10);
  return names;
}

bool ParseSkinDescription(const std::string& text, Skin* skin) {
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) return false;
  skin->caption_text = ReadText(root, "caption_text");
  skin->update_url = ReadText(root, "update_url");
  skin->skin_name = ReadText(root, "skin_name");
  skin->caption_icon = ReadUtf8(root, "caption_icon");
  skin->logo_image = ReadUtf8(root, "logo_image");
  skin->blank_image = ReadUtf8(root, "blank_image");
  skin->uncheck_image = ReadUtf8(root, "uncheck_image");
  skin->checked_image = ReadUtf8(root, "checked_image");
  skin->patten_image = ReadUtf8(root, "patten_image");
  skin->logo_x = ReadInteger(root, "logo_x");
  skin->logo_y = ReadInteger(root, "logo_y");
  skin->battery_color = ReadInteger(root, "battery_color");
  skin->battery_empty_color = ReadInteger(root, "battery_empty_color");
  // Only the seven named style objects are read, and a style missing from the file gets no map
  // entry.
  for (const char* style : kStyles) {
    const Json* object = ObjectAt(root, style);
    if (object == nullptr) continue;
    SkinStyle& colours = skin->styles[style];
    for (const char* colour : kColours) {
      // Only colour keys that are present are stored, so a missing key is absent from the style
      // map rather than 0.
      if (object->contains(colour)) colours[colour] = ReadInteger(*object, colour);
    }
  }
  return true;
}

Skin LoadSkinPackage(const Package& package) {
  Skin skin;
  std::optional<std::vector<uint8_t>> text = package.Read("skin.json", kMaxTextMember);
  // A missing or unparsable skin.json leaves every description field at its default, and the
  // pictures are loaded either way.
  if (text) ParseSkinDescription(std::string(text->begin(), text->end()), &skin);
  for (const std::string& name : FixedSkinPictures()) {
    OwnedPicture picture = LoadPackagePicture(package, name);
    if (picture) skin.pictures[name] = std::move(picture);
  }
  return skin;
}

}  // namespace px::config
