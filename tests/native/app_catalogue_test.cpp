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
#include "os/sim/sim_ring_ports.h"
#include "ring/app_catalogue.h"

namespace px::test {
namespace {

using os::Text;
using ::testing::ElementsAre;

// Used for failure messages and name lists. Each UTF-16 unit is cast to char, so ASCII text prints
// unchanged.
std::string Narrow(const Text& text) { return {text.begin(), text.end()}; }

using sim::TextBytes;

// The simulated program records, with a gate that holds a build inside its last source.
class GatedSources : public sim::SimAppSources {
 public:
  // Before the apps folder is read, the build marks the gate reached and wakes the test thread,
  // then waits until gate_open. gate_open starts true, so every other test passes straight
  // through.
  std::vector<os::AppFolderItem> AppsFolderItems() override {
    {
      std::unique_lock<std::mutex> hold(gate_lock);
      gate_reached = true;
      gate_changed.notify_all();
      gate_changed.wait(hold, [this] { return gate_open; });
    }
    return SimAppSources::AppsFolderItems();
  }

  // Writes a translation record and one string value under sub_block, and the caller picks both.
  // In SetUp, the odd.exe record is only two bytes long, and the expected list shows its
  // description unused.
  void SetDescription(const Text& path, std::vector<uint8_t> translation, const Text& sub_block, const Text& text) {
    SetVersionValue(path, u"\\VarFileInfo\\Translation", std::move(translation));
    SetVersionValue(path, sub_block, TextBytes(text));
  }

  // Guards gate_open and gate_reached. One condition variable carries wake-ups in both directions,
  // hence notify_all.
  std::mutex gate_lock;
  std::condition_variable gate_changed;
  bool gate_open = true;
  bool gate_reached = false;
};

// A word in the name or the shortcut path excludes the program, but "help" and the non-Latin word
// pass when they appear only in the program path. Program paths do exclude file names such as
// UNINS000 and UPDATE, system tools such as control.exe and .cpl files, and shortcut folders such
// as Help.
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

// A maker can be found from the name, a folder in the path or the company value. Group 6 is
// reached through each of the three and group 4 through the company value alone, and a program
// matching no group gets kNoMaker.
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
  // Editor is reached several ways: a common shortcut, a user shortcut whose path differs only in
  // case, a quoted App Paths value and the notes.txt value. The expected list holds it once.
  void SetUp() override {
    const Text common = sim::SimAppSources::kCommonPrograms, user = sim::SimAppSources::kUserPrograms;
    for (const char16_t* file : {u"C:\\Apps\\Editor\\editor.exe", u"C:\\Program Files\\Viewer\\viewer.exe",
                             u"C:\\Odd\\odd.exe", u"C:\\Q\\quoted.exe", u"C:\\Apps\\Game\\game.exe",
                             u"C:\\Apps\\Plain\\plain.exe"}) {
      // Only these files exist on the fake machine, so targets not added, like the one behind
      // Missing.lnk, are absent.
      sources.AddFile(file);
    }
    sources.AddShortcut(common, u"Editor.lnk", u"C:\\Apps\\Editor\\editor.exe");
    sources.AddEntry(common, {u"Broken.lnk", false, false});  // resolves to nothing
    sources.AddShortcut(common, u"Missing.lnk", u"C:\\Gone\\gone.exe");
    // A shortcut to a text file and a plain non-shortcut file: neither appears in the expected
    // list.
    sources.AddShortcut(common, u"Readme.lnk", u"C:\\Apps\\Editor\\readme.txt");
    sources.AddEntry(common, {u"readme.txt", false, false});
    sources.AddFolder(common, u"Games");
    sources.AddShortcut(common + u"\\Games", u"Game.lnk", u"C:\\Apps\\Game\\game.exe");
    // Same target as Game.lnk but with an excluded name, so Game still appears once.
    sources.AddShortcut(common + u"\\Games", u"Uninstall Game.lnk", u"C:\\Apps\\Game\\game.exe");
    // A junction back to the top: never followed.
    sources.AddFolder(common, u"Loop", true);
    sources.AddShortcut(common + u"\\Loop", u"Looped.lnk", u"C:\\Apps\\Plain\\plain.exe");
    // An upper-case path to the same file as Editor.lnk. The list still holds one Editor, so paths
    // are compared regardless of case.
    sources.AddShortcut(user, u"Editor Again.lnk", u"C:\\APPS\\EDITOR\\EDITOR.EXE");
    sources.AddShortcut(user, u"Plain.lnk", u"C:\\Apps\\Plain\\plain.exe");
    // plain.exe has no icon, and the expected list leaves it out although Plain.lnk in the user
    // folder reaches it.
    sources.NoIcon(u"C:\\Apps\\Plain\\plain.exe");

    sources.AddAppPath(u"editor.exe", os::kRegistryText, TextBytes(u"\"C:\\Apps\\Editor\\editor.exe\""));
    // %ProgramFiles% must expand to the added file, and the description set below then names it
    // Picture Viewer.
    sources.AddAppPath(u"viewer.exe", os::kRegistryExpandableText, TextBytes(u"%ProgramFiles%\\Viewer\\viewer.exe"));
    sources.SetDescription(u"C:\\Program Files\\Viewer\\viewer.exe", {0x09, 0x04, 0xB0, 0x04},
                           u"\\StringFileInfo\\040904b0\\FileDescription", u"Picture Viewer");
    std::vector<uint8_t> unterminated = TextBytes(u"C:\\Odd\\odd.exe", false);
    unterminated.push_back(0x43);  // half a character at the end
    // Still listed, as "odd", from its file name.
    sources.AddAppPath(u"odd.exe", os::kRegistryText, unterminated);
    sources.SetDescription(u"C:\\Odd\\odd.exe", {0x09, 0x04}, u"\\StringFileInfo\\04090000\\FileDescription",
                           u"Too Short To Name");
    // Spaces and quotes around the path are trimmed, so it is listed as "quoted".
    sources.AddAppPath(u"quoted.exe", os::kRegistryText, TextBytes(u"  \"C:\\Q\\quoted.exe\"  "));
    // A 300-character file name: the file exists, but the expected list has no entry for it.
    const Text long_path = u"C:\\" + Text(300, u'x') + u".exe";
    sources.AddAppPath(u"long.exe", os::kRegistryText, TextBytes(long_path));
    sources.AddFile(long_path);
    // A value of type 4 rather than a text type, and nothing from it is listed.
    sources.AddAppPath(u"number.exe", 4, {1, 0, 0, 0});
    // A key not ending in .exe whose value names editor.exe, and Editor still appears once.
    sources.AddAppPath(u"notes.txt", os::kRegistryText, TextBytes(u"C:\\Apps\\Editor\\editor.exe"));
    // Registered under the user root, while the game's path is also reached through Game.lnk.
    sources.AddAppPath(u"game.exe", os::kRegistryText, TextBytes(u"C:\\Apps\\Game\\game.exe"),
                       os::RegistryRoot::kUser);

    // Two apps share the name Calculator, and only the first's id appears, after
    // shell:AppsFolder\.
    sources.AddApp({u"Calculator", u"Microsoft.WindowsCalculator_8wekyb3d8bbwe!App"});
    sources.AddApp({u"Calculator", u"Another.Calculator!App"});
    // Excluded by its name, as in the exclusion table.
    sources.AddApp({u"Settings Host", u"Windows.Settings"});
  }

