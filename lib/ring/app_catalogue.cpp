/*
 * Gathers the installed programs into ring menu items. Build reads five sources in a fixed order:
 * the common then the user Start-menu folders, the App Paths keys of the machine then the user,
 * then the applications folder. Each source drops excluded tools, programs already taken under the
 * same lowercase key, and programs with no icon, so an earlier source wins a duplicate. The result
 * is sorted by lowered name, each item's maker group is cached in groups_, and only then is the
 * list published to items_. Build, Items and Reset share lock_, and the group cache has its own
 * groups_lock_.
 */
#include "ring/app_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/text.h"

namespace px::ring {
namespace {

using os::Text;

// Registry key whose subkeys are named after program files; each subkey's default value holds that
// program's path.
constexpr char16_t kAppPathsKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";
// Prefix of applications-folder addresses; GroupOf recognises such addresses by their "shell:"
// start and reads no version data for them.
constexpr char16_t kAppsFolder[] = u"shell:AppsFolder\\";

// Matched as lowercase substrings, so "servi" also catches "service" and "uninst" catches
// "uninstall"; IsExcluded treats the Chinese entry, "help" and "git" by their own rules.
const char16_t* const kExcludedWords[] = {
    u"signcode", u"signtool", u"makecert", u"certmgr", u"gitwcrev", u"iediag", u"uninstall", u"uninst",
    u"unins000", u"卸载", u"setup", u"installer", u"updater", u"update", u"help", u"service", u"servi",
    u"服務", u"daemon", u"host", u"helper", u"server", u"broker", u"background", u"monitor", u"agent",
    u"控制台", u"control panel", u"controlpanel", u"control.exe", u".cpl", u"immersivecontrolpanel", u"bash",
    u"git",
};

// One maker test: the group it yields and lowercase words looked for in the lowered path, name and
// company.
struct MakerTest {
  int group;
  std::vector<const char16_t*> path;
  std::vector<const char16_t*> name;
  std::vector<const char16_t*> company;
};

// In the order they are tested: the first that matches wins.
const MakerTest kMakerTests[] = {
    {2, {u"\\google", u"/google", u"chrome.exe"}, {u"google", u"chrome"}, {u"google"}},
    {1, {u"\\adobe", u"/adobe"},
     {u"adobe", u"photoshop", u"illustrator", u"acrobat", u"premiere", u"after effects", u"indesign"}, {u"adobe"}},
    {0,
     {u"\\microsoft", u"/microsoft", u"microsoft.", u"office16", u"\\windowsapps\\microsoft.", u"minecraft", u"xbox"},
     {u"microsoft", u"msedge", u"iexplore", u"excel", u"winword", u"powerpnt", u"onenote", u"outlook", u"msaccess",
      u"mspub", u"teams", u"devenv", u"minecraft", u"xbox", u"clipchamp", u"solitaire"},
     {u"microsoft"}},
    {3, {u"\\broadcom", u"/broadcom"}, {u"broadcom"}, {u"broadcom"}},
    {4, {u"\\asus", u"/asus"}, {u"asus", u"armoury crate"}, {u"asustek", u"asus"}},
    {5, {u"\\acer", u"/acer"}, {u"acer", u"predatorsense"}, {u"acer"}},
    {6, {u"\\hp\\", u"/hp/", u"\\hewlett-packard", u"/hewlett-packard"},
     {u"hewlett-packard", u"hp smart", u"hp support", u"omen gaming", u"hp accessory", u"hp "},
     {u"hp inc", u"hewlett-packard"}},
    {7, {u"\\lenovo", u"/lenovo"}, {u"lenovo", u"thinkpad"}, {u"lenovo"}},
    {8, {u"\\logitech", u"/logitech", u"\\lghub", u"/lghub"}, {u"logitech", u"lghub", u"logi options"}, {u"logitech"}},
};

// Case-sensitive; callers lower the text first, and every word in the tables is already lowercase.
bool Has(const Text& text, const char16_t* word) { return text.find(word) != Text::npos; }

bool HasAny(const Text& text, const std::vector<const char16_t*>& words) {
  return std::any_of(words.begin(), words.end(), [&](const char16_t* word) { return Has(text, word); });
}

// "git" counts only in a text that does not also say "digital".
bool HasWord(const Text& text, const char16_t* word) {
  // "digital" itself contains "git", so without this any digital-named program would be excluded;
  // a text holding both words is not excluded by "git".
  if (Text(word) == u"git") return Has(text, word) && !Has(text, u"digital");
  return Has(text, word);
}

// Longer than four units, so a bare ".exe" is no program.
bool IsProgramPath(const Text& path) { return path.size() > 4 && EndsWithIgnoringCase(path, u".exe"); }

// Strips quotes and spaces at both ends only: "\"C:\\a.exe\" " becomes C:\a.exe, while a text of
// nothing but quotes and spaces becomes empty.
Text Trimmed(const Text& text) {
  const size_t first = text.find_first_not_of(u"\" ");
  if (first == Text::npos) return {};
  return text.substr(first, text.find_last_not_of(u"\" ") - first + 1);
}

// UTF-16 text as stored in a registry or version value: up to its first zero or its end.
Text UnitsOf(const std::vector<uint8_t>& bytes) {
  Text text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

// The same icon serves as normal and selected image; text fields are cut by SetText.
PX_MENU_BUTTON_DATA ApplicationItem(const Text& name, const Text& url, PX_PICTURE* icon) {
  PX_MENU_BUTTON_DATA item{};
  SetText(item.name, std::size(item.name), name);
  SetText(item.define.url, std::size(item.define.url), url);
  item.define.type = kTypeApplication;
  item.image = item.image_alt = icon;
  return item;
}

// Compares ASCII-lowered names; with stable_sort, names that differ only in case keep their
// gathering order.
bool NameBefore(const PX_MENU_BUTTON_DATA& a, const PX_MENU_BUTTON_DATA& b) {
  return Lower(core::TextFrom(a.name, std::size(a.name))) < Lower(core::TextFrom(b.name, std::size(b.name)));
}

}  // namespace

// Indexed by group number, which is not the order of kMakerTests: the first test yields group 2.
const char16_t* const kMakerNames[kMakerGroups] = {u"Microsoft", u"Adobe", u"Google", u"Broadcom", u"ASUS",
                                                   u"Acer",      u"HP",    u"Lenovo", u"Logitech"};

Text Lower(const Text& text) {
  Text lower = text;
  for (char16_t& unit : lower) {
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
  }
  return lower;
}

bool EndsWithIgnoringCase(const Text& text, const Text& end) {
  return text.size() >= end.size() && Lower(text.substr(text.size() - end.size())) == Lower(end);
}

// `capacity` counts the terminating zero: capacity 4 and "abcdef" give "abc" then 0.
void SetText(PX_CHAR* field, size_t capacity, const Text& text) {
  const size_t length = std::min(text.size(), capacity - 1);
  for (size_t i = 0; i < length; ++i) field[i] = static_cast<PX_CHAR>(text[i]);
  field[length] = 0;
}

// "help" and the Chinese entry are tested against name and shortcut only, never the program path;
// every other word excludes on a match in any of the three.
bool IsExcluded(const Text& name, const Text& program, const Text& shortcut) {
  const Text n = Lower(name), p = Lower(program), s = Lower(shortcut);
  for (const char16_t* word : kExcludedWords) {
    const bool name_and_shortcut_only = Text(word) == u"卸载" || Text(word) == u"help";
    if (HasWord(n, word) || HasWord(s, word)) return true;
    if (!name_and_shortcut_only && HasWord(p, word)) return true;
  }
  return false;
}

// Tests run in table order and the first with any match in path, name or company wins, so a
// program matching two tests gets the earlier one's group.
int MakerGroup(const Text& name, const Text& path, const Text& company) {
  const Text n = Lower(name), p = Lower(path), c = Lower(company);
  for (const MakerTest& test : kMakerTests) {
    if (HasAny(p, test.path) || HasAny(n, test.name) || HasAny(c, test.company)) return test.group;
  }
  return kNoMaker;
}

// Reads the first translation entry and builds its sub-block from it. For bytes 09 04 b0 04 the
// language is 0x0409 and the code page 0x04b0, giving "\StringFileInfo\040904b0\" followed by the
// field.
Text VersionText(os::AppSourcePort& sources, const Text& path, const char16_t* field) {
  std::vector<uint8_t> translation;
  // A translation entry is a language and a code page, two bytes each; a shorter block
  // names none.
  if (!sources.ReadVersionValue(path, u"\\VarFileInfo\\Translation", &translation) || translation.size() < 4) {
    return {};
  }
  // 64 bytes hold the fixed text plus eight hex digits with room to spare.
  char block[64];
  std::snprintf(block, sizeof(block), "\\StringFileInfo\\%04x%04x\\", translation[0] | translation[1] << 8,
                translation[2] | translation[3] << 8);
  // The ASCII block text is widened unit by unit, then the field name is appended.
  Text sub_block(block, block + std::char_traits<char>::length(block));
  sub_block += field;
  std::vector<uint8_t> text;
  if (!sources.ReadVersionValue(path, sub_block, &text)) return {};
  return UnitsOf(text);
}

// Items in gathering order, plus the lowercase keys already taken, which are shared by all sources
// of one build.
struct AppCatalogue::Gathering {
  std::vector<PX_MENU_BUTTON_DATA> items;
  std::set<Text> taken;
};

// Checked before the lock for speed and again after it, because another thread may have finished
// building while this one waited.
void AppCatalogue::Build() {
  if (built_.load()) return;
  std::lock_guard<std::mutex> hold(lock_);
  if (built_.load()) return;
  Gathering gathering;
  // An exception from any source ends gathering early; everything gathered up to that point is
  // still sorted and published.
  try {
    ScanFolder(gathering, sources_.CommonProgramsFolder(), 0);
    ScanFolder(gathering, sources_.UserProgramsFolder(), 0);
    ReadAppPaths(gathering, os::RegistryRoot::kMachine);
    ReadAppPaths(gathering, os::RegistryRoot::kUser);
    ReadAppsFolder(gathering);
  } catch (...) {
    // What was gathered stays (a source that failed halfway contributes what it gave).
  }
  std::stable_sort(gathering.items.begin(), gathering.items.end(), NameBefore);
  // The maker groups are read here, off the picker's way: the picker opens at once.
  for (const PX_MENU_BUTTON_DATA& item : gathering.items) GroupOf(item);
  // items_ is filled before built_ turns true, so Built() never reports a half-filled list.
  items_ = std::move(gathering.items);
  built_.store(true);
}

// Depth starts at 0, and recursion stops once depth exceeds kMaxFolderDepth, so nine levels are
// walked. Link entries and the dot entries are skipped.
void AppCatalogue::ScanFolder(Gathering& gathering, const Text& folder, int depth) {
  std::vector<os::FolderEntry> entries;
  if (folder.empty() || depth > kMaxFolderDepth || !sources_.ListFolder(folder, &entries)) return;
  for (const os::FolderEntry& entry : entries) {
    if (entry.link || entry.name == u"." || entry.name == u"..") continue;
    const Text path = folder + u"\\" + entry.name;
    if (entry.folder) {
      ScanFolder(gathering, path, depth + 1);
      continue;
    }
    // Only files ending in ".lnk" with a name before the extension.
    if (entry.name.size() <= 4 || !EndsWithIgnoringCase(entry.name, u".lnk")) continue;
    Text target;
    // The target must fit the url field with its terminating zero, so a size equal to the capacity
    // is already too long.
    if (!sources_.ResolveShortcut(path, &target) || target.size() >= std::size(PX_FUNCTION_DEF{}.url)) continue;
    if (!IsProgramPath(target) || !sources_.FileExists(target)) continue;
    const Text name = entry.name.substr(0, entry.name.size() - 4);
    const Text key = Lower(target);
    // A target already taken, compared in lowercase, is skipped, so the common folder's shortcut
    // wins over the user's.
    if (IsExcluded(name, target, path) || gathering.taken.count(key) != 0) continue;
    PX_PICTURE* icon = sources_.ProgramIcon(target);
    // Without an icon the program is not marked taken, so a later source may still offer it.
    if (icon == nullptr) continue;
    gathering.taken.insert(key);
    gathering.items.push_back(ApplicationItem(name, target, icon));
  }
}

void AppCatalogue::ReadAppPaths(Gathering& gathering, os::RegistryRoot root) {
  // (260 + 1) * 2 = 522 bytes: 260 UTF-16 units plus a zero.
  constexpr uint32_t kMaxValueBytes = (kMaxPathChars + 1) * 2;
  for (const Text& subkey : sources_.SubkeyNames(root, kAppPathsKey)) {
    if (!EndsWithIgnoringCase(subkey, u".exe")) continue;
    os::RegistryValue value;
    if (!sources_.ReadDefaultValue(root, Text(kAppPathsKey) + u"\\" + subkey, kMaxValueBytes, &value)) continue;
    if (value.type != os::kRegistryText && value.type != os::kRegistryExpandableText) continue;
    Text path = UnitsOf(value.bytes);
    // Expansion happens before trimming and before the length and existence checks, so these judge
    // the final path.
    if (value.type == os::kRegistryExpandableText) path = sources_.ExpandEnvironment(path);
    path = Trimmed(path);
    if (path.size() >= std::size(PX_FUNCTION_DEF{}.url) || !IsProgramPath(path) || !sources_.FileExists(path)) {
      continue;
    }
    const Text key = Lower(path);
    if (gathering.taken.count(key) != 0) continue;
    Text name = VersionText(sources_, path, u"FileDescription");
    // Falls back to the subkey without ".exe": "tool.exe" gives "tool".
    if (name.empty()) name = subkey.substr(0, subkey.size() - 4);
    if (IsExcluded(name, path, subkey)) continue;
    PX_PICTURE* icon = sources_.ProgramIcon(path);
    if (icon == nullptr) continue;
    gathering.taken.insert(key);
    gathering.items.push_back(ApplicationItem(name, path, icon));
  }
}

// Such an item is keyed both by lowered display name and by address; a later applications-folder
// item with the same display name is therefore dropped.
void AppCatalogue::ReadAppsFolder(Gathering& gathering) {
  for (const os::AppFolderItem& app : sources_.AppsFolderItems()) {
    const Text address = kAppsFolder + app.parsing_name;
    if (address.size() >= std::size(PX_FUNCTION_DEF{}.url)) continue;
    const Text name_key = Lower(app.display_name), address_key = Lower(address);
    // The address stands in for both the program and the shortcut path.
    if (IsExcluded(app.display_name, address, address)) continue;
    if (gathering.taken.count(name_key) != 0 || gathering.taken.count(address_key) != 0) continue;
    PX_PICTURE* icon = sources_.ProgramIcon(address);
    if (icon == nullptr) continue;
    gathering.taken.insert(name_key);
    gathering.taken.insert(address_key);
    gathering.items.push_back(ApplicationItem(app.display_name, address, icon));
  }
}

// Returns a copy; while Build holds lock_, this waits for the whole catalogue.
std::vector<PX_MENU_BUTTON_DATA> AppCatalogue::Items() const {
  std::lock_guard<std::mutex> hold(lock_);
  return items_;
}

void AppCatalogue::MergeInto(RingMenu& menu) {
  Build();
  menu.MergeApplications(Items());
}

// Looks up the cache under the lock but computes outside it. Two threads may compute the same path
// at once; both store the same result.
int AppCatalogue::GroupOf(const PX_MENU_BUTTON_DATA& item) {
  const Text path = core::TextFrom(item.define.url, std::size(item.define.url));
  {
    std::lock_guard<std::mutex> hold(groups_lock_);
    auto found = groups_.find(path);
    if (found != groups_.end()) return found->second;
  }
  // rfind at position 0 is a prefix test; applications-folder addresses have no file to read a
  // company from.
  const Text company = Lower(path).rfind(u"shell:", 0) == 0 ? Text() : VersionText(sources_, path, u"CompanyName");
  const int group = MakerGroup(core::TextFrom(item.name, std::size(item.name)), path, company);
  std::lock_guard<std::mutex> hold(groups_lock_);
  groups_[path] = group;
  return group;
}

// Reads the version data on every call, with no cache; the name changes only when a description
// exists.
void AppCatalogue::Complete(PX_MENU_BUTTON_DATA& item) {
  const Text path = core::TextFrom(item.define.url, std::size(item.define.url));
  if (item.define.type != kTypeApplication || path.empty()) return;
  if (item.image == nullptr) item.image = item.image_alt = sources_.ProgramIcon(path);
  const Text description = VersionText(sources_, path, u"FileDescription");
  if (!description.empty()) SetText(item.name, std::size(item.name), description);
}

AppCatalogue& Catalogue() {
  // Never deleted, so no destructor runs at process exit while other threads may still read it.
  static AppCatalogue* catalogue = new AppCatalogue(os::AppSources());  // read by threads until the process ends
  return *catalogue;
}

// Takes lock_ before groups_lock_; clearing built_ makes the next Build gather every source again.
void AppCatalogue::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  items_.clear();
  built_.store(false);
  std::lock_guard<std::mutex> hold_groups(groups_lock_);
  groups_.clear();
}

}  // namespace px::ring
