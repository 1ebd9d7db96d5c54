// The function catalogue: everything a button can be set to do, read from
// "function.json" of the function package.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/json_fields.h"
#include "config/picture_cache.h"
#include "config/text.h"
#include "pxlib.h"

namespace px::config {

// Reports a broken file to the user ("function load err", "errr", ...).
using MessageSink = std::function<void(const std::string& message)>;

enum ItemKind : int32_t { kItemFunction = 0, kItemFolder = 1, kItemLine = 2 };

constexpr int kNoItem = -1;
constexpr size_t kItemNameLength = 128;

// One catalogue item as the pop-up list shows it.
struct QxItemListDB {
  int32_t position = 0;
  int32_t index = 0;
  PX_CHAR name[kItemNameLength] = {};
  int32_t level = 0;
  PX_PICTURE* image = nullptr;  // owned by the picture cache
  int32_t kind = kItemFunction;
  int32_t defineIndex = 0;
  int32_t disableMask = 0;
  int32_t type = 0;
};

// The languages a load uses: the current one and the one before a change (-1: none).
struct CatalogueLanguage {
  int current = 1033;
  int previous = -1;
};

struct SystemVersion {
  int major = 10;
  bool win11 = false;
};

struct FunctionCatalogue {
  std::vector<QxItemListDB> AllFunctionList;
  std::vector<QxItemListDB> HidFunctionList;
  std::vector<PX_FUNCTION_DEF> FunctionDefineTable;
  std::map<Text, Text> NameTranslationMap;
  Text DefaultFunctionLabel = u"Default";
  int ScrollUpItem = kNoItem;  // positions in HidFunctionList
  int ScrollDownItem = kNoItem;

  // Empties the lists, the definitions and the name map, and forgets the scroll pair.
  void Clear();
};

// The name of an entry in the current language (else "1033"); records the change of
// name from the previous language in the catalogue's name map.
Text EntryName(const Json& entry, const CatalogueLanguage& language, FunctionCatalogue* catalogue);

// Reads the text of "function.json" into `catalogue`. False when it does not parse
// (the caller shows "function load err"); a root that is not an array lists nothing.
bool ParseFunctionList(const std::string& text, const Package& package, PictureCache& pictures,
                       const CatalogueLanguage& language, const SystemVersion& system, FunctionCatalogue* catalogue);

}  // namespace px::config
