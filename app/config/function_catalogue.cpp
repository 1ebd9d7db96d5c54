/*
 * Builds the function catalogue from the array in function.json. ParseFunctionList walks the array
 * once, in order, with a CatalogueWalk, which tracks folder nesting and hands each item to a
 * ListBuilder that appends it to AllFunctionList, HidFunctionList or both. Definitions go to
 * FunctionDefineTable, and each item refers to its definition by index. Names are chosen by
 * language, and after a language change the pairs of old and new names are recorded in
 * NameTranslationMap. The walk only appends, so entries from an earlier parse stay unless Clear
 * runs first.
 */
#include "config/function_catalogue.h"

#include <vector>

#include "config/action_codes.h"

namespace px::config {
namespace {

// The flags that place one entry.
struct EntryFlags {
  bool hid_only = false;
  bool hid_no = false;
  int32_t disable_mask = 0;
};

class ListBuilder {
 public:
  ListBuilder(FunctionCatalogue* catalogue) : catalogue_(catalogue) {}

  // The listing rule; returns the item's position in HidFunctionList, or kNoItem.
  int List(const QxItemListDB& item, const EntryFlags& flags) {
    // hid_only puts the item in the HID list alone; hid_no puts it in the full list alone and
    // returns kNoItem; with neither flag it goes in both and the HID position is returned.
    if (flags.hid_only) return AppendHid(item);
    catalogue_->AllFunctionList.push_back(item);
    return flags.hid_no ? kNoItem : AppendHid(item);
  }

  void ListLine(const QxItemListDB& item) {
    catalogue_->AllFunctionList.push_back(item);
    catalogue_->HidFunctionList.push_back(item);
  }

  void ListAllOnly(const QxItemListDB& item) { catalogue_->AllFunctionList.push_back(item); }

 private:
  int AppendHid(const QxItemListDB& item) {
    catalogue_->HidFunctionList.push_back(item);
    // The position of the item just appended: the first one gets 0.
    return static_cast<int>(catalogue_->HidFunctionList.size()) - 1;
  }

  FunctionCatalogue* catalogue_;
};

class CatalogueWalk {
 public:
  CatalogueWalk(const Package& package, PictureCache& pictures, const CatalogueLanguage& language,
                const SystemVersion& system, FunctionCatalogue* catalogue)
      : package_(package),
        pictures_(pictures),
        language_(language),
        system_(system),
        catalogue_(catalogue),
        lists_(catalogue) {}

  void Entry(const Json& entry, int index) {
    if (!entry.is_object()) return;
    QxItemListDB item;
    item.index = index;
    item.level = level_;
    const std::string image_file = ReadUtf8(entry, "image_file");
    if (!image_file.empty()) item.image = pictures_.Get(package_, image_file);
    EntryFlags flags{ReadInteger(entry, "hid_only") != 0, ReadInteger(entry, "hid_no") != 0,
                     ReadInteger(entry, "disable_mask")};
    item.disableMask = flags.disable_mask;
    // Entries marked "win11" are dropped on other systems, and any entry with a nonzero "image" is
    // dropped on every system.
    if ((ReadUtf8(entry, "os") == "win11" && !system_.win11) || ReadInteger(entry, "image") != 0) return;
    // A separator line goes into both lists whatever its flags, and it gets no name.
    if (ReadInteger(entry, "line") != 0) {
      item.kind = kItemLine;
      lists_.ListLine(item);
      return;
    }
    if (ReadInteger(entry, "level_return") != 0) {
      // Closing a folder restores the level saved when it opened; an unmatched close drops to
      // level 0.
      level_ = levels_.empty() ? 0 : levels_.back();
      if (!levels_.empty()) levels_.pop_back();
      return;
    }
    CopyToField(EntryName(entry, language_, catalogue_), item.name);
    if (ReadInteger(entry, "folder") != 0) {
      item.kind = kItemFolder;
      levels_.push_back(level_);
      // A folder makes its own array index the level of the entries that follow it: after a folder
      // at index 4, items get level 4 until the matching "level_return".
      level_ = index;
      lists_.List(item, flags);
      return;
    }
    const auto define = entry.find("function_define");
    // An entry with no function_define, or a null one, is not listed.
    if (define != entry.end() && !define->is_null()) Function(*define, item, flags);
  }

 private:
  void Function(const Json& define, QxItemListDB& item, const EntryFlags& flags) {
    PX_FUNCTION_DEF function;
    ReadFunctionDefine(define, &function);
    // Each type-255 entry sets the default label, so the last one read wins.
    if (function.type == kTypeDefault) catalogue_->DefaultFunctionLabel = FieldText(item.name);
    // The definition is stored even when the item is not listed below, so defineIndex always
    // matches its position in the table.
    catalogue_->FunctionDefineTable.push_back(function);
    item.defineIndex = static_cast<int32_t>(catalogue_->FunctionDefineTable.size()) - 1;
    item.type = function.type;
    if (function.type == kTypeTranslator) {
      // A translator entry is listed only when its press bytes 1 and 2 are 12 and 18.
      if (function.press[1] == 12 && function.press[2] == 18) lists_.List(item, flags);
      return;
    }
    if (function.type == kTypeMagnifier) {
      // The magnifier goes into the full list alone, ignoring the entry's flags, and only when the
      // major version is 10 or higher.
      if (system_.major >= 10) lists_.ListAllOnly(item);
      return;
    }
    const int hid_position = lists_.List(item, flags);
    // Only hid_only wheel entries that are listed can become the scroll pair: press[1] 1 marks the
    // up item and 255 the down item.
    if (flags.hid_only && function.type == kTypeWheel && hid_position != kNoItem) {
      if (function.press[1] == 1) catalogue_->ScrollUpItem = hid_position;
      if (function.press[1] == 255) catalogue_->ScrollDownItem = hid_position;
    }
  }

  const Package& package_;
  PictureCache& pictures_;
  const CatalogueLanguage& language_;
  const SystemVersion& system_;
  FunctionCatalogue* catalogue_;
  ListBuilder lists_;
  int level_ = 0;
  std::vector<int> levels_;
};

}  // namespace

void FunctionCatalogue::Clear() {
  AllFunctionList.clear();
  HidFunctionList.clear();
  FunctionDefineTable.clear();
  NameTranslationMap.clear();
  ScrollUpItem = kNoItem;
  ScrollDownItem = kNoItem;
}

Text EntryName(const Json& entry, const CatalogueLanguage& language, FunctionCatalogue* catalogue) {
  const Json* names = ObjectAt(entry, "function_name");
  Text name = NameForLanguage(names, language.current);
  // After a change from, say, 1031 to 1033, the entry's 1031 name is mapped to its 1033 name; an
  // empty old name records nothing.
  if (names != nullptr && language.previous >= 0 && language.previous != language.current) {
    Text before = ReadText(*names, std::to_string(language.previous).c_str());
    if (!before.empty()) catalogue->NameTranslationMap[before] = name;
  }
  return name;
}

bool ParseFunctionList(const std::string& text, const Package& package, PictureCache& pictures,
                       const CatalogueLanguage& language, const SystemVersion& system, FunctionCatalogue* catalogue) {
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) return false;
  // A root that parses but is not an array is accepted and adds nothing.
  if (!root.is_array()) return true;
  CatalogueWalk walk(package, pictures, language, system, catalogue);
  for (size_t i = 0; i < root.size(); ++i) walk.Entry(root[i], static_cast<int>(i));
  return true;
}

}  // namespace px::config
