/*
 * Keeps the button-assignment table, the library's trigger events and the settings file in step.
 * Each public method takes a TableHold, which locks the in-process mutex and then the named mutex,
 * and then calls a Locked helper, so the helpers never lock again. A load clears the library and
 * replays each model's built-in triggers through ApplyLocked, then the file's elements. It then
 * removes from the library those triggers of the previous table that the new one lacks. A save
 * turns the table into JSON and hands it to SaveFileAtomically, asking for a backup when the last
 * load failed or read a newer version.
 */
#include "config/button_settings.h"

#include <algorithm>

#include "config/action_codes.h"
#include "config/system.h"

namespace px::config {
namespace {

constexpr uint16_t kBuiltInTriggerBase = 3000;
// Built-in trigger ids are 3000 + 12 × model position + entry position: entry 3 of the second
// model (k = 1) gets 3000 + 12 + 3 = 3015.
constexpr uint16_t kBuiltInTriggersPerModel = 12;
constexpr uint32_t kResetPauseMs = 5;
constexpr int kSettingsVersion = 2;  // "setting_ver"

// Builds the record for the model's i-th report-number entry, named after the entry, with its
// identity fields from SetTriggerIdentity and its down/up numbers and function taken from the
// entry.
BUTTON_SETTING_DEF BuiltInTrigger(const MODEL_DEF& model, size_t k, size_t i) {
  const ReportNumberEntry& entry = model.hid_num[i];
  BUTTON_SETTING_DEF record{};
  CopyToField(entry.name, record.name);
  PX_TRIGGER_DEF& trigger = record.trigger;
  SetTriggerIdentity(model, &trigger);
  trigger.trigger_id = static_cast<uint16_t>(kBuiltInTriggerBase + kBuiltInTriggersPerModel * k + i);
  trigger.hid_num_down = entry.down;
  trigger.hid_num_up = entry.up;
  trigger.function = entry.function;
  return record;
}

// Writes the identity fields as strings: button numbers as two-digit hex, the USB ids as
// four-digit hex, the rest in decimal. IntegerValue reads back both forms.
Json EventJson(const PX_TRIGGER_DEF& trigger) {
  Json event = Json::object();
  event["model_id"] = std::to_string(trigger.model_id);
  event["hid_button"] = Hex2(trigger.hid_button);
  event["mouse_button"] = Hex2(trigger.mouse_button);
  event["hid_num_down"] = std::to_string(trigger.hid_num_down);
  event["hid_num_up"] = std::to_string(trigger.hid_num_up);
  event["tilt_mask"] = std::to_string(trigger.tilt_mask);
  event["usb_vid"] = Hex4(trigger.usb_vid);
  event["usb_pid"] = Hex4(trigger.usb_pid);
  event["pid"] = std::to_string(trigger.pid);
  event["vid"] = std::to_string(trigger.vid);
  event["swap45"] = std::to_string(trigger.swap45);
  return event;
}

}  // namespace

// Compares ten identity fields only; trigger_id, swap45, the name and the function are left out,
// so a record for the same button with another function counts as the same trigger.
bool SameTrigger(const PX_TRIGGER_DEF& a, const PX_TRIGGER_DEF& b) {
  return a.model_id == b.model_id && a.usb_vid == b.usb_vid && a.usb_pid == b.usb_pid && a.pid == b.pid &&
         a.vid == b.vid && a.hid_button == b.hid_button && a.mouse_button == b.mouse_button &&
         a.hid_num_down == b.hid_num_down && a.hid_num_up == b.hid_num_up && a.tilt_mask == b.tilt_mask;
}

// Bits 0 to 3 name Ctrl, Shift, Alt and Win in that order, and higher bits are ignored: 5 (bits 0
// and 2) gives "Ctrl + Alt", and 0 gives an empty label.
Text ModifierLabel(uint32_t modifier) {
  static const char16_t* kNames[] = {u"Ctrl", u"Shift", u"Alt", u"Win"};
  Text label;
  for (int bit = 0; bit < 4; ++bit) {
    if ((modifier & (1u << bit)) == 0) continue;
    if (!label.empty()) label += u" + ";
    label += kNames[bit];
  }
  return label;
}

ButtonSettings::ButtonSettings(std::filesystem::path settings_folder, os::NamedMutex* assignment_mutex)
    : folder_(std::move(settings_folder)), mutex_(assignment_mutex) {}

void ButtonSettings::ApplyAssignment(const BUTTON_SETTING_DEF& record) {
  TableHold hold(*this);
  ApplyLocked(record);
}

void ButtonSettings::ApplyLocked(const BUTTON_SETTING_DEF& record) {
  // The only insertion happens when this search fails, so the table holds at most one record per
  // trigger identity.
  const auto found = std::find_if(table_.begin(), table_.end(), [&](const BUTTON_SETTING_DEF& existing) {
    return SameTrigger(existing.trigger, record.trigger);
  });
  // Type 255 means "back to default": the record is dropped, not stored.
  const bool remove = record.trigger.function.type == kTypeDefault;
  if (found == table_.end()) {
    // Nothing stored and nothing registered, so a removal of an unknown trigger has nothing to
    // undo.
    if (remove) return;
    table_.push_back(record);
    // Registers the copy now held by the table, not the caller's record.
    PX_SetTriggerEvent(table_.back().trigger);
  } else if (remove) {
    // The library is told before the erase, which would invalidate `found`.
    PX_RemoveModelTriggerEvent(found->trigger);
    table_.erase(found);
  } else {
    *found = record;
    // The overwritten record is registered again so the library takes the new function.
    PX_SetTriggerEvent(found->trigger);
  }
}

bool ButtonSettings::Load(const std::vector<MODEL_DEF>& models, const MessageSink& messages) {
  // The file is read before any lock is taken, so the retry pauses do not block the table's other
  // users.
  const std::filesystem::path path = folder_ / kButtonSettingsFile;
  FileContent file = ReadFileContent(path, kMaxTextMember);
  // At most kUnreadableReadAttempts reads in all (three, 200 ms apart); a missing or successfully
  // read file ends the loop at once.
  for (int attempt = 1; file.state == FileState::kUnreadable && attempt < kUnreadableReadAttempts; ++attempt) {
    CurrentSystem().SleepMs(kUnreadableRetryMs);
    file = ReadFileContent(path, kMaxTextMember);
  }
  if (file.state == FileState::kUnreadable) {
    bool first = false;
    {
      TableHold hold(*this);
      // `first` is decided under the lock, so concurrent loads report an unreadable stretch only
      // once.
      first = !unreadable_;
      unreadable_ = true;
    }
    // Marked loaded even though the table is untouched, so Loaded() becomes true after a first
    // load that finds the file unreadable.
    loaded_.store(true);
    if (first && messages) messages(kSettingsUnreadableMessage);  // not under the lock: it may wait for the user
    return false;
  }
  TableHold hold(*this);
  unreadable_ = false;
  if (pending_language_) {
    // Changes made while the file could not be read were refused a save: they are
    // the user's latest word, so they are written now, the file found kept beside.
    const int language = *pending_language_;
    pending_language_.reset();
    // Setting load_failed_ makes SaveLocked pass keep_backup, so the file now on disk is copied to
    // ".bak" before the kept table replaces it; the table is not rebuilt from that file.
    load_failed_ = true;
    SaveLocked(language, messages, {});
    loaded_.store(true);
    return true;
  }
  std::optional<std::string> text;
  // A missing file leaves `text` empty, which LoadLocked treats as "no file".
  if (file.state == FileState::kRead) text = std::move(file.bytes);
  LoadLocked(models, text, messages);
  return true;
}

void ButtonSettings::LoadText(const std::vector<MODEL_DEF>& models, const std::optional<std::string>& text,
                              const MessageSink& messages) {
  TableHold hold(*this);
  LoadLocked(models, text, messages);
}

void ButtonSettings::LoadLocked(const std::vector<MODEL_DEF>& models, const std::optional<std::string>& text,
                                const MessageSink& messages) {
  PX_ClearAllTriggerEvent();
  // `before` keeps the old table for RemoveVanished; the clear that follows leaves the moved-from
  // vector in a known empty state.
  const std::vector<BUTTON_SETTING_DEF> before = std::move(table_);
  table_.clear();
  load_failed_ = false;
  newer_file_ = false;
  for (size_t k = 0; k < models.size(); ++k) {
    for (size_t i = 0; i < models[k].hid_num.size(); ++i) {
      const ReportNumberEntry& entry = models[k].hid_num[i];
      // Entries whose function swallows the button, or that lack a down or up number, get no
      // built-in trigger.
      if (entry.function.type == kTypeSwallow || entry.down == 0 || entry.up == 0) continue;
      // Built-ins go in first, so a file record with the same trigger identity overwrites them, or
      // removes them when its type is 255.
      ApplyLocked(BuiltInTrigger(models[k], k, i));
    }
  }
  if (!text) {
    // With no file only the modifier is reset; the enabled flag keeps its current value.
    slowdown_.modifier = kDefaultSlowdownModifier;
    if (slowdown_.enabled != 0) PX_SetSlowdoenModifier(kDefaultSlowdownModifier, kSlowdownDivisor);
  } else if (!ReadFile(*text)) {
    // Whatever ReadFile merged before failing stays in the table; load_failed_ makes the next save
    // keep the file as a backup.
    load_failed_ = true;
    if (messages) messages("errr");
  }
  RemoveVanished(before);
  loaded_.store(true);
}

// The library keeps its triggers across a clear; those the new table no longer holds
// are removed, so that the library follows the table.
void ButtonSettings::RemoveVanished(const std::vector<BUTTON_SETTING_DEF>& before) {
  for (const BUTTON_SETTING_DEF& old : before) {
    const bool kept = std::any_of(table_.begin(), table_.end(),
                                  [&](const BUTTON_SETTING_DEF& now) { return SameTrigger(now.trigger, old.trigger); });
    if (!kept) PX_RemoveModelTriggerEvent(old.trigger);
  }
}

bool ButtonSettings::ReadFile(const std::string& text) {
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return false;
  // A missing "setting_ver" reads as 0, so only an explicit higher version marks the file as
  // newer.
  newer_file_ = ReadInteger(root, "setting_ver") > kSettingsVersion;
  slowdown_.enabled = ReadInteger(root, "slowdown enable");
  if (root.contains("slowdown modifier")) {
    // Only the low four bits, the ones ModifierLabel names, are kept: 0x13 becomes 3 (Ctrl +
    // Shift), and 0 falls back to the default.
    const uint32_t modifier = static_cast<uint32_t>(ReadInteger(root, "slowdown modifier")) & 0xF;
    slowdown_.modifier = modifier == 0 ? kDefaultSlowdownModifier : modifier;
  }
  if (slowdown_.enabled != 0) PX_SetSlowdoenModifier(slowdown_.modifier, kSlowdownDivisor);
  const auto elements = root.find("trigger_setting");
  // A file with no "trigger_setting" member still counts as fully read.
  if (elements == root.end()) return true;
  if (!elements->is_array()) return false;
  bool all_read = true;
  for (size_t n = 0; n < elements->size(); ++n) {
    const Json& element = (*elements)[n];
    // A bad element is skipped and the rest are still read, but the load then counts as failed.
    if (!element.is_object() || WrongTypeMember(element) != nullptr) {
      all_read = false;
      continue;
    }
    // One element may yield several records, and each is merged, so a later element overrides an
    // earlier one with the same trigger.
    for (const BUTTON_SETTING_DEF& record : ReadTriggerElement(element, n)) ApplyLocked(record);
  }
  return all_read;
}

bool ButtonSettings::Save(int language_id, const MessageSink& messages, const SaveObserver& observer) {
  TableHold hold(*this);
  if (unreadable_) {
    // The table keeps its in-memory changes; only the language is remembered, and the next load
    // that can read the file writes both.
    pending_language_ = language_id;
    if (messages) messages(kSettingsUnreadableMessage);
    return false;
  }
  return SaveLocked(language_id, messages, observer);
}

bool ButtonSettings::SaveLocked(int language_id, const MessageSink& messages, const SaveObserver& observer) {
  std::string text;
  // Any exception while building or dumping the JSON turns into "error write", and the file on
  // disk is left alone.
  try {
    Json root = Json::object();
    // Numbers are written as strings, which IntegerValue reads back on load.
    root["setting_ver"] = std::to_string(kSettingsVersion);
    root["language id"] = std::to_string(language_id);
    root["slowdown enable"] = std::to_string(slowdown_.enabled);
    root["slowdown modifier"] = std::to_string(slowdown_.modifier);
    Json elements = Json::array();
    for (const BUTTON_SETTING_DEF& record : table_) {
      Json element = Json::object();
      element["event"] = EventJson(record.trigger);
      element["function_define"] = FunctionDefineJson(record.trigger.function);
      element["function_name"] = Utf8FromUtf16(FieldText(record.name));
      elements.push_back(std::move(element));
    }
    root["trigger_setting"] = std::move(elements);
    text = root.dump();
  } catch (const std::exception&) {
    if (messages) messages("error write");
    return false;
  }
  if (!SaveFileAtomically(folder_ / kButtonSettingsFile, text, load_failed_ || newer_file_, observer)) {
    if (messages) messages("error write");
    return false;
  }
  // The flags are cleared only after a successful replace, so a failed save still keeps the backup
  // on its next try.
  load_failed_ = false;
  newer_file_ = false;
  return true;
}

bool ButtonSettings::ResetModel(const MODEL_DEF& model) {
  TableHold hold(*this);
  bool deleted = false;
  // Walks from the end so each erase shifts only records already visited; `i-- > 0` also handles
  // an empty table. The pause after each deletion is taken with the lock held.
  for (size_t i = table_.size(); i-- > 0;) {
    if (!TriggerOfModel(table_[i].trigger, model)) continue;
    PX_RemoveModelTriggerEvent(table_[i].trigger);
    table_.erase(table_.begin() + static_cast<long>(i));
    deleted = true;
    CurrentSystem().SleepMs(kResetPauseMs);
  }
  return deleted;
}

void ButtonSettings::RenameAssignments(const std::map<Text, Text>& translation) {
  // An empty map returns before taking any lock.
  if (translation.empty()) return;
  TableHold hold(*this);
  for (BUTTON_SETTING_DEF& record : table_) {
    const auto found = translation.find(FieldText(record.name));
    // Names absent from the map stay as they are.
    if (found != translation.end()) CopyToField(found->second, record.name);
  }
}

std::vector<BUTTON_SETTING_DEF> ButtonSettings::Table() const {
  TableHold hold(*this);
  // Returns a copy, so the caller can read it without holding the lock.
  return table_;
}

SlowdownSettings ButtonSettings::Slowdown() const {
  TableHold hold(*this);
  return slowdown_;
}

bool ButtonSettings::FileUnreadable() const {
  TableHold hold(*this);
  return unreadable_;
}

void ButtonSettings::SetSlowdown(SlowdownSettings settings) {
  TableHold hold(*this);
  slowdown_ = settings;
  // A modifier of 0 falls back to the default, as it does when the file is read.
  if (slowdown_.modifier == 0) slowdown_.modifier = kDefaultSlowdownModifier;
  // Only an enabled setting is passed to the library.
  if (slowdown_.enabled != 0) PX_SetSlowdoenModifier(slowdown_.modifier, kSlowdownDivisor);
}

}  // namespace px::config
