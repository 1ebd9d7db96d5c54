// Language tables: the document, the fallback, the table the library is given, and the
// start-up language.
#include "config/language.h"
#include "config_fixture.h"
#include "core/settings.h"

namespace px::test {
namespace {

class LanguageTest : public ConfigTest {
 protected:
  // The same fake module handle keys the embedded resource, so Languages finds the document there.
  config::ProgramFiles Files() { return {program, module}; }
  void EmbedShippedDocument() {
    // The shipped document is embedded under kLanguageResource with the type BINARY.
    const std::string document = ReadText(PX_LANGUAGE_FILE);
    sim.resources.Add(module, config::kLanguageResource, u"BINARY",
                      std::vector<uint8_t>(document.begin(), document.end()));
  }

  // Reads the table currently published in core::Settings().language rather than the Languages
  // object, so it shows what the library sees. "<missing>" tells an absent table or key apart from
  // an empty text.
  std::string LibraryText(const std::u16string& key) {
    const PX_LANGUAGE_TABLE* table = core::Settings().language.load();
    for (int i = 0; table != nullptr && i < table->count; ++i) {
      if (config::FieldText(table->entries[i].key, 256) == key) {
        return config::Utf8FromUtf16(config::FieldText(table->entries[i].text, 4096));
      }
    }
    return "<missing>";
  }

  PX_HINSTANCE module = reinterpret_cast<PX_HINSTANCE>(0x5000);
};

TEST_F(LanguageTest, TheShippedDocumentCarriesEveryKeyInFourLanguages) {
  EmbedShippedDocument();
  config::Languages languages(Files());
  const char16_t* keys[] = {
      u"software version", u"model version", u"global setting", u"button setting", u"ok", u"cancel",
      u"check for updates", u"yes", u"no", u"default", u"reset", u"reset prompt", u"button", u"tilt left",
      u"tilt right", u"scroll down", u"scroll up", u"scroll forward", u"scroll back", u"side scroll down",
      u"side scroll up", u"exit", u"open setting", u"device not found", u"model", u"model list", u"current model",
      u"default setting", u"left hand", u"snap tip", u"wait key", u"custom key", u"backward", u"forward",
      u"left click", u"right click", u"middle click", u"tilt left function", u"tilt right function",
      u"show desktop", u"scroll setting", u"slowdown enable", u"language name", u"dbclick mode",
      u"slowdown key tip", u"saved", u"settings unreadable"};
  // Each of the four identifiers is loaded in turn, so at the end the library holds the table of
  // the last one, 2052.
  for (int language : {1033, 1028, 1041, 2052}) {
    languages.Load(language, Sink());
    for (const char16_t* key : keys) EXPECT_FALSE(languages.Lookup(key).empty()) << language << " " << Narrow(key);
  }
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(languages.List().size(), 4u);
  EXPECT_EQ(languages.List()[2].defineIndex, 1041);
  EXPECT_EQ(config::Utf8FromUtf16(config::FieldText(languages.List()[2].name)), "日本語");
  EXPECT_EQ(LibraryText(u"exit"), "退出");  // the library has the last table
  EXPECT_EQ(config::Utf8FromUtf16(core::Settings().ErrorText()), "选取内容太长,请缩小范围");
}

TEST_F(LanguageTest, AMissingLanguageFallsBackTo1033AndTheStoredIdentifierStays) {
  EmbedShippedDocument();
  WriteText(settings / "buttonSetting.json", R"({"language id":"1031","trigger_setting":[]})");
  // ReadLanguageId returns the stored 1031 even though the document has no such language. Load
  // then falls back to 1033 texts, and a second read shows the stored identifier was not
  // rewritten.
  const int language = config::ReadLanguageId(settings, 2052);
  EXPECT_EQ(language, 1031);
  config::Languages languages(Files());
  languages.Load(language, Sink());
  EXPECT_EQ(Narrow(languages.Lookup(u"exit")), "Exit");
  EXPECT_EQ(Narrow(core::Settings().ErrorText()), "The selection is too long.");
  EXPECT_EQ(config::ReadLanguageId(settings, 2052), 1031);
  fs::remove(settings / "buttonSetting.json");
  // With no settings file, the given default, 2052, comes back.
  EXPECT_EQ(config::ReadLanguageId(settings, 2052), 2052);
}

TEST_F(LanguageTest, AFileNextToTheProgramReplacesTheDocument) {
  EmbedShippedDocument();
  // This file replaces the embedded document entirely. It holds only a 1033 table, so asking for
  // 1041 falls back to it.
  WriteText(program / "language.json", R"({"1033":{"language name":"Mine","exit":"Leave"}})");
  config::Languages languages(Files());
  languages.Load(1041, Sink());
  EXPECT_EQ(Narrow(languages.Lookup(u"exit")), "Leave");
  // A key missing from the file looks up as empty, while the library's table still receives
  // built-in defaults.
  EXPECT_EQ(Narrow(languages.Lookup(u"ok")), "");
  EXPECT_EQ(Narrow(languages.Lookup(u"scroll setting")), "Scroll setting");  // the built-in default
  ASSERT_EQ(languages.List().size(), 1u);
}

TEST_F(LanguageTest, BrokenOrMissingDocumentsAreReported) {
  struct Case {
    const char* what;
    const char* document;  // null: no document at all
    std::string message;
    std::string exit_text;
  };
  // Every case gives exactly one message. A document that fails on one wrongly typed value still
  // yields the texts that parsed, such as exit.
  const Case cases[] = {
      {"no document", nullptr, "no language file", ""},
      {"broken text", "{\"1033\":", "load language err", ""},
      {"a text of the wrong type", R"({"1033":{"exit":"Exit","ok":5}})", "load language err", "Exit"},
  };
  for (const Case& c : cases) {
    messages.clear();
    // Removed first so that a document from the previous case cannot carry over.
    fs::remove(program / "language.json");
    if (c.document != nullptr) WriteText(program / "language.json", c.document);
    config::Languages languages(Files());
    languages.Load(1033, Sink());
    EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(Narrow(languages.Lookup(u"exit")), c.exit_text) << c.what;
    // Built-in defaults reach the library whatever happened to the document.
    EXPECT_EQ(LibraryText(u"scroll setting"), "Scroll setting") << c.what;
  }
}

// A table handed to the library is never changed or freed while the program runs.
TEST_F(LanguageTest, AChangeHandsTheLibraryAFreshTable) {
  EmbedShippedDocument();
  config::Languages languages(Files());
  languages.Load(1033, Sink());
  // The pointer, entries and count are kept so they can be compared after the switch.
  const PX_LANGUAGE_TABLE* english = core::Settings().language.load();
  const PX_LANGUAGE_ENTRY* english_entries = english->entries;
  const int english_count = english->count;
  languages.Load(1041, Sink());
  const PX_LANGUAGE_TABLE* japanese = core::Settings().language.load();
  EXPECT_NE(japanese, english);
  // After the switch the old table still has the same entries, count and English exit text.
  // Reading it at all relies on it never being freed.
  EXPECT_EQ(english->entries, english_entries);
  EXPECT_EQ(english->count, english_count);
  EXPECT_EQ(LibraryText(u"exit"), "終了");
  for (int i = 0; i < english->count; ++i) {
    if (config::FieldText(english->entries[i].key, 64) == u"exit") {
      EXPECT_EQ(Narrow(config::FieldText(english->entries[i].text, 64)), "Exit");
    }
  }
}

}  // namespace
}  // namespace px::test
