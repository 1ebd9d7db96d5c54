// Feeds the catalogue loaders any text as "function.json" and as "ring.json".
#include <cstdint>
#include <string>

#include "config/package_password.h"
#include "config/ring_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace px::config;
  // Built once and shared by every input, so each run parses against the same package and picture
  // cache.
  static const Package package({}, PackagePassword());
  static PictureCache pictures;
  const std::string text(reinterpret_cast<const char*>(data), size);
  FunctionCatalogue catalogue;
  ParseFunctionList(text, package, pictures, {1041, 1033}, {6, false}, &catalogue);
  for (const QxItemListDB& item : catalogue.AllFunctionList) {
    // The cast turns a negative defineIndex into a huge one too, so any function item pointing
    // outside FunctionDefineTable traps.
    if (item.kind == kItemFunction && static_cast<size_t>(item.defineIndex) >= catalogue.FunctionDefineTable.size()) {
      __builtin_trap();
    }
  }
  RingCatalogue ring;
  // Reads the same text again as a ring list, against the catalogue the first parse filled.
  ParseRingList(text, package, pictures, {1033, -1}, &catalogue, &ring);
  RingItems(ring);
  return 0;
}
