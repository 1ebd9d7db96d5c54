// Button assignments: the table, its file and the library's triggers.
#include <thread>

#include "config/button_settings.h"
#include "config_fixture.h"
#include "input/trigger_table.h"

namespace px::test {
namespace {

using config::BUTTON_SETTING_DEF;

BUTTON_SETTING_DEF Record(const std::u16string& name, uint32_t hid_button, uint8_t type, uint16_t model_id = 1) {
  BUTTON_SETTING_DEF record{};
  config::CopyToField(name, record.name);
  record.trigger.model_id = model_id;
  record.trigger.hid_button = hid_button;
  record.trigger.function.type = type;
  return record;
}

std::string Describe(const BUTTON_SETTING_DEF& record) {
  const PX_TRIGGER_DEF& t = record.trigger;
  return Narrow(config::FieldText(record.name)) + " id=" + std::to_string(t.trigger_id) +
         " model=" + std::to_string(t.model_id) + " hid=" + std::to_string(t.hid_button) +
         " mouse=" + std::to_string(t.mouse_button) + " tilt=" + std::to_string(t.tilt_mask) +
         " nums=" + std::to_string(t.hid_num_down) + "/" + std::to_string(t.hid_num_up) +
         " type=" + std::to_string(t.function.type);
}

std::vector<std::string> Describe(const std::vector<BUTTON_SETTING_DEF>& table) {
  std::vector<std::string> lines;
  for (const auto& record : table) lines.push_back(Describe(record));
  return lines;
}

class ButtonSettingsTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    input::Triggers().Clear();
    mutex = sim.sync.CreateNamedMutex(u"Local\\bumutex_KTVLIB");
    buttons = std::make_unique<config::ButtonSettings>(settings, mutex.get());
  }
  void TearDown() override {
    input::Triggers().Clear();
    ConfigTest::TearDown();
  }
  void Load(const std::vector<config::MODEL_DEF>& models = {}) { buttons->Load(models, Sink()); }
  std::string File() { return ReadText(settings / config::kButtonSettingsFile); }
  void WriteFile(const std::string& text) { WriteText(settings / config::kButtonSettingsFile, text); }

  std::unique_ptr<os::NamedMutex> mutex;
  std::unique_ptr<config::ButtonSettings> buttons;
};

TEST_F(ButtonSettingsTest, ApplyAppendsOverwritesAndRemoves) {
  struct Step {
    BUTTON_SETTING_DEF record;
    std::vector<std::string> table;
  };
  const Step steps[] = {
      {Record(u"none", 2, 255), {}},
      {Record(u"Copy", 2, 21), {"Copy id=0 model=1 hid=2 mouse=0 tilt=0 nums=0/0 type=21"}},
      {Record(u"Paste", 4, 21),
       {"Copy id=0 model=1 hid=2 mouse=0 tilt=0 nums=0/0 type=21",
        "Paste id=0 model=1 hid=4 mouse=0 tilt=0 nums=0/0 type=21"}},
      {Record(u"Calc", 2, 11),
       {"Calc id=0 model=1 hid=2 mouse=0 tilt=0 nums=0/0 type=11",
        "Paste id=0 model=1 hid=4 mouse=0 tilt=0 nums=0/0 type=21"}},
      {Record(u"Other model", 2, 11, 2),
       {"Calc id=0 model=1 hid=2 mouse=0 tilt=0 nums=0/0 type=11",
        "Paste id=0 model=1 hid=4 mouse=0 tilt=0 nums=0/0 type=21",
        "Other model id=0 model=2 hid=2 mouse=0 tilt=0 nums=0/0 type=11"}},
      {Record(u"back", 4, 255),
       {"Calc id=0 model=1 hid=2 mouse=0 tilt=0 nums=0/0 type=11",
        "Other model id=0 model=2 hid=2 mouse=0 tilt=0 nums=0/0 type=11"}},
  };
  for (const Step& step : steps) {
    buttons->ApplyAssignment(step.record);
    EXPECT_EQ(Describe(buttons->Table()), step.table) << Describe(step.record);
    EXPECT_EQ(input::Triggers().Size(), step.table.size()) << Describe(step.record);
  }
}

