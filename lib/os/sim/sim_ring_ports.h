// The simulated platform's program records (the application catalogue's sources) and
// popup menus. Tests fill the records and script the user's answers; every menu is
// measured and drawn on a recording canvas, as the system would before showing it.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "os/app_sources.h"
#include "os/popup_menu.h"
#include "os/sim/sim_canvas.h"

struct PX_PICTURE;

namespace px::sim {

class SimAppSources : public os::AppSourcePort {
 public:
  static constexpr char16_t kCommonPrograms[] = u"C:\\ProgramData\\Programs";
  static constexpr char16_t kUserPrograms[] = u"C:\\Users\\me\\Programs";

  os::Text CommonProgramsFolder() override { return kCommonPrograms; }
  os::Text UserProgramsFolder() override { return kUserPrograms; }
  bool ListFolder(const os::Text& folder, std::vector<os::FolderEntry>* entries) override;
  bool ResolveShortcut(const os::Text& shortcut, os::Text* target) override;
  bool FileExists(const os::Text& path) override;
  // Expands %ProgramFiles% to C:\Program Files.
  os::Text ExpandEnvironment(const os::Text& text) override;
  std::vector<os::Text> SubkeyNames(os::RegistryRoot root, const os::Text& key) override;
  bool ReadDefaultValue(os::RegistryRoot root, const os::Text& key, uint32_t max_bytes,
                        os::RegistryValue* value) override;
  bool ReadVersionValue(const os::Text& path, const os::Text& sub_block, std::vector<uint8_t>* bytes) override;
  std::vector<os::AppFolderItem> AppsFolderItems() override;
  // Every path has an icon unless NoIcon named it; the same picture for all.
  PX_PICTURE* ProgramIcon(const os::Text& path) override;
  PX_PICTURE* GenericProgramIcon() override;
  PX_PICTURE* OpenFolderIcon() override;

  // Set-up.
  void AddFile(const os::Text& path);
  void AddFolder(const os::Text& parent, const os::Text& name, bool link = false);
  void AddShortcut(const os::Text& folder, const os::Text& name, const os::Text& target);
  void AddEntry(const os::Text& folder, const os::FolderEntry& entry);
  // A default value under "...\App Paths\<subkey>".
  void AddAppPath(const os::Text& subkey, uint32_t type, std::vector<uint8_t> bytes,
                  os::RegistryRoot root = os::RegistryRoot::kMachine);
  void SetVersionValue(const os::Text& path, const os::Text& sub_block, std::vector<uint8_t> bytes);
  void AddApp(const os::AppFolderItem& app);
  void NoIcon(const os::Text& path);
  // How many folders were listed: a catalogue built twice reads them twice.
  int FolderReads();
  PX_PICTURE* Icon();
  void Reset();

 private:
  std::mutex lock_;
  std::map<os::Text, std::vector<os::FolderEntry>> folders_;
  std::map<os::Text, os::Text> shortcuts_;
  std::set<os::Text> files_;
  std::map<std::pair<os::RegistryRoot, os::Text>, os::RegistryValue> values_;
  std::map<std::pair<os::Text, os::Text>, std::vector<uint8_t>> versions_;
  std::vector<os::AppFolderItem> apps_;
  std::set<os::Text> no_icon_;
  int folder_reads_ = 0;
};

// UTF-16 little-endian bytes of `text`, with a terminating zero unless told otherwise.
std::vector<uint8_t> TextBytes(const os::Text& text, bool terminated = true);

class SimPopupMenus : public os::PopupMenuPort {
 public:
  using Answer = std::function<uint32_t(const std::vector<os::MenuEntry>& entries)>;

  uint32_t Track(const std::vector<os::MenuEntry>& entries, os::Point screen, os::MenuPainter& painter) override;
  bool ChooseProgramFile(const os::Text& filter_name, os::Text* path) override;

  // What the user does with the next menus (cancels when none is set).
  void AnswerWith(Answer answer);
  // What the user picks in the next file dialogs (an empty path cancels).
  void ChooseFile(const os::Text& path);

  int Tracked();
  std::vector<os::MenuEntry> LastMenu();
  os::Point LastPoint();
  os::Text LastFilter();
  // The measuring and drawing of every entry of the last menu, the selected state of an
  // entry drawn second.
  std::vector<CanvasCall> LastDrawing();
  std::vector<os::SizeF> LastSizes();
  void Reset();

 private:
  void Paint(const std::vector<os::MenuEntry>& entries, os::MenuPainter& painter, RecordingCanvas& canvas,
             std::vector<os::SizeF>& sizes);

  std::mutex lock_;
  Answer answer_;
  os::Text file_;
  int tracked_ = 0;
  std::vector<os::MenuEntry> last_menu_;
  os::Point last_point_;
  os::Text last_filter_;
  std::vector<CanvasCall> last_drawing_;
  std::vector<os::SizeF> last_sizes_;
};

SimAppSources& SimApps();
SimPopupMenus& SimMenus();

}  // namespace px::sim
