// "ringSetting.json": the user's ring choices, and how they are handed back to the
// library after the items.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "config/function_catalogue.h"
#include "os/platform.h"
#include "pxlib.h"

namespace px::config {

constexpr char kRingSettingsFile[] = "ringSetting.json";

struct RingChoice {
  uint32_t index = 0;
  PX_FUNCTION_DEF define{};
};

class RingSettings {
 public:
  explicit RingSettings(std::filesystem::path settings_folder) : folder_(std::move(settings_folder)) {}

  // Reads the file into the choices; a missing file leaves them empty. A file that
  // does not parse, or a slot key that is not a decimal number, shows "errr load menu";
  // the choices read so far are kept. A file that exists but cannot be read keeps the
  // choices of the last load and says "settings unreadable" once; saves leave it alone
  // until a load reads it. When a save was refused meanwhile, that load takes the
  // library's choices instead of the file's and writes them, the file kept as the backup.
  void Load(const MessageSink& messages);
  // Hands the stored choices to the library, after PX_SetMenuItems(items). A choice is
  // the item at its stored position when that item still has the stored action;
  // otherwise (a package update moved the items) the item with that action, and for a
  // stored custom key the custom-key item; a choice of neither is dropped.
  void Apply(const std::vector<PX_MENU_BUTTON_DATA>& items) const;
  // Writes the library's choices (PX_GetMenuItems) to the file, built under `mutex`.
  // Loads and saves may come from different threads (a ring message's save runs on a
  // thread of its own).
  bool Save(os::NamedMutex* mutex, const MessageSink& messages);

  const std::map<int, RingChoice>& Choices() const { return choices_; }

 private:
  std::filesystem::path folder_;
  std::map<int, RingChoice> choices_;
  std::mutex file_lock_;      // the file and the two flags below
  bool load_failed_ = false;  // the file is kept as a backup before a save replaces it
  bool unreadable_ = false;   // the file is left alone
  bool save_refused_ = false;  // while it was unreadable
};

// The file's text for a list of choices: compact, keys in sorted order.
std::string RingSettingsText(const std::vector<PX_MENU_SLOT_CHOICE>& choices);

// Reads the text into `choices`; false when it does not parse or a key is not a
// decimal slot number (the other entries are still read).
bool ParseRingSettings(const std::string& text, std::map<int, RingChoice>* choices);

}  // namespace px::config