TEST_F(ButtonSettingsTest, FileElementsBecomeOneOrTwoRecords) {
  WriteFile(R"({"trigger_setting":[
    {"function_name":"Snap","event":{"hid_button":"0x01","tilt_mask":"1","hid_num_down":"250","hid_num_up":"251",
     "model_id":"7"},"function_define":{"type":"18"}},
    {"function_name":"Nothing","event":{"model_id":"7"},"function_define":{"type":"18"}},
    {"function_name":"No event","function_define":{"type":"18"}},
    {"function_name":"Tilt","event":{"mouse_button":"0x08","tilt_mask":"2"},"function_define":{"type":"6"}},
    {"function_name":"Numbers","event":{"hid_num_down":"1","hid_num_up":"2"},"function_define":{"type":"6"}}]})");
  Load();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Describe(buttons->Table()), (std::vector<std::string>{
                                            "Snap id=0 model=7 hid=1 mouse=0 tilt=0 nums=0/0 type=18",
                                            "Snap id=0 model=7 hid=0 mouse=0 tilt=1 nums=250/251 type=18",
                                            "Tilt id=3 model=0 hid=0 mouse=8 tilt=0 nums=0/0 type=6",
                                            "Tilt id=3 model=0 hid=0 mouse=0 tilt=2 nums=0/0 type=6",
                                            "Numbers id=4 model=0 hid=0 mouse=0 tilt=0 nums=1/2 type=6"}));
  EXPECT_EQ(input::Triggers().Size(), 5u);
  EXPECT_TRUE(buttons->Loaded());
}

TEST_F(ButtonSettingsTest, SlowdownSettings) {
  struct Case {
    const char* file;  // null: no file
    int32_t enabled;
    uint32_t modifier;
  };
  const Case cases[] = {
      {nullptr, 0, 1},
      {R"({"slowdown enable":"1","slowdown modifier":"0"})", 1, 1},
      {R"({"slowdown enable":"1","slowdown modifier":"6"})", 1, 6},
      {R"({"slowdown enable":"0"})", 0, 6},  // a missing modifier keeps the current one
  };
  for (const Case& c : cases) {
    if (c.file == nullptr) {
      fs::remove(settings / config::kButtonSettingsFile);
    } else {
      WriteFile(c.file);
    }
    Load();
    EXPECT_EQ(buttons->Slowdown().enabled, c.enabled) << (c.file ? c.file : "no file");
    EXPECT_EQ(buttons->Slowdown().modifier, c.modifier) << (c.file ? c.file : "no file");
  }
  EXPECT_EQ(Narrow(config::ModifierLabel(6)), "Shift + Alt");
  EXPECT_EQ(Narrow(config::ModifierLabel(15)), "Ctrl + Shift + Alt + Win");
}

