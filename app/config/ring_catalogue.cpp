/*
 * Parses ring.json into item slots and definitions, and turns them into the library's menu items.
 * Every array element up to the capacity gets a slot, even a non-object, so slot i is element i.
 * Only elements with both function_name and function_define add a definition, and that definition
 * points back at its slot. RingItems walks the definitions and skips those whose slot has no name.
 */
#include "config/ring_catalogue.h"

#include <algorithm>

#include "config/action_codes.h"

namespace px::config {
void RingCatalogue::Clear() {
  slots.clear();
  definitions.clear();
}

bool ParseRingList(const std::string& text, const Package& package, PictureCache& pictures,
                   const CatalogueLanguage& language, FunctionCatalogue* functions, RingCatalogue* ring) {
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) return false;
  // Well-formed JSON that is not an array is accepted and gives an empty ring.
  if (!root.is_array()) return true;
  // Example: an array of 60 elements is read as its first 50, giving 50 slots.
  const size_t count = std::min(root.size(), kRingItemCapacity);
  for (size_t i = 0; i < count; ++i) {
    const Json& entry = root[i];
    RingItemSlot slot;
    if (entry.is_object()) {
      const std::string image = ReadUtf8(entry, "image_file");
      const std::string image_alt = ReadUtf8(entry, "image_file_alt");
      if (!image.empty()) slot.image = pictures.Get(package, image);
      if (!image_alt.empty()) slot.image_alt = pictures.Get(package, image_alt);
      slot.no_hit = static_cast<uint32_t>(ReadInteger(entry, "no_hit"));
      slot.default_ring = ReadInteger(entry, "default_ring");
      slot.name = EntryName(entry, language, functions);
      const Json* define = ObjectAt(entry, "function_define");
      if (ObjectAt(entry, "function_name") != nullptr && define != nullptr) {
        RingDefinition definition{i, {}};
        ReadFunctionDefine(*define, &definition.define);
        if (definition.define.type == kTypeDefault) functions->DefaultFunctionLabel = slot.name;
        ring->definitions.push_back(definition);
      }
    }
    // Appended for every element, so the slot indices match the element positions. This holds only
    // if the catalogue was cleared before parsing.
    ring->slots.push_back(slot);
  }
  return true;
}

std::vector<PX_MENU_BUTTON_DATA> RingItems(const RingCatalogue& ring) {
  std::vector<PX_MENU_BUTTON_DATA> items;
  for (const RingDefinition& definition : ring.definitions) {
    const RingItemSlot& slot = ring.slots[definition.slot];
    if (slot.name.empty()) continue;
    PX_MENU_BUTTON_DATA item{};
    CopyToField(slot.name, item.name);
    item.no_hit = slot.no_hit;
    item.default_ring = slot.default_ring;
    item.image = slot.image;
    item.image_alt = slot.image_alt;
    item.define = definition.define;
    items.push_back(item);
  }
  return items;
}

}  // namespace px::config