  // Reads each item's name from its 260-unit buffer.
  std::vector<std::string> Names(const std::vector<PX_MENU_BUTTON_DATA>& items) {
    std::vector<std::string> names;
    for (const PX_MENU_BUTTON_DATA& item : items) names.push_back(Narrow(core::TextFrom(item.name, 260)));
    return names;
  }

  GatedSources sources;
  ring::AppCatalogue catalogue{sources};
};

// Sorting ignores case: "odd" comes between "Game" and "Picture Viewer", where code-unit order
// would put lower-case 'o' after upper-case 'P'. Every item is an application with the simulated
// icon in both image fields and ring 0.
TEST_F(AppCatalogueTest, EveryProgramOnceSortedByName) {
  catalogue.Build();
  const std::vector<PX_MENU_BUTTON_DATA> items = catalogue.Items();
  EXPECT_THAT(Names(items), ElementsAre("Calculator", "Editor", "Game", "odd", "Picture Viewer", "quoted"));
  std::vector<std::string> urls;
  for (const PX_MENU_BUTTON_DATA& item : items) {
    urls.push_back(Narrow(core::TextFrom(item.define.url, 256)));
    EXPECT_EQ(item.define.type, ring::kTypeApplication);
    EXPECT_EQ(item.image, sources.Icon());
    EXPECT_EQ(item.image_alt, sources.Icon());
    EXPECT_EQ(item.default_ring, 0);
  }
  EXPECT_THAT(urls, ElementsAre("shell:AppsFolder\\Microsoft.WindowsCalculator_8wekyb3d8bbwe!App",
                                "C:\\Apps\\Editor\\editor.exe", "C:\\Apps\\Game\\game.exe", "C:\\Odd\\odd.exe",
                                "C:\\Program Files\\Viewer\\viewer.exe", "C:\\Q\\quoted.exe"));
  // A second Build reads no folder, so the catalogue is built only once.
  const int reads = sources.FolderReads();
  catalogue.Build();
  EXPECT_EQ(sources.FolderReads(), reads) << "built once";
}

// Nests kMaxFolderDepth + 2 folders under the user programs. A shortcut at the bottom is skipped,
// while one exactly kMaxFolderDepth folders down is found. Both targets are added as files, so
// only depth decides.
TEST_F(AppCatalogueTest, DeepFoldersStopAtTheDepthLimit) {
  Text folder = sim::SimAppSources::kUserPrograms;
  for (int depth = 1; depth <= ring::kMaxFolderDepth + 2; ++depth) {
    sources.AddFolder(folder, u"Deeper");
    folder += u"\\Deeper";
  }
  sources.AddShortcut(folder, u"Deep.lnk", u"C:\\Apps\\Deep\\deep.exe");
  sources.AddFile(u"C:\\Apps\\Deep\\deep.exe");
  Text shallow = sim::SimAppSources::kUserPrograms;
  for (int depth = 1; depth <= ring::kMaxFolderDepth; ++depth) shallow += u"\\Deeper";
  sources.AddShortcut(shallow, u"Shallow.lnk", u"C:\\Apps\\Shallow\\shallow.exe");
  sources.AddFile(u"C:\\Apps\\Shallow\\shallow.exe");
  catalogue.Build();
  EXPECT_THAT(Names(catalogue.Items()), ::testing::Not(::testing::Contains("Deep")));
  EXPECT_THAT(Names(catalogue.Items()), ::testing::Contains("Shallow")) << "as deep as the limit";
}

// MergeInto builds the catalogue itself, since Build is not called first. Two zeroed items plus
// the six programs give 8, and the second call adds nothing because the list already holds
// programs.
TEST_F(AppCatalogueTest, MergesOnlyIntoAListWithoutPrograms) {
  ring::RingMenu menu;
  const PX_MENU_BUTTON_DATA functions[2] = {};
  menu.SetItems(functions, 2);
  catalogue.MergeInto(menu);
  EXPECT_EQ(menu.Items().size(), 8u);
  catalogue.MergeInto(menu);
  EXPECT_EQ(menu.Items().size(), 8u) << "the list holds programs now";
}

// Complete replaces the name with the file description and loads the icon. plain.exe has neither,
// so its name and null image stay.
TEST_F(AppCatalogueTest, CompletesApplicationItemsWithIconAndDescription) {
  PX_MENU_BUTTON_DATA item{};
  item.define.type = ring::kTypeApplication;
  ring::SetText(item.name, 260, u"viewer");
  ring::SetText(item.define.url, 256, u"C:\\Program Files\\Viewer\\viewer.exe");
  catalogue.Complete(item);
  EXPECT_EQ(Narrow(core::TextFrom(item.name, 260)), "Picture Viewer");
  EXPECT_EQ(item.image, sources.Icon());
  PX_MENU_BUTTON_DATA plain = item;
  plain.image = nullptr;
  ring::SetText(plain.name, 260, u"plain");
  ring::SetText(plain.define.url, 256, u"C:\\Apps\\Plain\\plain.exe");
  catalogue.Complete(plain);
  EXPECT_EQ(Narrow(core::TextFrom(plain.name, 260)), "plain") << "no description: the name stays";
  EXPECT_EQ(plain.image, nullptr) << "no icon to load";
}

// The maker groups come from the version resources while the catalogue is built, so the
// picker does not read them as it opens.
TEST_F(AppCatalogueTest, MakerGroupsAreReadWhileBuilding) {
  const Text tool = u"C:\\Tools\\tool.exe";
  sources.AddFile(tool);
  sources.AddAppPath(u"tool.exe", os::kRegistryText, TextBytes(tool));
  sources.SetDescription(tool, {0x09, 0x04, 0xB0, 0x04}, u"\\StringFileInfo\\040904b0\\CompanyName",
                         u"ASUSTeK Computer Inc.");
  catalogue.Build();
  // Changing the company value after the build must not change the group GroupOf reports.
  sources.SetVersionValue(tool, u"\\StringFileInfo\\040904b0\\CompanyName", TextBytes(u"Acer"));
  int found = 0;
  for (const PX_MENU_BUTTON_DATA& item : catalogue.Items()) {
    if (core::TextFrom(item.define.url, 256) != tool) continue;
    ++found;
    EXPECT_EQ(catalogue.GroupOf(item), 4) << "ASUS, as read at the build";
  }
  EXPECT_EQ(found, 1);
}

// A picker that opens while the catalogue is built waits and sees it whole.
TEST_F(AppCatalogueTest, ReadersWaitForTheWholeCatalogue) {
  // Closes the gate so the build stops inside AppsFolderItems. The wait below holds until it is
  // there.
  sources.gate_open = false;
  std::thread builder([this] { catalogue.Build(); });
  {
    std::unique_lock<std::mutex> hold(sources.gate_lock);
    sources.gate_changed.wait(hold, [this] { return sources.gate_reached; });
  }
  EXPECT_FALSE(catalogue.Built()) << "not built before the last source was read";
  ring::RingMenu menu;
  // The picker may begin before or after the gate opens. Either way it must end with all six
  // programs, never part of the list.
  std::thread picker([&] { catalogue.MergeInto(menu); });
  {
    // Set under the lock so the builder's wait predicate reads it consistently, then the builder
    // is woken.
    std::lock_guard<std::mutex> hold(sources.gate_lock);
    sources.gate_open = true;
  }
  sources.gate_changed.notify_all();
  builder.join();
  picker.join();
  EXPECT_TRUE(catalogue.Built());
  EXPECT_EQ(menu.Items().size(), 6u);
}

}  // namespace
}  // namespace px::test