TEST_F(ButtonSettingsTest, AMissingFileGivesTheBuiltInTriggersOnly) {
  std::vector<config::MODEL_DEF> models(2);
  models[0].model_id = 3;  // no report-number definitions
  models[1].model_id = 7;
  models[1].usb_pid = 0x5b3c;
  for (auto& entry : models[1].hid_num) entry.function.type = 255;
  models[1].hid_num[0] = {0, 0, 250, 251, u"Snap", {}};
  models[1].hid_num[0].function.type = 18;
  models[1].hid_num[1] = {0, 0, 252, 253, u"Translate", {}};
  models[1].hid_num[1].function.type = 22;
  models[1].hid_num[2].down = 1;  // type 255 without a define: no trigger
  models[1].hid_num[2].up = 2;
  Load(models);
  EXPECT_EQ(Describe(buttons->Table()), (std::vector<std::string>{
                                            "Snap id=3012 model=7 hid=0 mouse=0 tilt=0 nums=250/251 type=18",
                                            "Translate id=3013 model=7 hid=0 mouse=0 tilt=0 nums=252/253 type=22"}));
  EXPECT_EQ(buttons->Slowdown().modifier, 1u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ButtonSettingsTest, TheFileIsWrittenInItsExactForm) {
  BUTTON_SETTING_DEF record = Record(u"Kopie ü", 0x10, 21, 300);
  record.trigger.usb_vid = 0x248a;
  record.trigger.usb_pid = 0x5b;
  record.trigger.pid = 60;
  record.trigger.vid = 138;
  record.trigger.function.press[1] = 0x11;
  record.trigger.function.press[2] = 0x43;
  config::CopyToField(u"u", record.trigger.function.url);
  buttons->ApplyAssignment(record);
  buttons->ApplyAssignment(Record(u"zero", 0x01, 33));  // 256 zero bytes in each list
  ASSERT_TRUE(buttons->Save(1041, Sink()));
  EXPECT_EQ(File(),
            "{\"language id\":\"1041\",\"setting_ver\":\"2\",\"slowdown enable\":\"0\",\"slowdown modifier\":\"1\","
            "\"trigger_setting\":[{\"event\":{\"hid_button\":\"0x10\",\"hid_num_down\":\"0\",\"hid_num_up\":\"0\","
            "\"model_id\":\"300\",\"mouse_button\":\"0x00\",\"pid\":\"60\",\"swap45\":\"0\",\"tilt_mask\":\"0\","
            "\"usb_pid\":\"0x005b\",\"usb_vid\":\"0x248a\",\"vid\":\"138\"},\"function_define\":{\"press\":"
            "[\"0x00\",\"0x11\",\"0x43\"],\"release\":[\"0x00\"],\"type\":\"21\",\"url\":\"u\"},\"function_name\":"
            "\"Kopie \xC3\xBC\"},{\"event\":{\"hid_button\":\"0x01\",\"hid_num_down\":\"0\",\"hid_num_up\":\"0\","
            "\"model_id\":\"1\",\"mouse_button\":\"0x00\",\"pid\":\"0\",\"swap45\":\"0\",\"tilt_mask\":\"0\","
            "\"usb_pid\":\"0x0000\",\"usb_vid\":\"0x0000\",\"vid\":\"0\"},\"function_define\":{\"press\":[\"0x00\"],"
            "\"release\":[\"0x00\"],\"type\":\"33\",\"url\":\"\"},\"function_name\":\"zero\"}]}");
}

TEST_F(ButtonSettingsTest, SaveAndLoadKeepRecordsAndOrder) {
  for (uint32_t bit : {8u, 2u, 16u}) {
    BUTTON_SETTING_DEF record = Record(u"b" + std::u16string(1, static_cast<char16_t>(u'0' + bit % 10)), bit, 2);
    record.trigger.trigger_id = static_cast<uint16_t>(100 + bit);
    record.trigger.function.press[255] = 9;
    buttons->ApplyAssignment(record);
  }
  BUTTON_SETTING_DEF tilt = Record(u"tilt", 0, 6);
  tilt.trigger.tilt_mask = 2;
  buttons->ApplyAssignment(tilt);
  const std::vector<BUTTON_SETTING_DEF> before = buttons->Table();
  ASSERT_TRUE(buttons->Save(1033, Sink()));
  Load();
  const std::vector<BUTTON_SETTING_DEF> after = buttons->Table();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    BUTTON_SETTING_DEF expected = before[i];
    expected.trigger.trigger_id = static_cast<uint16_t>(i);
    EXPECT_EQ(std::memcmp(&after[i], &expected, sizeof(expected)), 0) << i;
  }
}

TEST_F(ButtonSettingsTest, ABadElementIsSkippedAndTheFileKeptBeforeTheNextSave) {
  const std::string broken = R"({"trigger_setting":[
    {"function_name":"A","event":{"hid_button":"0x02"},"function_define":{"type":"2"}},
    "not an element",
    {"function_name":7,"event":{"hid_button":"0x04"},"function_define":{"type":"2","press":[{}]}}]})";
  WriteFile(broken);
  Load();
  EXPECT_EQ(messages, std::vector<std::string>{"errr"});
  // The third element's name and press list have the wrong JSON types: it is as bad
  // as the second, not an element whose values read as 0.
  EXPECT_EQ(Describe(buttons->Table()), std::vector<std::string>{"A id=0 model=0 hid=2 mouse=0 tilt=0 nums=0/0 type=2"});
  ASSERT_TRUE(buttons->Save(1033, Sink()));
  EXPECT_EQ(ReadText(settings / "buttonSetting.json.bak"), broken);
  EXPECT_NE(File(), broken);

  WriteFile("{\"trigger_setting\":[");
  Load();
  EXPECT_TRUE(buttons->Table().empty());
  ASSERT_TRUE(buttons->Save(1033, Sink()));
  EXPECT_EQ(ReadText(settings / "buttonSetting.json.bak"), "{\"trigger_setting\":[");
}

