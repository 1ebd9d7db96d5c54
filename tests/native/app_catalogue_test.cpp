// The installed-program catalogue over a fake machine: exclusion words and their
// exceptions, maker groups, shortcuts, registered paths of every value shape, the
// application folder, dedupe and sorting, and a build that others wait for.
#include <gmock/gmock.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/text.h"
#include "os/sim/sim_platform.h"
#include "ring/app_catalogue.h"

namespace px::test {
namespace {

using os::Text;
using ::testing::ElementsAre;

std::string Narrow(const Text& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Bytes(const Text& text, bool terminated = true) {
  std::vector<uint8_t> bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  if (terminated) bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

// A machine's program records, in memory.
class FakeSources : public os::AppSourcePort {
 public:
  Text CommonProgramsFolder() override { return u"C:\\ProgramData\\Programs"; }
  Text UserProgramsFolder() override { return u"C:\\Users\\me\\Programs"; }
  bool ListFolder(const Text& folder, std::vector<os::FolderEntry>* entries) override {
    ++folder_reads;
    auto found = folders.find(folder);
    if (found == folders.end()) return false;
    *entries = found->second;
    return true;
  }
  bool ResolveShortcut(const Text& shortcut, Text* target) override {
    auto found = shortcuts.find(shortcut);
    if (found == shortcuts.end()) return false;
    *target = found->second;
    return true;
  }
  bool FileExists(const Text& path) override { return files.count(path) != 0; }
  Text ExpandEnvironment(const Text& text) override {
    Text expanded = text;
    const Text variable = u"%ProgramFiles%";
    const size_t at = expanded.find(variable);
    if (at != Text::npos) expanded.replace(at, variable.size(), u"C:\\Program Files");
    return expanded;
  }
  std::vector<Text> SubkeyNames(os::RegistryRoot root, const Text& key) override {
    std::vector<Text> names;
    for (const auto& [where, value] : values) {
      if (where.first == root && where.second.rfind(key + u"\\", 0) == 0) names.push_back(where.second.substr(key.size() + 1));
    }
    return names;
  }
  bool ReadDefaultValue(os::RegistryRoot root, const Text& key, uint32_t max_bytes, os::RegistryValue* value) override {
    auto found = values.find({root, key});
    if (found == values.end() || found->second.bytes.size() > max_bytes) return false;
    *value = found->second;
    return true;
  }
  bool ReadVersionValue(const Text& path, const Text& sub_block, std::vector<uint8_t>* bytes) override {
    auto found = versions.find({path, sub_block});
    if (found == versions.end()) return false;
    *bytes = found->second;
    return true;
  }
  std::vector<os::AppFolderItem> AppsFolderItems() override {
    std::unique_lock<std::mutex> hold(gate_lock);
    gate_reached = true;
    gate_changed.notify_all();
    gate_changed.wait(hold, [this] { return gate_open; });
    return apps;
  }
  PX_PICTURE* ProgramIcon(const Text& path) override { return no_icon.count(path) != 0 ? nullptr : &icon; }
  PX_PICTURE* GenericProgramIcon() override { return &icon; }

  void AddValue(const Text& subkey, uint32_t type, std::vector<uint8_t> bytes,
                os::RegistryRoot root = os::RegistryRoot::kMachine) {
    values[{root, Text(u"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + subkey}] = {type, std::move(bytes)};
  }
  void AddShortcut(const Text& folder, const Text& name, const Text& target) {
    folders[folder].push_back({name, false, false});
    shortcuts[folder + u"\\" + name] = target;
  }
  void SetDescription(const Text& path, std::vector<uint8_t> translation, const Text& sub_block, const Text& text) {
    versions[{path, u"\\VarFileInfo\\Translation"}] = std::move(translation);
    versions[{path, sub_block}] = Bytes(text);
  }

  std::map<Text, std::vector<os::FolderEntry>> folders;
  std::map<Text, Text> shortcuts;
  std::set<Text> files;
  std::map<std::pair<os::RegistryRoot, Text>, os::RegistryValue> values;
  std::map<std::pair<Text, Text>, std::vector<uint8_t>> versions;
  std::vector<os::AppFolderItem> apps;
  std::set<Text> no_icon;
  PX_PICTURE icon{32, 32};
  int folder_reads = 0;

  std::mutex gate_lock;
  std::condition_variable gate_changed;
  bool gate_open = true;
  bool gate_reached = false;
};

TEST(AppCatalogueRulesTest, ExclusionWords) {
  struct Case {
    Text name;
    Text program;
    Text shortcut;
    bool excluded;
  };
  const Case cases[] = {
      {u"Uninstall Editor", u"C:\\Editor\\editor.exe", u"C:\\Start\\Uninstall Editor.lnk", true},
      {u"Editor", u"C:\\Editor\\UNINS000.exe", u"", true},
      {u"Digital Camera Tool", u"C:\\Camera\\camera.exe", u"C:\\Start\\Digital Camera Tool.lnk", false},
      {u"Git Bash", u"C:\\Git\\git-bash.exe", u"", true},
      {u"Git GUI", u"C:\\Git\\git-gui.exe", u"", true},
      {u"Digital Git Tool", u"C:\\Tools\\tool.exe", u"", false},  // "git" counts only without "digital"
      {u"Editor", u"C:\\Help\\editor.exe", u"C:\\Start\\Editor.lnk", false},  // "help" is not looked for in paths
      {u"Editor Help", u"C:\\Editor\\editor.exe", u"", true},
      {u"Editor", u"C:\\Editor\\editor.exe", u"C:\\Start\\Help\\Editor.lnk", true},
      {u"卸载程序", u"C:\\App\\app.exe", u"", true},
      {u"Editor", u"C:\\卸载\\editor.exe", u"", false},
      {u"Editor", u"C:\\Editor\\UPDATE.exe", u"", true},
      {u"Control", u"C:\\Windows\\System32\\control.exe", u"", true},
      {u"Printers", u"C:\\Windows\\System32\\printers.cpl", u"", true},
      {u"Settings Host", u"shell:AppsFolder\\Settings", u"", true},
      {u"Notepad", u"C:\\Windows\\notepad.exe", u"C:\\Start\\Notepad.lnk", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ring::IsExcluded(c.name, c.program, c.shortcut), c.excluded) << Narrow(c.name) << " " << Narrow(c.program);
  }
}

TEST(AppCatalogueRulesTest, MakerGroups) {
  struct Case {
    Text name;
    Text path;
    Text company;
    int group;
  };
  const Case cases[] = {
      {u"Chrome", u"C:\\Program Files\\Microsoft\\chrome.exe", u"", 2},  // Google is tested first
      {u"Tool", u"C:\\Tools\\tool.exe", u"ASUSTeK Computer Inc.", 4},
      {u"Photoshop 2024", u"C:\\PS\\ps.exe", u"", 1},
      {u"Excel", u"C:\\Office\\excel.exe", u"", 0},
      {u"Edge", u"shell:AppsFolder\\Microsoft.MicrosoftEdge!App", u"", 0},
      {u"Broadcom Utility", u"C:\\bc\\bc.exe", u"", 3},
      {u"PredatorSense", u"C:\\ps\\ps.exe", u"", 5},
      {u"HP Smart", u"C:\\x\\x.exe", u"", 6},
      {u"Printer", u"C:\\Program Files\\HP\\print.exe", u"", 6},
      {u"Utility", u"C:\\x\\x.exe", u"HP Inc.", 6},
      {u"ThinkPad Settings", u"C:\\x\\x.exe", u"", 7},
      {u"G HUB", u"C:\\Program Files\\LGHUB\\lghub.exe", u"", 8},
      {u"Notepad++", u"C:\\npp\\notepad++.exe", u"Don Ho", ring::kNoMaker},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ring::MakerGroup(c.name, c.path, c.company), c.group) << Narrow(c.name);
  }
}

// A machine with programs reached in every way the catalogue reads.
class AppCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const Text common = u"C:\\ProgramData\\Programs", user = u"C:\\Users\\me\\Programs";
    sources.files = {u"C:\\Apps\\Editor\\editor.exe", u"C:\\Program Files\\Viewer\\viewer.exe",
                     u"C:\\Odd\\odd.exe", u"C:\\Q\\quoted.exe", u"C:\\Apps\\Game\\game.exe",
                     u"C:\\Apps\\Plain\\plain.exe"};
    sources.AddShortcut(common, u"Editor.lnk", u"C:\\Apps\\Editor\\editor.exe");
    sources.AddShortcut(common, u"Broken.lnk", u"");  // resolves to nothing usable
    sources.shortcuts.erase(common + u"\\Broken.lnk");
    sources.AddShortcut(common, u"Missing.lnk", u"C:\\Gone\\gone.exe");
    sources.AddShortcut(common, u"Readme.lnk", u"C:\\Apps\\Editor\\readme.txt");
    sources.folders[common].push_back({u"readme.txt", false, false});
    sources.folders[common].push_back({u"Games", true, false});
    sources.AddShortcut(common + u"\\Games", u"Game.lnk", u"C:\\Apps\\Game\\game.exe");
    sources.AddShortcut(common + u"\\Games", u"Uninstall Game.lnk", u"C:\\Apps\\Game\\game.exe");
    // A junction back to the top: never followed.
    sources.folders[common].push_back({u"Loop", true, true});
    sources.folders[common + u"\\Loop"] = sources.folders[common];
    sources.AddShortcut(user, u"Editor Again.lnk", u"C:\\APPS\\EDITOR\\EDITOR.EXE");
    sources.AddShortcut(user, u"Plain.lnk", u"C:\\Apps\\Plain\\plain.exe");
    sources.no_icon.insert(u"C:\\Apps\\Plain\\plain.exe");

    sources.AddValue(u"editor.exe", os::kRegistryText, Bytes(u"\"C:\\Apps\\Editor\\editor.exe\""));
    sources.AddValue(u"viewer.exe", os::kRegistryExpandableText, Bytes(u"%ProgramFiles%\\Viewer\\viewer.exe"));
    sources.SetDescription(u"C:\\Program Files\\Viewer\\viewer.exe", {0x09, 0x04, 0xB0, 0x04},
                           u"\\StringFileInfo\\040904b0\\FileDescription", u"Picture Viewer");
    std::vector<uint8_t> unterminated = Bytes(u"C:\\Odd\\odd.exe", false);
    unterminated.push_back(0x43);  // half a character at the end
    sources.AddValue(u"odd.exe", os::kRegistryText, unterminated);
    sources.SetDescription(u"C:\\Odd\\odd.exe", {0x09, 0x04}, u"\\StringFileInfo\\04090000\\FileDescription",
                           u"Too Short To Name");
    sources.AddValue(u"quoted.exe", os::kRegistryText, Bytes(u"  \"C:\\Q\\quoted.exe\"  "));
    sources.AddValue(u"long.exe", os::kRegistryText, Bytes(u"C:\\" + Text(300, u'x') + u".exe"));
    sources.files.insert(u"C:\\" + Text(300, u'x') + u".exe");
    sources.AddValue(u"number.exe", 4, {1, 0, 0, 0});
    sources.AddValue(u"notes.txt", os::kRegistryText, Bytes(u"C:\\Apps\\Editor\\editor.exe"));
    sources.AddValue(u"game.exe", os::kRegistryText, Bytes(u"C:\\Apps\\Game\\game.exe"), os::RegistryRoot::kUser);

    sources.apps = {{u"Calculator", u"Microsoft.WindowsCalculator_8wekyb3d8bbwe!App"},
                    {u"Calculator", u"Another.Calculator!App"},
                    {u"Settings Host", u"Windows.Settings"}};
  }

  std::vector<std::string> Names(const std::vector<PX_MENU_BUTTON_DATA>& items) {
    std::vector<std::string> names;
    for (const PX_MENU_BUTTON_DATA& item : items) names.push_back(Narrow(core::TextFrom(item.name, 260)));
    return names;
  }

  FakeSources sources;
  ring::AppCatalogue catalogue{sources};
};

TEST_F(AppCatalogueTest, EveryProgramOnceSortedByName) {
  catalogue.Build();
  const std::vector<PX_MENU_BUTTON_DATA> items = catalogue.Items();
  EXPECT_THAT(Names(items), ElementsAre("Calculator", "Editor", "Game", "odd", "Picture Viewer", "quoted"));
  std::vector<std::string> urls;
  for (const PX_MENU_BUTTON_DATA& item : items) {
    urls.push_back(Narrow(core::TextFrom(item.define.url, 256)));
    EXPECT_EQ(item.define.type, ring::kTypeApplication);
    EXPECT_EQ(item.image, &sources.icon);
    EXPECT_EQ(item.image_alt, &sources.icon);
    EXPECT_EQ(item.default_ring, 0);
  }
  EXPECT_THAT(urls, ElementsAre("shell:AppsFolder\\Microsoft.WindowsCalculator_8wekyb3d8bbwe!App",
                                "C:\\Apps\\Editor\\editor.exe", "C:\\Apps\\Game\\game.exe", "C:\\Odd\\odd.exe",
                                "C:\\Program Files\\Viewer\\viewer.exe", "C:\\Q\\quoted.exe"));
  const int reads = sources.folder_reads;
  catalogue.Build();
  EXPECT_EQ(sources.folder_reads, reads) << "built once";
}

TEST_F(AppCatalogueTest, DeepFoldersStopAtTheDepthLimit) {
  Text folder = u"C:\\Users\\me\\Programs";
  for (int depth = 1; depth <= ring::kMaxFolderDepth + 2; ++depth) {
    sources.folders[folder].push_back({u"Deeper", true, false});
    folder += u"\\Deeper";
  }
  sources.AddShortcut(folder, u"Deep.lnk", u"C:\\Apps\\Plain\\plain.exe");
  sources.no_icon.clear();
  catalogue.Build();
  EXPECT_THAT(Names(catalogue.Items()), ::testing::Not(::testing::Contains("Deep")));
  EXPECT_THAT(Names(catalogue.Items()), ::testing::Contains("Plain"));
}

TEST_F(AppCatalogueTest, MergesOnlyIntoAListWithoutPrograms) {
  std::vector<PX_MENU_BUTTON_DATA> functions(2);
  catalogue.MergeInto(functions);
  EXPECT_EQ(functions.size(), 8u);
  catalogue.MergeInto(functions);
  EXPECT_EQ(functions.size(), 8u) << "the list holds programs now";
}

TEST_F(AppCatalogueTest, CompletesApplicationItemsWithIconAndDescription) {
  PX_MENU_BUTTON_DATA item{};
  item.define.type = ring::kTypeApplication;
  ring::SetText(item.name, 260, u"viewer");
  ring::SetText(item.define.url, 256, u"C:\\Program Files\\Viewer\\viewer.exe");
  catalogue.Complete(item);
  EXPECT_EQ(Narrow(core::TextFrom(item.name, 260)), "Picture Viewer");
  EXPECT_EQ(item.image, &sources.icon);
  PX_MENU_BUTTON_DATA plain = item;
  plain.image = nullptr;
  ring::SetText(plain.name, 260, u"plain");
  ring::SetText(plain.define.url, 256, u"C:\\Apps\\Plain\\plain.exe");
  catalogue.Complete(plain);
  EXPECT_EQ(Narrow(core::TextFrom(plain.name, 260)), "plain") << "no description: the name stays";
  EXPECT_EQ(plain.image, nullptr) << "no icon to load";
}

// A picker that opens while the catalogue is built waits and sees it whole.
TEST_F(AppCatalogueTest, ReadersWaitForTheWholeCatalogue) {
  sources.gate_open = false;
  std::thread builder([this] { catalogue.Build(); });
  {
    std::unique_lock<std::mutex> hold(sources.gate_lock);
    sources.gate_changed.wait(hold, [this] { return sources.gate_reached; });
  }
  EXPECT_FALSE(catalogue.Built()) << "not built before the last source was read";
  std::vector<PX_MENU_BUTTON_DATA> list;
  std::thread picker([&] { catalogue.MergeInto(list); });
  {
    std::lock_guard<std::mutex> hold(sources.gate_lock);
    sources.gate_open = true;
  }
  sources.gate_changed.notify_all();
  builder.join();
  picker.join();
  EXPECT_TRUE(catalogue.Built());
  EXPECT_EQ(list.size(), 6u);
}

}  // namespace
}  // namespace px::test
