/*
 * Test-filled program records and scripted popup menus for the simulated platform, each object
 * behind its own mutex. SimAppSources answers folder listings, shortcut targets, file checks,
 * registry default values and version blocks from maps that its Add and Set methods fill and Reset
 * empties. SimPopupMenus measures and draws each menu on a recording canvas, keeps the last menu
 * for inspection, and asks the scripted Answer for the chosen command. Both are process-lifetime
 * singletons that the os port functions return.
 */
#include "os/sim/sim_ring_ports.h"

#include "os/sim/sim_platform.h"

namespace px::sim {
namespace {

// Prefix put before every AddAppPath subkey. SubkeyNames on this key without its trailing
// backslash lists those subkeys.
constexpr char16_t kAppPaths[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// The same static pictures are handed out for every program, so tests can compare pointers.
PX_PICTURE g_icon{32, 32};
PX_PICTURE g_folder_icon{16, 16};

}  // namespace

// Low byte first: u"A" gives 0x41 0x00 and then 0x00 0x00 for the terminator.
std::vector<uint8_t> TextBytes(const os::Text& text, bool terminated) {
  std::vector<uint8_t> bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  if (terminated) bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

// Every call counts as a read, even for an unknown folder. On success the whole listing replaces
// *entries.
bool SimAppSources::ListFolder(const os::Text& folder, std::vector<os::FolderEntry>* entries) {
  std::lock_guard<std::mutex> hold(lock_);
  ++folder_reads_;
  auto found = folders_.find(folder);
  if (found == folders_.end()) return false;
  *entries = found->second;
  return true;
}

bool SimAppSources::ResolveShortcut(const os::Text& shortcut, os::Text* target) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = shortcuts_.find(shortcut);
  if (found == shortcuts_.end()) return false;
  *target = found->second;
  return true;
}

bool SimAppSources::FileExists(const os::Text& path) {
  std::lock_guard<std::mutex> hold(lock_);
  return files_.count(path) != 0;
}

// Only the first occurrence is replaced and the match is case-sensitive.
// "%ProgramFiles%\a;%ProgramFiles%\b" keeps its second variable as is.
os::Text SimAppSources::ExpandEnvironment(const os::Text& text) {
  const os::Text variable = u"%ProgramFiles%";
  os::Text expanded = text;
  const size_t at = expanded.find(variable);
  if (at != os::Text::npos) expanded.replace(at, variable.size(), u"C:\\Program Files");
  return expanded;
}

// Returns the rest of every stored key under root that starts with key plus a backslash, so deeper
// keys come back whole: "K\a\b" yields "a\b" for key "K". Only keys holding a value appear.
std::vector<os::Text> SimAppSources::SubkeyNames(os::RegistryRoot root, const os::Text& key) {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<os::Text> names;
  const os::Text prefix = key + u"\\";
  for (const auto& [where, value] : values_) {
    if (where.first == root && where.second.rfind(prefix, 0) == 0) names.push_back(where.second.substr(prefix.size()));
  }
  return names;
}

bool SimAppSources::ReadDefaultValue(os::RegistryRoot root, const os::Text& key, uint32_t max_bytes,
                                     os::RegistryValue* value) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = values_.find({root, key});
  // A value larger than max_bytes counts as absent: 10 bytes with max_bytes 8 fails and leaves
  // *value untouched.
  if (found == values_.end() || found->second.bytes.size() > max_bytes) return false;
  *value = found->second;
  return true;
}

bool SimAppSources::ReadVersionValue(const os::Text& path, const os::Text& sub_block, std::vector<uint8_t>* bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = versions_.find({path, sub_block});
  if (found == versions_.end()) return false;
  *bytes = found->second;
  return true;
}

std::vector<os::AppFolderItem> SimAppSources::AppsFolderItems() {
  std::lock_guard<std::mutex> hold(lock_);
  return apps_;
}

PX_PICTURE* SimAppSources::ProgramIcon(const os::Text& path) {
  std::lock_guard<std::mutex> hold(lock_);
  return no_icon_.count(path) != 0 ? nullptr : &g_icon;
}

PX_PICTURE* SimAppSources::GenericProgramIcon() { return &g_icon; }

PX_PICTURE* SimAppSources::OpenFolderIcon() { return &g_folder_icon; }

void SimAppSources::AddFile(const os::Text& path) {
  std::lock_guard<std::mutex> hold(lock_);
  files_.insert(path);
}

void SimAppSources::AddEntry(const os::Text& folder, const os::FolderEntry& entry) {
  std::lock_guard<std::mutex> hold(lock_);
  folders_[folder].push_back(entry);
}

// AddEntry takes the lock itself, so it runs before locking here because std::mutex is not
// recursive. The empty listing created for parent\name makes ListFolder on it succeed with no
// entries.
void SimAppSources::AddFolder(const os::Text& parent, const os::Text& name, bool link) {
  AddEntry(parent, {name, true, link});
  std::lock_guard<std::mutex> hold(lock_);
  folders_[parent + u"\\" + name];
}

void SimAppSources::AddShortcut(const os::Text& folder, const os::Text& name, const os::Text& target) {
  AddEntry(folder, {name, false, false});
  std::lock_guard<std::mutex> hold(lock_);
  // The shortcut is keyed by its full path, folder\name, which is what ResolveShortcut is asked
  // for.
  shortcuts_[folder + u"\\" + name] = target;
}

void SimAppSources::AddAppPath(const os::Text& subkey, uint32_t type, std::vector<uint8_t> bytes,
                               os::RegistryRoot root) {
  std::lock_guard<std::mutex> hold(lock_);
  // A second call for the same root and subkey replaces the earlier value.
  values_[{root, os::Text(kAppPaths) + subkey}] = {type, std::move(bytes)};
}

void SimAppSources::SetVersionValue(const os::Text& path, const os::Text& sub_block, std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  versions_[{path, sub_block}] = std::move(bytes);
}

void SimAppSources::AddApp(const os::AppFolderItem& app) {
  std::lock_guard<std::mutex> hold(lock_);
  apps_.push_back(app);
}

void SimAppSources::NoIcon(const os::Text& path) {
  std::lock_guard<std::mutex> hold(lock_);
  no_icon_.insert(path);
}

int SimAppSources::FolderReads() {
  std::lock_guard<std::mutex> hold(lock_);
  return folder_reads_;
}

PX_PICTURE* SimAppSources::Icon() { return &g_icon; }

// Clears all set-up and the read count, so a test starts with no folders, files or registry
// values.
void SimAppSources::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  folders_.clear();
  shortcuts_.clear();
  files_.clear();
  values_.clear();
  versions_.clear();
  apps_.clear();
  no_icon_.clear();
  folder_reads_ = 0;
}

