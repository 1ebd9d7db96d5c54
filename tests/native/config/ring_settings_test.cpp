// Ring catalogue and ring settings: the file format, the application of stored choices
// and choices that survive restarts.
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
                        "7":{"index":1,"function_define":{"type":"21"}},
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
