// The function catalogue: the walk over "function.json", its levels and lists, the
// value rules and the shipped catalogue.
#include <set>
#include <vector>

#include "config/package_password.h"
#include "config_fixture.h"
#include "os/sim/sim_platform.h"

namespace px::test {
namespace {

using config::FunctionCatalogue;
using config::Package;

// Narrows the item's name field to plain text so it can be compared with string literals.
std::string Name(const config::QxItemListDB& item) { return Narrow(config::FieldText(item.name)); }

// "name@level" for each item of a list, with kind marks: "[folder]", "---" for lines.
std::vector<std::string> Describe(const std::vector<config::QxItemListDB>& items) {
  // Each item becomes one "name@level" string, so a whole list can be checked with a single vector
  // comparison.
  std::vector<std::string> lines;
  for (const auto& item : items) {
    // Lines carry no name, so only their level is written: a line at level 0 reads "---@0".
    if (item.kind == config::kItemLine) {
      lines.push_back("---@" + std::to_string(item.level));
    } else {
      // A folder "F" at level 0 gives "F[folder]@0" and a plain entry "b" at level 1 gives "b@1".
      lines.push_back(Name(item) + (item.kind == config::kItemFolder ? "[folder]" : "") + "@" +
                      std::to_string(item.level));
    }
  }
  return lines;
}

// Parses catalogue JSON against an empty package and a picture cache that lives as long as the
// test.
class CatalogueTest : public ConfigTest {
 protected:
  // A failed parse is only an EXPECT, so the test goes on and checks whatever the catalogue holds.
  // Language and system version default to their value-initialised forms.
  FunctionCatalogue Parse(const std::string& json, config::CatalogueLanguage language = {},
                          config::SystemVersion system = {}) {
    FunctionCatalogue catalogue;
    EXPECT_TRUE(config::ParseFunctionList(json, empty_package, pictures, language, system, &catalogue));
    return catalogue;
  }