// A file a newer version of the program wrote: what this version knows is read, what
// it does not know is ignored without a complaint, and the file is kept as the backup
// before this version's save replaces it, so nothing of the newer settings is lost.
TEST_F(ButtonSettingsTest, AFileFromANewerVersionLoadsWhatItKnowsAndIsKeptAsTheBackup) {
  const std::string newer = R"({"setting_ver":"3","cloud sync":{"on":true},"slowdown enable":"1",
    "slowdown modifier":"2","trigger_setting":[
    {"function_name":"A","event":{"hid_button":"0x02","gesture":"swipe"},"function_define":{"type":"2","speed":4}},
    {"function_name":"Future","event":{"hid_button":"0x04"},"function_define":{"type":"120"}}]})";
  WriteFile(newer);
  Load();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Describe(buttons->Table()), (std::vector<std::string>{"A id=0 model=0 hid=2 mouse=0 tilt=0 nums=0/0 type=2",
                                                                   "Future id=1 model=0 hid=4 mouse=0 tilt=0 nums=0/0 type=120"}));
  EXPECT_EQ(buttons->Slowdown().modifier, 2u);
  ASSERT_TRUE(buttons->Save(1033, Sink()));
  EXPECT_EQ(ReadText(settings / "buttonSetting.json.bak"), newer);
  EXPECT_NE(File().find("\"type\":\"120\""), std::string::npos);
  // This version's own file is not backed up again.
  WriteText(settings / "buttonSetting.json.bak", "older backup");
  Load();
  ASSERT_TRUE(buttons->Save(1033, Sink()));
  EXPECT_EQ(ReadText(settings / "buttonSetting.json.bak"), "older backup");
}

