// Button assignments: the `AssignmentTable`, its file "buttonSetting.json", and the
// library's triggers that mirror it. The table is changed, loaded and saved only under
// its own lock, which serialises this process's threads, and under `AssignmentMutex`,
// which keeps the user's other processes out (its wait is bounded, the lock's is not).
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "config/files.h"
#include "config/function_catalogue.h"
#include "config/model_description.h"
#include "config/system.h"
#include "config/trigger_element.h"
#include "os/platform.h"
#include "pxlib.h"

namespace px::config {

constexpr char kButtonSettingsFile[] = "buttonSetting.json";
constexpr uint32_t kDefaultSlowdownModifier = 1;  // Ctrl
constexpr int kSlowdownDivisor = 8;
// Reading a file that exists but cannot be read is tried this often, this far apart.
constexpr int kUnreadableReadAttempts = 3;
constexpr uint32_t kUnreadableRetryMs = 200;

// The same trigger: the ten identifying fields are equal.
bool SameTrigger(const PX_TRIGGER_DEF& a, const PX_TRIGGER_DEF& b);

// "Ctrl + Shift" and so on for a slow-down modifier mask.
Text ModifierLabel(uint32_t modifier);

struct SlowdownSettings {
  int32_t enabled = 0;
  uint32_t modifier = kDefaultSlowdownModifier;
};

class ButtonSettings {
 public:
  ButtonSettings(std::filesystem::path settings_folder, os::NamedMutex* assignment_mutex);

  // Merges one assignment into the table and the library: type 255 removes the
  // button's record, another type overwrites it or appends a new one.
  void ApplyAssignment(const BUTTON_SETTING_DEF& record);

  // Rebuilds the table and the library's triggers: the models' built-in triggers, then
  // the file. A file that does not parse, or an element that cannot be read or holds
  // a value of the wrong JSON type, shows "errr"; the rest of the file is still read,
  // and the file is kept as a backup before the next save replaces it. So is a file a
  // newer version wrote ("setting_ver" above ours), silently: what this version does
  // not know of it is not lost.
  // A file that exists but cannot be read even after a few tries changes nothing: the
  // table and the library keep their triggers, saves leave the file alone until a
  // load reads it, and "settings unreadable" is said once (not again while it stays
  // so). Returns false then; the caller loads again later. When a save was refused
  // meanwhile, the load that can read the file again keeps the table and writes it,
  // the file found there kept as the backup.
  bool Load(const std::vector<MODEL_DEF>& models, const MessageSink& messages);
  // The same with the file's text given (nothing: no file).
  void LoadText(const std::vector<MODEL_DEF>& models, const std::optional<std::string>& text,
                const MessageSink& messages);

  // Writes the table, the language and the slow-down settings, replacing the file in
  // one step. "error write" when it fails; the old file is then left whole. Refused
  // ("settings unreadable") while the file exists but could not be read.
  bool Save(int language_id, const MessageSink& messages, const SaveObserver& observer = {});

  // Deletes every record of the model (last to first, 5 ms apart) from the table and
  // the library; true when any was deleted.
  bool ResetModel(const MODEL_DEF& model);

  // Renames records after a language change, by the catalogue's name map.
  void RenameAssignments(const std::map<Text, Text>& translation);

  std::vector<BUTTON_SETTING_DEF> Table() const;
  SlowdownSettings Slowdown() const;
  void SetSlowdown(SlowdownSettings settings);
  bool Loaded() const { return loaded_.load(); }
  // The last load found the file present but unreadable.
  bool FileUnreadable() const;

 private:
  // The table's lock, then `AssignmentMutex`.
  struct TableHold {
    explicit TableHold(const ButtonSettings& owner) : lock(owner.table_lock_), named(owner.mutex_) {}
    std::lock_guard<std::mutex> lock;
    MutexHold named;
  };

  void ApplyLocked(const BUTTON_SETTING_DEF& record);
  bool SaveLocked(int language_id, const MessageSink& messages, const SaveObserver& observer);
  void LoadLocked(const std::vector<MODEL_DEF>& models, const std::optional<std::string>& text,
                  const MessageSink& messages);
  bool ReadFile(const std::string& text);
  void RemoveVanished(const std::vector<BUTTON_SETTING_DEF>& before);

  std::filesystem::path folder_;
  os::NamedMutex* mutex_;
  mutable std::mutex table_lock_;
  std::vector<BUTTON_SETTING_DEF> table_;  // `AssignmentTable`
  SlowdownSettings slowdown_;
  bool load_failed_ = false;
  bool newer_file_ = false;  // the last load read a file of a newer version: kept as the backup
  bool unreadable_ = false;
  std::optional<int> pending_language_;  // a save refused while the file was unreadable
  std::atomic<bool> loaded_{false};
};

}  // namespace px::config
