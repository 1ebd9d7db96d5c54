// Ring catalogue and ring settings: the file format, the application of stored choices
// and choices that survive restarts.
#include <thread>

#include "config/ring_settings.h"
#include "config_fixture.h"

namespace px::test {
namespace {

std::string Name(const PX_MENU_BUTTON_DATA& item) { return Narrow(config::FieldText(item.name)); }

std::string RingEntry(const std::string& name, int type, int default_ring, const std::string& press = "") {
  return "{\"function_name\":{\"1033\":\"" + name + "\"},\"default_ring\":" + std::to_string(default_ring) +
         ",\"function_define\":{\"type\":" + std::to_string(type) + (press.empty() ? "" : ",\"press\":" + press) +
         "}}";
}

class RingSettingsTest : public ConfigTest {
 protected:
  void Restart() {
    ring::Ring().Reset();
    config = std::make_unique<config::ProgramConfig>(config::ProgramFiles{program, nullptr}, settings);
    config->messages = Sink();
    config::LoadFunctionPackage(*config);
  }
  void Save() { ASSERT_TRUE(config->ring_settings.Save(config->assignment_mutex.get(), Sink())); }

  std::unique_ptr<config::ProgramConfig> config;
};

TEST_F(RingSettingsTest, TheFileIsWrittenInItsExactForm) {
  PX_MENU_SLOT_CHOICE choice{};
  choice.slot = 3;
  choice.choice.index = 7;
  choice.choice.define.type = 21;
  choice.choice.define.press[1] = 0x11;
  choice.choice.define.press[2] = 0x43;
  config::CopyToField(u"ü", choice.choice.define.url);
  EXPECT_EQ(config::RingSettingsText({choice}),
            "{\"menu\":{\"3\":{\"function_define\":{\"press\":[\"0x00\",\"0x11\",\"0x43\"],\"release\":[\"0x00\"],"
            "\"type\":\"21\",\"url\":\"\xC3\xBC\"},\"index\":7}}}");
}

TEST_F(RingSettingsTest, ParsingKeepsWhatItCanRead) {
  std::map<int, config::RingChoice> choices;
  EXPECT_FALSE(config::ParseRingSettings(
      R"({"menu":{"2":{"index":4,"function_define":{"type":"2"}},"x":{"index":1},"2 ":{},"5":{"index":"0x10"}}})",
      &choices));
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[2].index, 4u);
  EXPECT_EQ(choices[2].define.type, 2);
  EXPECT_EQ(choices[5].index, 16u);
  EXPECT_FALSE(config::ParseRingSettings("{\"menu\":", &choices));
  EXPECT_TRUE(config::ParseRingSettings("{}", &choices));
}

TEST_F(RingSettingsTest, StoredChoicesAreAppliedAfterTheItems) {
  PlacePackage("function.pkg",
               {{"ring.json", "[" + RingEntry("Copy", 21, 1) + "," + RingEntry("Paste", 21, 2, "[\"0\",\"17\",\"86\"]") +
                                  "," + RingEntry("Custom", 254, 0) + "]"}},
               "function_orlo/");
  WriteText(settings / config::kRingSettingsFile,
            R"({"menu":{"3":{"index":0,"function_define":{"type":"41","url":"C:\\Tools\\app.exe"}},
                        "4":{"index":99,"function_define":{"type":"21"}},
                        "5":{"index":2,"function_define":{"type":"2","press":["0x01","0x11","0x10","0x74"]}},
                        "6":{"index":2,"function_define":{"type":"2","press":["0x01"]}},
                        "7":{"index":1,"function_define":{"type":"21","press":["0x00","0x11","0x56"]}},
                        "12":{"index":0,"function_define":{"type":"21"}}}})");
  Restart();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Name(ring::Ring().Slot(0)), "Copy");
  EXPECT_EQ(ring::Ring().Slot(3).define.type, 41);
  EXPECT_EQ(Narrow(config::FieldText(ring::Ring().Slot(3).define.url)), "C:\\Tools\\app.exe");
  EXPECT_EQ(ring::Ring().Slot(4).define.type, 0);  // index past the list
  EXPECT_EQ(Name(ring::Ring().Slot(5)), "Ctrl + Shift + F5");
  EXPECT_EQ(ring::Ring().Slot(5).define.press[3], 0x74);
  EXPECT_EQ(ring::Ring().Slot(6).define.type, 0);  // a custom key without keys
  EXPECT_EQ(Name(ring::Ring().Slot(7)), "Paste");
  const auto choices = ring::Ring().Choices();
  ASSERT_EQ(choices.size(), 3u);  // slots 3, 5 and 7; slot 12 is not on the ring
}

