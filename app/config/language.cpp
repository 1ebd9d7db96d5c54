/*
 * Keeps language texts per table and hands them to the library as key and text pointer pairs. Each
 * LoadDocument call builds a new LanguageTable, seeds two default texts and overlays the chosen
 * language object of "language.json". It then publishes the table with PX_SetLanguage and keeps it
 * in a deque, so every table already given to the library stays alive. The language list comes
 * from the first document that parses as an object and is not rebuilt later.
 */
#include "config/language.h"

#include "config/files.h"
#include "config/json_fields.h"

namespace px::config {

void LanguageTable::Set(const Text& key, const Text& text) { texts_[key] = text; }

Text LanguageTable::Lookup(const Text& key) const {
  const auto found = texts_.find(key);
  return found == texts_.end() ? Text() : found->second;
}

const PX_LANGUAGE_TABLE* LanguageTable::Publish() {
  entries_.clear();
  for (const auto& [key, text] : texts_) {
    // The entries point at the strings held in texts_, so they stay valid only while those strings
    // are left unchanged. Iterating the map yields them in key order.
    entries_.push_back({reinterpret_cast<const PX_CHAR*>(key.c_str()), reinterpret_cast<const PX_CHAR*>(text.c_str())});
  }
  table_.entries = entries_.data();
  table_.count = static_cast<int32_t>(entries_.size());
  return &table_;
}

Text SelectionTooLongText(int language) {
  switch (language) {
    case 1028: return u"選取內容太長,請縮小範圍";
    case 1041: return u"選択範囲が長すぎます。範囲を狭めてください";
    case 2052: return u"选取内容太长,请缩小范围";
    default: return u"The selection is too long.";
  }
}

void Languages::Load(int language, const MessageSink& messages) {
  LoadDocument(language, ReadProgramData(files_, "language.json", kLanguageResource), messages);
}

void Languages::LoadDocument(int language, const std::optional<std::string>& bytes, const MessageSink& messages) {
  // The error text is set before the document is examined, so it is in place even when there is no
  // language file.
  const Text error_text = SelectionTooLongText(language);
  PX_SetErrStr(0, reinterpret_cast<const PX_CHAR*>(error_text.c_str()));
  auto table = std::make_unique<LanguageTable>();
  table->Set(u"scroll setting", u"Scroll setting");
  table->Set(u"dbclick mode", u"Double click mode");
  if (!bytes) {
    if (messages) messages("no language file");
  } else {
    // Parsing throws no exceptions: a malformed document comes back discarded, is_object is false,
    // and only "load language err" is reported.
    const Json root = Json::parse(*bytes, nullptr, false);
    bool complete = root.is_object();
    if (complete && !list_built_) {
      for (const auto& [key, value] : root.items()) {
        QxItemListDB item;
        CopyToField(ReadText(value, "language name"), item.name);
        // Each top-level key is read through IntegerValue, so "1033" becomes 1033 and a
        // non-numeric key becomes 0.
        item.defineIndex = IntegerValue(Json(key));
        list_.push_back(item);
      }
      list_built_ = true;
    }
    // Without an object for the language, the fallback "1033" object is used. If neither exists,
    // the table holds only the two seeded texts.
    const Json* chosen = complete ? ObjectAt(root, std::to_string(language).c_str()) : nullptr;
    if (chosen == nullptr && complete) chosen = ObjectAt(root, std::to_string(kFallbackLanguage).c_str());
    if (chosen != nullptr) {
      for (const auto& [key, value] : chosen->items()) {
        // A non-string value is skipped but marks the load incomplete, so the message is reported
        // while the other texts are kept.
        if (!value.is_string()) {
          complete = false;
          continue;
        }
        table->Set(Utf16FromUtf8(key), Utf16FromUtf8(value.get<std::string>()));
      }
    }
    if (!complete && messages) messages("load language err");
  }
  // The deque holds unique_ptrs, so pushing a new table neither moves nor frees the earlier ones.
  PX_SetLanguage(table->Publish());
  tables_.push_back(std::move(table));
}

Text Languages::Lookup(const Text& key) const {
  const LanguageTable* table = Current();
  return table == nullptr ? Text() : table->Lookup(key);
}

int ReadLanguageId(const std::filesystem::path& settings_folder, int system_default) {
  const std::optional<std::string> text = ReadWholeFile(settings_folder / "buttonSetting.json", kMaxTextMember);
  if (!text) return system_default;
  const Json root = Json::parse(*text, nullptr, false);
  // A missing key falls back to system_default, while a present key of another type reads as 0
  // under the integer rules.
  if (root.is_discarded() || !root.is_object() || !root.contains("language id")) return system_default;
  return ReadInteger(root, "language id");
}

}  // namespace px::config
