/*
 * Keeps the user's ring choices in ringSetting.json. Load parses the file into choices_, Apply
 * maps each choice onto the current items and sets it in the library, and Save writes the
 * library's choices back. The file lock guards the file and three flags. unreadable_ blocks saves,
 * save_refused_ makes the next readable load write the library's choices, and load_failed_ makes
 * the next save keep the old file as a backup.
 */
#include "config/ring_settings.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>

#include "config/action_codes.h"
#include "config/files.h"
#include "config/key_names.h"
#include "config/package.h"
#include "config/system.h"

namespace px::config {
namespace {

constexpr int kRingSlots = 10;

// A slot key: decimal digits only, small enough to be a slot number.
bool SlotNumber(const std::string& key, int* slot) {
  // At most nine digits keeps the value below 10^9, so it fits an int. For example, "12" gives 12,
  // while "1a" and "" are rejected.
  if (key.empty() || key.size() > 9) return false;
  int value = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  *slot = value;
  return true;
}

std::vector<PX_MENU_SLOT_CHOICE> LibraryChoices() {
  std::vector<PX_MENU_SLOT_CHOICE> choices(kRingSlots);
  const int count = PX_GetMenuItems(choices.data(), static_cast<int>(choices.size()));
  // A negative count gives no choices and a count above ten is capped, so only entries the library
  // filled are kept.
  choices.resize(static_cast<size_t>(std::min(std::max(count, 0), kRingSlots)));
  return choices;
}

bool SameAction(const PX_FUNCTION_DEF& a, const PX_FUNCTION_DEF& b) {
  // The whole buffers are compared byte for byte, so bytes after a terminator matter too.
  return a.type == b.type && std::memcmp(a.press, b.press, sizeof(a.press)) == 0 &&
         std::memcmp(a.release, b.release, sizeof(a.release)) == 0 && std::memcmp(a.url, b.url, sizeof(a.url)) == 0;
}

size_t FirstItem(const std::vector<PX_MENU_BUTTON_DATA>& items,
                 const std::function<bool(const PX_MENU_BUTTON_DATA&)>& wanted) {
  return static_cast<size_t>(std::find_if(items.begin(), items.end(), wanted) - items.begin());
}

// The item a stored choice stands for (items.size() for none): the one at its position
// while that still has the stored action; else the first with that action; else, for a
// key list the user entered, the custom-key item. A position past the list is dropped.
size_t ChosenItem(const std::vector<PX_MENU_BUTTON_DATA>& items, const RingChoice& choice) {
  if (choice.index >= items.size()) return items.size();
  if (SameAction(items[choice.index].define, choice.define)) return choice.index;
  const size_t same =
      FirstItem(items, [&](const PX_MENU_BUTTON_DATA& item) { return SameAction(item.define, choice.define); });
  // A match by action wins. Without one, only a stored key list falls back to the custom-key item;
  // any other type gets none.
  if (same < items.size() || choice.define.type != kTypeKeys) return same;
  return FirstItem(items, [](const PX_MENU_BUTTON_DATA& item) { return item.define.type == kTypeCustomKey; });
}

}  // namespace

bool ParseRingSettings(const std::string& text, std::map<int, RingChoice>* choices) {
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) return false;
  const Json* menu = ObjectAt(root, "menu");
  if (menu == nullptr) return true;
  bool all_read = true;
  for (const auto& [key, value] : menu->items()) {
    int slot = 0;
    if (!SlotNumber(key, &slot)) {
      all_read = false;
      continue;
    }
    // A later key with the same number overwrites the earlier choice; for example, "7" and "07"
    // both give slot 7.
    RingChoice choice;
    choice.index = static_cast<uint32_t>(ReadClamped(value, "index", 0, INT32_MAX));
    const Json* define = ObjectAt(value, "function_define");
    if (define != nullptr) ReadFunctionDefine(*define, &choice.define);
    (*choices)[slot] = choice;
  }
  return all_read;
}

std::string RingSettingsText(const std::vector<PX_MENU_SLOT_CHOICE>& choices) {
  Json menu = Json::object();
  for (const PX_MENU_SLOT_CHOICE& entry : choices) {
    Json value = Json::object();
    value["function_define"] = FunctionDefineJson(entry.choice.define);
    value["index"] = entry.choice.index;
    // Keys are slot numbers as decimal text, and a Json object sorts keys as strings, so "10"
    // comes before "2".
    menu[std::to_string(entry.slot)] = value;
  }
  Json root = Json::object();
  root["menu"] = menu;
  return root.dump();
}

void RingSettings::Load(const MessageSink& messages) {
  std::lock_guard<std::mutex> hold(file_lock_);
  FileContent file = ReadFileContent(folder_ / kRingSettingsFile, kMaxTextMember);
  if (file.state == FileState::kUnreadable) {
    // The message shows only on the first of consecutive unreadable loads, and choices_ keeps the
    // previous load's entries.
    if (!unreadable_ && messages) messages(kSettingsUnreadableMessage);
    unreadable_ = true;
    return;
  }
  unreadable_ = false;
  choices_.clear();
  load_failed_ = false;
  if (save_refused_) {
    // The ring's choices of the unreadable spell are the user's latest word: they are
    // kept and written, the file found there kept beside as the backup.
    save_refused_ = false;
    const std::vector<PX_MENU_SLOT_CHOICE> current = LibraryChoices();
    for (const PX_MENU_SLOT_CHOICE& entry : current) choices_[entry.slot] = {entry.choice.index, entry.choice.define};
    if (!SaveFileAtomically(folder_ / kRingSettingsFile, RingSettingsText(current), true) && messages) {
      messages("error write");
    }
    return;
  }
  // With no file, choices stay empty and load_failed_ stays false, so the first save creates the
  // file without a backup.
  if (file.state == FileState::kMissing) return;
  if (!ParseRingSettings(file.bytes, &choices_)) {
    load_failed_ = true;
    if (messages) messages("errr load menu");
  }
}

void RingSettings::Apply(const std::vector<PX_MENU_BUTTON_DATA>& items) const {
  for (const auto& [slot, choice] : choices_) {
    PX_MENU_BUTTON_DATA item{};
    const size_t chosen = ChosenItem(items, choice);
    if (choice.define.type == kTypeApplication) {
      item.define = choice.define;
    } else if (chosen < items.size() && items[chosen].define.type == kTypeCustomKey) {
      // A custom-key choice needs a key in press[1] or press[2]. With both zero, PX_SetMenuItem is
      // not called for that slot.
      if (choice.define.press[1] == 0 && choice.define.press[2] == 0) continue;
      item = items[chosen];
      item.define = choice.define;
      item.no_hit = 0;
      // The item keeps the custom-key item's pictures but takes the stored keys, a no_hit of 0 and
      // a name built from the key combination.
      CopyToField(CombinationName(choice.define.press, sizeof(choice.define.press)), item.name);
    } else if (chosen < items.size()) {
      item = items[chosen];
    } else {
      continue;
    }
    PX_SetMenuItem(slot, &item);
  }
}

bool RingSettings::Save(os::NamedMutex* mutex, const MessageSink& messages) {
  std::string text;
  {
    MutexHold hold(mutex);
    text = RingSettingsText(LibraryChoices());
  }
  std::lock_guard<std::mutex> hold(file_lock_);
  if (unreadable_) {
    save_refused_ = true;
    if (messages) messages(kSettingsUnreadableMessage);
    return false;
  }
  if (!SaveFileAtomically(folder_ / kRingSettingsFile, text, load_failed_)) {
    if (messages) messages("error write");
    return false;
  }
  load_failed_ = false;
  return true;
}

}  // namespace px::config