// A package update that reorders "ring.json" moves the items under the stored
// positions: each choice then follows its action, a stored custom key finds the
// custom-key item, and a choice whose action is gone, or whose position is past the
// list, is dropped.
TEST_F(RingSettingsTest, AChoiceFollowsItsActionWhenTheItemsMoved) {
  const std::string copy = RingEntry("Copy", 21, 1, "[\"0\",\"17\",\"67\"]");
  const std::string paste = RingEntry("Paste", 21, 2, "[\"0\",\"17\",\"86\"]");
  const std::string calculator = RingEntry("Calculator", 11, 0);
  const std::string custom = RingEntry("Custom", 254, 0);
  PlacePackage("function.pkg", {{"ring.json", "[" + copy + "," + paste + "," + calculator + "," + custom + "]"}},
               "function_orlo/");
  Restart();
  std::vector<PX_MENU_BUTTON_DATA> items = ring::Ring().Items();
  PX_SetMenuItem(4, &items[2]);  // Calculator
  PX_SetMenuItem(5, &items[1]);  // Paste
  PX_MENU_BUTTON_DATA keys = items[3];
  keys.define.type = 2;
  keys.define.press[0] = 1;
  keys.define.press[1] = 0x11;
  keys.define.press[2] = 0x74;
  PX_SetMenuItem(6, &keys);  // Ctrl + F5
  Save();

  struct Case {
    std::string ring;
    std::map<int, std::string> slots;
  };
  const Case cases[] = {
      {"[" + calculator + "," + custom + "," + copy + "," + paste + "]",
       {{4, "Calculator"}, {5, "Paste"}, {6, "Ctrl + F5"}}},
      {"[" + custom + "," + paste + "," + copy + "," + copy + "]", {{4, ""}, {5, "Paste"}, {6, "Ctrl + F5"}}},
      {"[" + custom + "," + paste + "," + copy + "]", {{4, ""}, {5, "Paste"}, {6, ""}}},  // 6: past the list
      {"[" + copy + "," + paste + "," + calculator + "]", {{4, "Calculator"}, {5, "Paste"}, {6, ""}}},
  };
  for (const Case& c : cases) {
    PlacePackage("function.pkg", {{"ring.json", c.ring}}, "function_orlo/");
    Restart();
    for (const auto& [slot, name] : c.slots) EXPECT_EQ(Name(ring::Ring().Slot(slot)), name) << c.ring << " slot " << slot;
    EXPECT_EQ(ring::Ring().Slot(6).define.press[2], c.slots.at(6).empty() ? 0 : 0x74) << c.ring;
  }
}

// A choices file that is there but cannot be read keeps the choices and is left alone;
// choices made meanwhile are written once it can be read again.
TEST_F(RingSettingsTest, AnUnreadableFileKeepsTheChoicesAndIsNotOverwritten) {
  PlacePackage("function.pkg", {{"ring.json", "[" + RingEntry("Copy", 21, 1) + "," + RingEntry("Calc", 11, 0) + "]"}},
               "function_orlo/");
  WriteText(settings / config::kRingSettingsFile, R"({"menu":{"4":{"index":1,"function_define":{"type":"11"}}}})");
  Restart();
  const fs::path file = settings / config::kRingSettingsFile;
  fs::rename(file, settings / "held");
  fs::create_directory(file);
  config->ring_settings.Load(Sink());
  config->ring_settings.Load(Sink());
  EXPECT_EQ(messages, std::vector<std::string>{config::kSettingsUnreadableMessage});
  ASSERT_EQ(config->ring_settings.Choices().size(), 1u);
  EXPECT_EQ(config->ring_settings.Choices().at(4).index, 1u);
  std::vector<PX_MENU_BUTTON_DATA> items = ring::Ring().Items();
  PX_SetMenuItem(5, &items[0]);  // the user puts Copy on slot 5 meanwhile
  EXPECT_FALSE(config->ring_settings.Save(config->assignment_mutex.get(), Sink()));
  EXPECT_TRUE(fs::is_directory(file));

  // Readable again, at the next load of the catalogue (a language change): the choices
  // made meanwhile are kept and written.
  fs::remove(file);
  fs::rename(settings / "held", file);
  config::LoadFunctionPackage(*config);
  EXPECT_EQ(Name(ring::Ring().Slot(4)), "Calc");
  EXPECT_EQ(Name(ring::Ring().Slot(5)), "Copy");
  EXPECT_EQ(ReadText(settings / "ringSetting.json.bak"),
            R"({"menu":{"4":{"index":1,"function_define":{"type":"11"}}}})");
  EXPECT_EQ(config::Json::parse(ReadText(file))["menu"].size(), 2u);
}

// A ring message saves on a thread of its own while the interface thread reloads: the
// failure flag that asks for a backup is read and cleared under the file's lock, so a
// broken file is always kept before a save replaces it, and every save is whole.
TEST_F(RingSettingsTest, SavesOnAnotherThreadKeepTheBrokenFileAsABackup) {
  Restart();
  const fs::path file = settings / config::kRingSettingsFile;
  const fs::path backup = settings / "ringSetting.json.bak";
  for (int round = 0; round < 20; ++round) {
    WriteText(file, "{\"menu\":");
    fs::remove(backup);
    std::thread saver([&] { EXPECT_TRUE(config->ring_settings.Save(config->assignment_mutex.get(), nullptr)); });
    config->ring_settings.Load(nullptr);
    saver.join();
    ASSERT_TRUE(config->ring_settings.Save(config->assignment_mutex.get(), nullptr));
    // Either the save came first (the load then read the saved file) or the load did
    // (and the save kept the broken file): the broken text is never lost unseen.
    EXPECT_TRUE(fs::exists(backup) ? ReadText(backup) == "{\"menu\":" : ReadText(file) == "{\"menu\":{}}") << round;
    EXPECT_FALSE(config::Json::parse(ReadText(file), nullptr, false).is_discarded());
  }
}

