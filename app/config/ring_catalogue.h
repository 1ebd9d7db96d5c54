// The ring catalogue: the items the ring menu may show, read from "ring.json" of the
// function package in the same pass as the function catalogue.
#pragma once

#include <string>
#include <vector>

#include "config/function_catalogue.h"

namespace px::config {

// Item slots by "ring.json" position; later elements are ignored.
constexpr size_t kRingItemCapacity = 50;

struct RingItemSlot {
  Text name;
  PX_PICTURE* image = nullptr;
  PX_PICTURE* image_alt = nullptr;
  uint32_t no_hit = 0;
  int32_t default_ring = 0;
};

struct RingDefinition {
  size_t slot = 0;  // the element's position, which names its item slot
  PX_FUNCTION_DEF define{};
};

struct RingCatalogue {
  std::vector<RingItemSlot> slots;
  // One entry per element with both "function_name" and "function_define", in order.
  std::vector<RingDefinition> definitions;

  void Clear();
};

// Reads the text of "ring.json"; false when it does not parse. Names follow the
// function catalogue's language rules and fill its name map; type 255 sets its
// default label.
bool ParseRingList(const std::string& text, const Package& package, PictureCache& pictures,
                   const CatalogueLanguage& language, FunctionCatalogue* functions, RingCatalogue* ring);

// The items handed to the library: one per definition whose slot has a name.
std::vector<PX_MENU_BUTTON_DATA> RingItems(const RingCatalogue& ring);

}  // namespace px::config