// Depth-first walk: each non-separator entry is measured, drawn unselected then selected, then its
// children follow. sizes grows in that same order, and a separator's children are never visited.
void SimPopupMenus::Paint(const std::vector<os::MenuEntry>& entries, os::MenuPainter& painter,
                          RecordingCanvas& canvas, std::vector<os::SizeF>& sizes) {
  for (const os::MenuEntry& entry : entries) {
    if (entry.kind == os::MenuEntry::Kind::kSeparator) continue;
    const os::SizeF size = painter.Measure(entry.tag, canvas);
    sizes.push_back(size);
    painter.Draw(entry.tag, canvas, {0, 0, size.width, size.height}, false);
    painter.Draw(entry.tag, canvas, {0, 0, size.width, size.height}, true);
    Paint(entry.children, painter, canvas, sizes);
  }
}

// Painting happens before locking and the answer is copied under the lock but called after it is
// released. An Answer can therefore call AnswerWith or the readers without deadlock. No answer
// returns 0.
uint32_t SimPopupMenus::Track(const std::vector<os::MenuEntry>& entries, os::Point screen,
                              os::MenuPainter& painter) {
  RecordingCanvas canvas;
  std::vector<os::SizeF> sizes;
  Paint(entries, painter, canvas, sizes);
  Answer answer;
  {
    std::lock_guard<std::mutex> hold(lock_);
    ++tracked_;
    last_menu_ = entries;
    last_point_ = screen;
    last_drawing_ = canvas.calls;
    last_sizes_ = sizes;
    answer = answer_;
  }
  return answer ? answer(entries) : 0;
}

bool SimPopupMenus::ChooseProgramFile(const os::Text& filter_name, os::Text* path) {
  std::lock_guard<std::mutex> hold(lock_);
  last_filter_ = filter_name;
  // The filter is recorded even when the empty path cancels the dialog.
  if (file_.empty()) return false;
  *path = file_;
  return true;
}

void SimPopupMenus::AnswerWith(Answer answer) {
  std::lock_guard<std::mutex> hold(lock_);
  answer_ = std::move(answer);
}

void SimPopupMenus::ChooseFile(const os::Text& path) {
  std::lock_guard<std::mutex> hold(lock_);
  file_ = path;
}

int SimPopupMenus::Tracked() {
  std::lock_guard<std::mutex> hold(lock_);
  return tracked_;
}

std::vector<os::MenuEntry> SimPopupMenus::LastMenu() {
  std::lock_guard<std::mutex> hold(lock_);
  return last_menu_;
}

os::Point SimPopupMenus::LastPoint() {
  std::lock_guard<std::mutex> hold(lock_);
  return last_point_;
}

os::Text SimPopupMenus::LastFilter() {
  std::lock_guard<std::mutex> hold(lock_);
  return last_filter_;
}

std::vector<CanvasCall> SimPopupMenus::LastDrawing() {
  std::lock_guard<std::mutex> hold(lock_);
  return last_drawing_;
}

std::vector<os::SizeF> SimPopupMenus::LastSizes() {
  std::lock_guard<std::mutex> hold(lock_);
  return last_sizes_;
}

void SimPopupMenus::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  answer_ = nullptr;
  file_.clear();
  tracked_ = 0;
  last_menu_.clear();
  last_drawing_.clear();
  last_sizes_.clear();
  last_filter_.clear();
}

SimAppSources& SimApps() {
  static SimAppSources* sources = new SimAppSources;  // never destroyed: threads may read it at exit
  return *sources;
}

SimPopupMenus& SimMenus() {
  static SimPopupMenus* menus = new SimPopupMenus;
  return *menus;
}

}  // namespace px::sim

namespace px::os {

AppSourcePort& AppSources() { return sim::SimApps(); }

PopupMenuPort& PopupMenus() { return sim::SimMenus(); }

}  // namespace px::os