  // The empty package gives Parse no files, so any image_file named in the JSON has nothing to
  // read.
  Package empty_package{{}, config::PackagePassword()};
  // The cache is a fixture member, so its Decoded count adds up over every parse in one test.
  config::PictureCache pictures;
};

// Builds one catalogue element with an English (1033) name and a define of the given type. Extra
// is raw JSON spliced in before the closing brace: Entry("a", "\"image\":1") gives
// {"function_name":{"1033":"a"},"function_define":{"type":"2"},"image":1}.
std::string Entry(const std::string& name, const std::string& extra = "", int type = 2) {
  std::string entry = "{\"function_name\":{\"1033\":\"" + name + "\"},\"function_define\":{\"type\":\"" +
                      std::to_string(type) + "\"}";
  if (!extra.empty()) entry += "," + extra;
  return entry + "}";
}

// A level is the array index of the enclosing folder, not a nesting depth. In the first case F
// sits at index 1, so b is at level 1. G sits at index 3, so c is at level 3. Each level_return
// goes back one folder: d returns to 1 and e to 0. The folder flag is accepted both as the number
// 1 and as the string "1".
TEST_F(CatalogueTest, LevelsFoldersAndLists) {
  struct Case {
    const char* what;
    std::string json;
    std::vector<std::string> all;
    std::vector<std::string> hid;
  };
  const Case cases[] = {
      {"folders nest and return", "[" + Entry("a") + ",{\"function_name\":{\"1033\":\"F\"},\"folder\":1}," + Entry("b") +
           ",{\"function_name\":{\"1033\":\"G\"},\"folder\":\"1\"}," + Entry("c") + ",{\"level_return\":1}," + Entry("d") +
           ",{\"level_return\":1}," + Entry("e") + "]",
       {"a@0", "F[folder]@0", "b@1", "G[folder]@1", "c@3", "d@1", "e@0"},
       {"a@0", "F[folder]@0", "b@1", "G[folder]@1", "c@3", "d@1", "e@0"}},
      {"a folder at index 0 gives its children level 0",
       "[{\"function_name\":{\"1033\":\"F\"},\"folder\":1}," + Entry("child") + "]",
       {"F[folder]@0", "child@0"},
       {"F[folder]@0", "child@0"}},
      {"a return with no open folder stays at level 0", "[{\"level_return\":1}," + Entry("a") + "]", {"a@0"}, {"a@0"}},
      {"lines go to both lists whatever their flags",
       "[{\"line\":1,\"hid_only\":1},{\"line\":1,\"hid_no\":1}]",
       {"---@0", "---@0"},
       {"---@0", "---@0"}},
      {"hid_only and hid_no", "[" + Entry("only", "\"hid_only\":1") + "," + Entry("not", "\"hid_no\":\"1\"") + "]",
       {"not@0"},
       {"only@0"}},
      {"an image entry is dropped", "[" + Entry("hidden", "\"image\":1") + "]", {}, {}},
      {"win11 entries need Windows 11", "[" + Entry("new", "\"os\":\"win11\"") + "]", {}, {}},
      {"an entry without folder or define is not listed", "[{\"function_name\":{\"1033\":\"x\"}}]", {}, {}},
      {"a null define is not listed", "[{\"function_name\":{\"1033\":\"x\"},\"function_define\":null}]", {}, {}},
      {"translator needs 12 and 18", "[" + Entry("t", "", 22) + ",{\"function_name\":{\"1033\":\"u\"}," +
           "\"function_define\":{\"type\":22,\"press\":[\"0\",\"12\",\"18\"]}}]",
       {"u@0"},
       {"u@0"}},
      {"type 20 goes to the full list only", "[" + Entry("mag", "", 20) + "]", {"mag@0"}, {}},
      {"a root that is not an array lists nothing", "{\"a\":1}", {}, {}},
      {"elements that are not objects are passed over", "[1,\"x\",null," + Entry("a") + "]", {"a@0"}, {"a@0"}},
  };
  // Every case is checked against both lists, and the case's "what" text is streamed into the
  // message to name a failing case.
  for (const Case& c : cases) {
    FunctionCatalogue catalogue = Parse(c.json);
    EXPECT_EQ(Describe(catalogue.AllFunctionList), c.all) << c.what;
    EXPECT_EQ(Describe(catalogue.HidFunctionList), c.hid) << c.what;
  }
}

// Tracing the JSON: the image entry adds no define, mag (type 20) takes define 0, and keys takes
// define 1. keys is the third array element, so its item index is 2. Its type "0x15" is read as
// hex 21, the press "12" as decimal 0x0C, and "-1" as 0xFF. A release that is not a list leaves
// all 256 bytes zero.
TEST_F(CatalogueTest, DefinitionsIndexesAndSystemRules) {
  const std::string json = "[" + Entry("hidden", "\"image\":1") + "," + Entry("mag", "", 20) + "," +
                           "{\"function_name\":{\"1033\":\"keys\"},\"function_define\":{\"type\":\"0x15\"," +
                           "\"press\":[\"0x1D\",\"12\",\"-1\"],\"release\":\"not a list\",\"url\":\"u\"}}]";
  // As the win11 cases show, the second member of SystemVersion is the Windows 11 flag. On major
  // version 6, type 20 keeps its define but is not listed, and on 10 it is listed.
  FunctionCatalogue on_windows_7 = Parse(json, {}, config::SystemVersion{6, false});
  ASSERT_EQ(on_windows_7.FunctionDefineTable.size(), 2u);  // the image entry adds nothing
  EXPECT_EQ(on_windows_7.FunctionDefineTable[0].type, 20);
  EXPECT_EQ(Describe(on_windows_7.AllFunctionList), std::vector<std::string>{"keys@0"});
  const PX_FUNCTION_DEF& keys = on_windows_7.FunctionDefineTable[1];
  EXPECT_EQ(keys.type, 0x15);
  EXPECT_EQ(keys.press[0], 0x1D);
  EXPECT_EQ(keys.press[1], 0x0C);
  EXPECT_EQ(keys.press[2], 0xFF);
  for (int i = 3; i < 256; ++i) ASSERT_EQ(keys.press[i], 0) << i;
  for (int i = 0; i < 256; ++i) ASSERT_EQ(keys.release[i], 0) << i;
  EXPECT_EQ(on_windows_7.AllFunctionList[0].defineIndex, 1);
  EXPECT_EQ(on_windows_7.AllFunctionList[0].index, 2);
  EXPECT_EQ(on_windows_7.AllFunctionList[0].type, 0x15);
  EXPECT_EQ(Parse(json, {}, config::SystemVersion{10, false}).AllFunctionList.size(), 2u);
  EXPECT_EQ(Parse("[" + Entry("new", "\"os\":\"win11\"") + "]", {}, config::SystemVersion{10, true})
                .AllFunctionList.size(),
            1u);
}

// The language pair is {current, previous}. In Japanese (1041) an empty or absent name falls back
// to the 1033 text. An element with only a 1028 name gets an empty name, and the type 255 entry
// becomes the default label.
TEST_F(CatalogueTest, NamesByLanguageAndTheirTranslation) {
  const std::string json =
      "[{\"function_name\":{\"1033\":\"Copy\",\"1031\":\"Kopieren\",\"1041\":\"\"},\"function_define\":{\"type\":2}},"
      "{\"function_name\":{\"1033\":\"Paste\"},\"function_define\":{\"type\":2}},"
      "{\"function_name\":{\"1028\":\"only\"},\"function_define\":{\"type\":2}},"
      "{\"function_name\":{\"1033\":\"None\"},\"function_define\":{\"type\":255}}]";
  FunctionCatalogue japanese = Parse(json, {1041, -1});
  EXPECT_EQ(Describe(japanese.AllFunctionList), (std::vector<std::string>{"Copy@0", "Paste@0", "@0", "None@0"}));
  // With no previous language (-1) there is nothing to translate from, so the map stays empty.
  EXPECT_TRUE(japanese.NameTranslationMap.empty());
  EXPECT_EQ(Narrow(japanese.DefaultFunctionLabel), "None");

  // The map goes from the previous language's (1033) name to the current one. Paste has no German
  // name and maps to itself, and "only" has no 1033 name, so it is absent.
  FunctionCatalogue german = Parse(json, {1031, 1033});
  EXPECT_EQ(german.NameTranslationMap, (std::map<std::u16string, std::u16string>{
                                           {u"Copy", u"Kopieren"}, {u"Paste", u"Paste"}, {u"None", u"None"}}));
  // With no type 255 entry, the default label is "Default".
  EXPECT_EQ(Narrow(Parse("[]").DefaultFunctionLabel), "Default");
}

// The scroll pair is the hid_only type 6 entries whose press[1] is 1 and 255. Their item indexes
// are 1 and 2 here.
TEST_F(CatalogueTest, TheScrollPairIsFoundAndForgottenOnEveryLoad) {
  const std::string up = "{\"hid_only\":1,\"function_name\":{\"1033\":\"up\"},\"function_define\":{\"type\":6,"
                         "\"press\":[\"0\",\"1\"]}}";
  const std::string down = "{\"hid_only\":1,\"function_name\":{\"1033\":\"down\"},\"function_define\":{\"type\":6,"
                           "\"press\":[\"0\",\"255\"]}}";
  FunctionCatalogue catalogue;
  ASSERT_TRUE(config::ParseFunctionList("[" + Entry("a") + "," + up + "," + down + "]", empty_package, pictures, {},
                                        {}, &catalogue));
  EXPECT_EQ(catalogue.ScrollUpItem, 1);
  EXPECT_EQ(catalogue.ScrollDownItem, 2);
  // After Clear and a parse holding only "up", down reads kNoItem rather than keeping its old
  // index 2.
  catalogue.Clear();
  ASSERT_TRUE(config::ParseFunctionList("[" + up + "]", empty_package, pictures, {}, {}, &catalogue));
  EXPECT_EQ(catalogue.ScrollUpItem, 0);
  EXPECT_EQ(catalogue.ScrollDownItem, config::kNoItem);
}

// Oversized values are cut to the record. The name is cut to 127 characters, the url to 255, and
// the press list to its first 256 entries, so index 255 holds 7. The type 1e30 becomes 0xFF.
TEST_F(CatalogueTest, BadValuesAreCutToTheRecord) {
  const std::string long_name(200, 'n');
  const std::string long_url(400, 'u');
  std::string long_list = "[";
  for (int i = 0; i < 300; ++i) long_list += std::string(i ? "," : "") + "\"7\"";
  long_list += "]";
  // The release values trace as follows: {} gives 0, the huge positive gives 0xFF, the huge
  // negative gives 0x00, and 1.9 is truncated to 1. The disable_mask object reads as 0.
  const std::string json = "[{\"function_name\":{\"1033\":\"" + long_name + "\"},\"disable_mask\":{\"x\":1}," +
                           "\"hid_only\":[1],\"function_define\":{\"type\":1e30,\"press\":" + long_list +
                           ",\"release\":[{},null,\"99999999999999999999\",\"-99999999999999999999\",1.9],"
                           "\"url\":\"" + long_url + "\"}}," +
                           "{\"function_name\":{\"1033\":\"" + std::string(9000, 'z') + "\"},\"function_define\":"
                           "{\"type\":\"" + std::string(9000, '1') + "\"}}]";
  FunctionCatalogue catalogue = Parse(json);
  ASSERT_EQ(catalogue.FunctionDefineTable.size(), 2u);
  const auto& item = catalogue.AllFunctionList.at(0);
  EXPECT_EQ(Name(item), std::string(127, 'n'));
  EXPECT_EQ(item.disableMask, 0);
  EXPECT_EQ(catalogue.HidFunctionList.size(), 2u);  // hid_only of the wrong type reads as 0
  const PX_FUNCTION_DEF& define = catalogue.FunctionDefineTable[0];
  EXPECT_EQ(define.type, 0xFF);  // clamped to the 32-bit maximum, low 8 bits kept
  EXPECT_EQ(define.press[255], 7);
  EXPECT_EQ(define.release[0], 0);
  EXPECT_EQ(define.release[2], 0xFF);
  EXPECT_EQ(define.release[3], 0x00);
  EXPECT_EQ(define.release[4], 1);
  EXPECT_EQ(config::FieldText(define.url), std::u16string(255, u'u'));
  // The 9000-character name and the 9000-digit type read as an empty name and as 0.
  EXPECT_EQ(Name(catalogue.AllFunctionList.at(1)), "");  // a text of 8192 bytes or more reads as empty
  EXPECT_EQ(catalogue.FunctionDefineTable[1].type, 0);
}

// The package holds "Copy.PNG" while the JSON names "copy.png", so the match ignores case. Entries
// a and b share one image pointer.
TEST_F(CatalogueTest, PicturesAreSharedAndDecodedOnce) {
  Package package(BuildPackage({{"icons/Copy.PNG", TinyPng(16, 16)}, {"function.json", "[]"}}, "function_orlo/"),
                  config::PackagePassword());
  const std::string json = "[" + Entry("a", "\"image_file\":\"copy.png\"") + "," +
                           Entry("b", "\"image_file\":\"copy.png\"") + "," +
                           Entry("c", "\"image_file\":\"missing.png\"") + "," +
                           Entry("d", "\"image_file\":\"missing.png\"") + "]";
  FunctionCatalogue catalogue;
  ASSERT_TRUE(config::ParseFunctionList(json, package, pictures, {}, {}, &catalogue));
  ASSERT_EQ(catalogue.AllFunctionList.size(), 4u);
  ASSERT_NE(catalogue.AllFunctionList[0].image, nullptr);
  EXPECT_EQ(catalogue.AllFunctionList[0].image, catalogue.AllFunctionList[1].image);
  EXPECT_EQ(catalogue.AllFunctionList[0].image->width, 16u);
  EXPECT_EQ(catalogue.AllFunctionList[2].image, nullptr);
  // The count is 2: one per distinct file name, with the missing file counted too, so a failed
  // lookup is also remembered and not retried.
  EXPECT_EQ(pictures.Decoded(), 2u);
  // A second load decodes nothing again.
  FunctionCatalogue again;
  ASSERT_TRUE(config::ParseFunctionList(json, package, pictures, {}, {}, &again));
  EXPECT_EQ(pictures.Decoded(), 2u);
}

// A broken function.json is reported once and leaves the lists empty, yet ring.json in the same
// package is still read. Its default_ring entry fills slot 0.
TEST_F(CatalogueTest, ABrokenFunctionListIsReportedAndTheRingStillLoads) {
  PlacePackage("function.pkg",
               {{"function.json", "[{\"broken\""},
                {"ring.json", "[{\"function_name\":{\"1033\":\"Copy\"},\"default_ring\":1,\"function_define\":"
                              "{\"type\":21}}]"}},
               "function_orlo/");
  config::ProgramConfig config({program, nullptr}, settings);
  config.messages = Sink();
  config::LoadFunctionPackage(config);
  EXPECT_EQ(messages, std::vector<std::string>{"function load err"});
  EXPECT_TRUE(config.catalogue.AllFunctionList.empty());
  EXPECT_EQ(Narrow(config::FieldText(ring::Ring().Slot(0).name)), "Copy");
}

// The shipped catalogue offers every action code of the action table that works as
// shipped: opening a web page (30) and a program (41) need an address or a path the
// user gives, which the list has no way to ask for, so neither is offered with a fixed
// one. The ring offers no "Default": on a ring slot it would do nothing.
TEST_F(CatalogueTest, TheShippedCatalogueOffersEveryActionCode) {
  const config::ProgramFiles files{program, reinterpret_cast<PX_HINSTANCE>(0x4000)};
  sim.resources.Add(files.module, config::kFunctionResource, u"BINARY", ShippedPackage("function"));
  config::ProgramConfig config(files, settings);
  config.messages = Sink();
  config.system = {10, true};
  // The package is reloaded per language, so each language's names and images are checked
  // separately.
  for (int language : {1033, 1028, 1041, 2052}) {
    config.language = {language, -1};
    config::LoadFunctionPackage(config);
    EXPECT_TRUE(messages.empty());
    std::set<int> codes;
    for (const auto& define : config.catalogue.FunctionDefineTable) codes.insert(define.type);
    const std::set<int> expected = {0,  1,  2,  5,  6,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                    24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37, 38, 254, 255};
    EXPECT_EQ(codes, expected) << language;
    for (const auto& item : config.catalogue.AllFunctionList) {
      // Lines have neither name nor image, so they are passed over.
      if (item.kind == config::kItemLine) continue;
      EXPECT_FALSE(Name(item).empty());
      EXPECT_NE(item.image, nullptr) << Name(item);
    }
    EXPECT_NE(config.catalogue.ScrollUpItem, config::kNoItem);
    EXPECT_NE(config.catalogue.ScrollDownItem, config::kNoItem);
    // Every ring definition became exactly one ring item.
    EXPECT_EQ(ring::Ring().Items().size(), config.ring.definitions.size());
    for (const PX_MENU_BUTTON_DATA& item : ring::Ring().Items()) {
      EXPECT_NE(item.define.type, 255) << Narrow(config::FieldText(item.name));
      EXPECT_NE(item.image, nullptr) << Narrow(config::FieldText(item.name));
    }
  }
}

// The library alternates a shortcut's (21) presses between its two lists, starting with
// the release list, so each shortcut of the shipped catalogue holds its keys in both:
// otherwise every other press, the first among them, would do nothing.
TEST_F(CatalogueTest, EveryShippedShortcutSendsItsKeysOnEveryPress) {
  const config::ProgramFiles files{program, reinterpret_cast<PX_HINSTANCE>(0x4000)};
  sim.resources.Add(files.module, config::kFunctionResource, u"BINARY", ShippedPackage("function"));
  config::ProgramConfig config(files, settings);
  config.messages = Sink();
  config.system = {10, true};
  config::LoadFunctionPackage(config);
  // The scan starts at index 1 and stops at the first zero byte, so index 0 is never compared and
  // only the leading run of keys counts.
  const auto keys = [](const uint8_t (&list)[256]) {
    std::vector<uint8_t> found;
    for (size_t i = 1; i < std::size(list) && list[i] != 0; ++i) found.push_back(list[i]);
    return found;
  };
  int shortcuts = 0;
  for (const auto& define : config.catalogue.FunctionDefineTable) {
    if (define.type != 21) continue;
    ++shortcuts;
    EXPECT_FALSE(keys(define.press).empty());
    // Press and release must hold the same keys, since the library alternates between the two
    // lists.
    EXPECT_EQ(keys(define.release), keys(define.press));
  }
  // Guards against a catalogue with no shortcuts at all, where the loop above would check nothing.
  EXPECT_GT(shortcuts, 0);
}

}  // namespace
}  // namespace px::test