// Cut anywhere, the file reads as broken: the models' own triggers stay, "errr" is
// said, and the cut file is kept as the backup before the next save.
TEST_F(ButtonSettingsTest, ATruncatedFileIsBrokenAndKeptAsTheBackup) {
  config::MODEL_DEF model;
  model.hid_num[0] = {0, 0, 250, 251, u"Snap", {}};
  model.hid_num[0].function.type = 18;
  buttons->ApplyAssignment(Record(u"mine", 2, 21));
  buttons->ApplyAssignment(Record(u"other", 4, 22));
  ASSERT_TRUE(buttons->Save(1033, Sink()));
  const std::string whole = File();
  for (const size_t length : {size_t{0}, size_t{1}, whole.size() / 3, whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE(length);
    const std::string cut = whole.substr(0, length);
    WriteFile(cut);
    messages.clear();
    Load({model});
    EXPECT_EQ(messages, std::vector<std::string>{"errr"});
    EXPECT_EQ(Describe(buttons->Table()), std::vector<std::string>{"Snap id=3000 model=0 hid=0 mouse=0 tilt=0 nums=250/251 type=18"});
    ASSERT_TRUE(buttons->Save(1033, Sink()));
    EXPECT_EQ(ReadText(settings / "buttonSetting.json.bak"), cut);
  }
}

// A folder where the file cannot be written: "error write", the old file stays whole,
// the table keeps the assignment, and the next save that can write writes it.
TEST_F(ButtonSettingsTest, AnUnwritableFileSaysSoAndKeepsTheOldFileAndTheTable) {
  buttons->ApplyAssignment(Record(u"old", 2, 21));
  ASSERT_TRUE(buttons->Save(1033, Sink()));
  const std::string old_file = File();
  buttons->ApplyAssignment(Record(u"new", 4, 21));
  fs::create_directories(settings / "buttonSetting.json.tmp" / "held");
  EXPECT_FALSE(buttons->Save(1033, Sink()));
  EXPECT_EQ(messages, std::vector<std::string>{"error write"});
  EXPECT_EQ(File(), old_file);
  EXPECT_EQ(buttons->Table().size(), 2u);
  fs::remove_all(settings / "buttonSetting.json.tmp");
  ASSERT_TRUE(buttons->Save(1033, Sink()));
  EXPECT_NE(File().find("\"new\""), std::string::npos);
}

// A file that is there but cannot be read (here a folder in its place, as a file that
// another program holds open reads) is not a missing file: the table and the
// library keep the user's triggers, nothing overwrites the file, it is said once (and
// again for a refused save), and the load that can read it again writes what the user
// changed meanwhile.
TEST_F(ButtonSettingsTest, AnUnreadableFileKeepsTheTriggersAndIsNotOverwritten) {
  config::MODEL_DEF model;
  model.hid_num[0].down = 250;
  model.hid_num[0].up = 251;
  model.hid_num[0].function.type = 18;
  buttons->ApplyAssignment(Record(u"mine", 2, 21));
  ASSERT_TRUE(buttons->Save(1033, Sink()));
  const std::string saved = File();
  Load({model});
  ASSERT_EQ(buttons->Table().size(), 2u);

  const fs::path file = settings / config::kButtonSettingsFile;
  fs::rename(file, settings / "held");
  fs::create_directory(file);
  const uint64_t start = sim.clock.NowMs();
  EXPECT_FALSE(buttons->Load({model}, Sink()));
  EXPECT_FALSE(buttons->Load({model}, Sink()));
  EXPECT_EQ(sim.clock.NowMs() - start, 2u * 2u * config::kUnreadableRetryMs);  // tried three times each
  EXPECT_TRUE(buttons->FileUnreadable());
  EXPECT_TRUE(buttons->Loaded());
  EXPECT_EQ(messages, std::vector<std::string>{config::kSettingsUnreadableMessage});
  EXPECT_EQ(Describe(buttons->Table()), (std::vector<std::string>{" id=3000 model=0 hid=0 mouse=0 tilt=0 nums=250/251 type=18",
                                                                   "mine id=0 model=1 hid=2 mouse=0 tilt=0 nums=0/0 type=21"}));
  EXPECT_EQ(input::Triggers().Size(), 2u);
  buttons->ApplyAssignment(Record(u"new", 4, 21));
  EXPECT_FALSE(buttons->Save(1033, Sink()));
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_FALSE(fs::exists(settings / "buttonSetting.json.tmp"));

  // Readable again: the assignment made meanwhile is the user's latest word and is
  // written, the file found there kept as the backup.
  fs::remove(file);
  fs::rename(settings / "held", file);
  EXPECT_TRUE(buttons->Load({model}, Sink()));
  EXPECT_FALSE(buttons->FileUnreadable());
  EXPECT_EQ(buttons->Table().size(), 3u);
  EXPECT_EQ(ReadText(settings / "buttonSetting.json.bak"), saved);
  EXPECT_NE(File().find("\"new\""), std::string::npos);
  EXPECT_TRUE(buttons->Load({model}, Sink()));  // an ordinary load from now on
  EXPECT_EQ(Describe(buttons->Table()).back(), "new id=2 model=1 hid=4 mouse=0 tilt=0 nums=0/0 type=21");
  EXPECT_EQ(messages, (std::vector<std::string>{config::kSettingsUnreadableMessage, config::kSettingsUnreadableMessage}));
}

// The named mutex of another process that never lets go: every bounded wait times out.
class HeldElsewhere : public os::NamedMutex {
 public:
  bool LockFor(uint32_t) override { return false; }
  void Unlock() override { ADD_FAILURE() << "unlocked a mutex that was never taken"; }
};

// Threads of this process never change the table together, even when the named mutex
// does not answer within its bounded wait: the table's own lock keeps them apart.
TEST_F(ButtonSettingsTest, ThreadsAreSerialisedWhenTheNamedMutexTimesOut) {
  HeldElsewhere held;
  config::ButtonSettings shared(settings, &held);
  constexpr uint32_t kButtons = 24;
  std::vector<std::thread> writers;
  for (uint16_t model = 10; model < 14; ++model) {
    writers.emplace_back([&, model] {
      for (int round = 0; round < 10; ++round) {
        for (uint32_t bit = 0; bit < kButtons; ++bit) shared.ApplyAssignment(Record(u"x", 1u << bit, 2, model));
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(shared.Table().size(), 4u * kButtons);  // one record per model and button: none lost, none twice
  EXPECT_EQ(input::Triggers().Size(), 4u * kButtons);
}

// A reload leaves the library holding exactly the triggers of the new table.
TEST_F(ButtonSettingsTest, AReloadRemovesTriggersTheFileNoLongerHolds) {
  buttons->ApplyAssignment(Record(u"a", 2, 2));
  buttons->ApplyAssignment(Record(u"b", 4, 2));
  ASSERT_TRUE(buttons->Save(1033, Sink()));
  buttons->ApplyAssignment(Record(u"c", 8, 2));  // not saved
  EXPECT_EQ(input::Triggers().Size(), 3u);
  Load();
  EXPECT_EQ(buttons->Table().size(), 2u);
  EXPECT_EQ(input::Triggers().Size(), 2u);
  fs::remove(settings / config::kButtonSettingsFile);
  Load();
  EXPECT_EQ(input::Triggers().Size(), 0u);
}

TEST_F(ButtonSettingsTest, ResettingAModelRemovesOnlyItsRecords) {
  buttons->ApplyAssignment(Record(u"a", 2, 2, 1));
  buttons->ApplyAssignment(Record(u"b", 2, 2, 2));
  buttons->ApplyAssignment(Record(u"c", 4, 2, 1));
  config::MODEL_DEF model;
  model.model_id = 1;
  const uint64_t start = sim.clock.NowMs();
  EXPECT_TRUE(buttons->ResetModel(model));
  EXPECT_EQ(sim.clock.NowMs() - start, 10u);  // 5 ms after each of two deletions
  EXPECT_EQ(Describe(buttons->Table()), std::vector<std::string>{"b id=0 model=2 hid=2 mouse=0 tilt=0 nums=0/0 type=2"});
  EXPECT_EQ(input::Triggers().Size(), 1u);
  EXPECT_FALSE(buttons->ResetModel(model));
}

// Loads on a worker thread while the user assigns and saves: every file on disk is
// whole and the table never holds a record twice.
TEST_F(ButtonSettingsTest, LoadsAndSavesAreSerialised) {
  for (uint32_t bit = 1; bit <= 8; bit <<= 1) buttons->ApplyAssignment(Record(u"x", bit, 2));
  ASSERT_TRUE(buttons->Save(1033, Sink()));
  std::thread reloader([&] {
    for (int i = 0; i < 50; ++i) buttons->Load({}, nullptr);
  });
  for (int i = 0; i < 50; ++i) {
    buttons->ApplyAssignment(Record(u"y", 16, static_cast<uint8_t>(2 + i % 2)));
    ASSERT_TRUE(buttons->Save(1033, Sink()));
    const config::Json saved = config::Json::parse(File(), nullptr, false);
    ASSERT_FALSE(saved.is_discarded());
    ASSERT_GE(saved["trigger_setting"].size(), 4u);
  }
  reloader.join();
  EXPECT_TRUE(messages.empty());
}

TEST_F(ButtonSettingsTest, ALanguageChangeRenamesCatalogueNamesOnly) {
  const config::ProgramFiles files{program, reinterpret_cast<PX_HINSTANCE>(0x4000)};
  sim.resources.Add(files.module, config::kFunctionResource, u"BINARY", ShippedPackage("function"));
  const std::string document = ReadText(PX_LANGUAGE_FILE);
  sim.resources.Add(files.module, config::kLanguageResource, u"BINARY",
                    std::vector<uint8_t>(document.begin(), document.end()));
  config::ProgramConfig config(files, settings);
  config.messages = Sink();
  config.languages.Load(1033, Sink());
  config::LoadFunctionPackage(config);
  config.buttons.ApplyAssignment(Record(u"Copy", 2, 21));
  config.buttons.ApplyAssignment(Record(u"Ctrl + F5", 4, 2));
  config::ChangeLanguage(config, 1041);
  std::vector<std::string> names;
  for (const auto& record : config.buttons.Table()) names.push_back(config::Utf8FromUtf16(config::FieldText(record.name)));
  EXPECT_EQ(names, (std::vector<std::string>{"コピー", "Ctrl + F5"}));
  EXPECT_EQ(config.language.previous, -1);
  EXPECT_EQ(config::ReadLanguageId(settings, 0), 1041);
  EXPECT_EQ(config::Utf8FromUtf16(config.languages.Lookup(u"exit")), "終了");
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace px::test
