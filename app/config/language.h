// Language tables: "language.json" (resource 136, or the file next to the program),
// the table of the current language that the library is given, the language list.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/function_catalogue.h"
#include "config/package_source.h"
#include "pxlib.h"

namespace px::config {

constexpr int kFallbackLanguage = 1033;

// One table as the library sees it. Its texts and entries never move once built.
class LanguageTable {
 public:
  void Set(const Text& key, const Text& text);
  // The text of `key`, or empty.
  Text Lookup(const Text& key) const;
  size_t Size() const { return texts_.size(); }
  // Builds the entries the library reads; call once, when the table is complete.
  const PX_LANGUAGE_TABLE* Publish();

 private:
  std::map<Text, Text> texts_;
  std::vector<PX_LANGUAGE_ENTRY> entries_;
  PX_LANGUAGE_TABLE table_{};
};

class Languages {
 public:
  explicit Languages(ProgramFiles files) : files_(std::move(files)) {}

  // Builds a fresh table for `language` (the document's "1033" object when it has
  // none for it) and hands it to the library with PX_SetLanguage and the error text
  // with PX_SetErrStr. Tables handed out are kept unchanged until the object goes.
  // Messages: "no language file", "load language err".
  void Load(int language, const MessageSink& messages);
  // The same with the document's bytes given (nothing: no document).
  void LoadDocument(int language, const std::optional<std::string>& bytes, const MessageSink& messages);

  // The table last built; null before the first load.
  const LanguageTable* Current() const { return tables_.empty() ? nullptr : tables_.back().get(); }
  // The current table's text of `key`, or empty.
  Text Lookup(const Text& key) const;
  // The languages of the document, in document order: name and identifier.
  const std::vector<QxItemListDB>& List() const { return list_; }

 private:
  ProgramFiles files_;
  std::deque<std::unique_ptr<LanguageTable>> tables_;
  std::vector<QxItemListDB> list_;
  bool list_built_ = false;
};

// The library's text for a selection that is too long, in `language`.
Text SelectionTooLongText(int language);

// The identifier to start with: "language id" of "buttonSetting.json" in the settings
// folder when present, else `system_default`.
int ReadLanguageId(const std::filesystem::path& settings_folder, int system_default);

}  // namespace px::config