// Where the file cannot be written: "error write", the old file stays whole, the
// choice is kept and written by the next save that can write.
TEST_F(RingSettingsTest, AnUnwritableFileSaysSoAndKeepsTheOldFileAndTheChoice) {
  PlacePackage("function.pkg", {{"ring.json", "[" + RingEntry("Copy", 21, 1) + "," + RingEntry("Calc", 11, 0) + "]"}},
               "function_orlo/");
  const std::string old_file = R"({"menu":{"4":{"index":1,"function_define":{"type":"11"}}}})";
  WriteText(settings / config::kRingSettingsFile, old_file);
  Restart();
  std::vector<PX_MENU_BUTTON_DATA> items = ring::Ring().Items();
  PX_SetMenuItem(5, &items[0]);
  fs::create_directories(settings / "ringSetting.json.tmp" / "held");
  EXPECT_FALSE(config->ring_settings.Save(config->assignment_mutex.get(), Sink()));
  EXPECT_EQ(messages, std::vector<std::string>{"error write"});
  EXPECT_EQ(ReadText(settings / config::kRingSettingsFile), old_file);
  fs::remove_all(settings / "ringSetting.json.tmp");
  Save();
  const config::Json menu = config::Json::parse(ReadText(settings / config::kRingSettingsFile))["menu"];
  EXPECT_EQ(menu.size(), 2u);
  EXPECT_TRUE(menu.contains("5"));
}

TEST_F(RingSettingsTest, RingElementsPastTheSlotCapacityAreIgnored) {
  std::string ring = "[";
  for (int i = 0; i < 55; ++i) ring += (i ? "," : "") + RingEntry("r" + std::to_string(i), 2, 0, "[\"0\"," + std::to_string(i) + "]");
  PlacePackage("function.pkg", {{"ring.json", ring + "]"}}, "function_orlo/");
  Restart();
  EXPECT_EQ(config->ring.slots.size(), config::kRingItemCapacity);
  const std::vector<PX_MENU_BUTTON_DATA> items = ring::Ring().Items();
  ASSERT_EQ(items.size(), config::kRingItemCapacity);
  EXPECT_EQ(Name(items.back()), "r49");
}

TEST_F(RingSettingsTest, AnApplicationChoiceNeedsNoRingCatalogue) {
  WriteText(settings / config::kRingSettingsFile,
            R"({"menu":{"3":{"index":0,"function_define":{"type":"41","url":"C:\\Tools\\app.exe"}}}})");
  Restart();
  EXPECT_TRUE(ring::Ring().Items().empty());
  EXPECT_EQ(ring::Ring().Slot(3).define.type, 41);
}

TEST_F(RingSettingsTest, ABrokenFileIsReportedAndKeptAsABackup) {
  WriteText(settings / config::kRingSettingsFile, "{\"menu\":{\"1\":");
  Restart();
  EXPECT_EQ(messages, std::vector<std::string>{"errr load menu"});
  Save();
  EXPECT_EQ(ReadText(settings / "ringSetting.json.bak"), "{\"menu\":{\"1\":");
  EXPECT_EQ(ReadText(settings / config::kRingSettingsFile), "{\"menu\":{}}");
}

// Choices are stored by the position of the chosen item, so they survive any number
// of restarts, with a change made in between.
TEST_F(RingSettingsTest, ChoicesSurviveTwoRestartsWithAChangeInBetween) {
  PlacePackage("function.pkg",
               {{"ring.json", "[" + RingEntry("Copy", 21, 1, "[\"0\",\"17\",\"67\"]") + "," +
                                  RingEntry("Paste", 21, 2, "[\"0\",\"17\",\"86\"]") + "," +
                                  RingEntry("Calculator", 11, 0) + "," + RingEntry("Custom", 254, 0) + "]"}},
               "function_orlo/");
  Restart();
  std::vector<PX_MENU_BUTTON_DATA> items = ring::Ring().Items();
  ASSERT_EQ(items.size(), 4u);
  PX_SetMenuItem(4, &items[2]);  // Calculator on slot 4
  PX_SetMenuItem(5, &items[1]);  // Paste on slot 5
  Save();

  Restart();
  EXPECT_EQ(Name(ring::Ring().Slot(4)), "Calculator");
  EXPECT_EQ(Name(ring::Ring().Slot(5)), "Paste");
  items = ring::Ring().Items();
  PX_SetMenuItem(5, &items[0]);  // the user changes slot 5 to Copy
  Save();

  Restart();
  EXPECT_EQ(Name(ring::Ring().Slot(4)), "Calculator");
  EXPECT_EQ(Name(ring::Ring().Slot(5)), "Copy");
  const auto choices = ring::Ring().Choices();
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].second.index, 2u);
  EXPECT_EQ(choices[1].second.index, 0u);
}

}  // namespace
}  // namespace px::test
