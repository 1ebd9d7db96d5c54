#include "config/ring_settings.h"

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
  choices.resize(static_cast<size_t>(std::min(std::max(count, 0), kRingSlots)));
  return choices;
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
    menu[std::to_string(entry.slot)] = value;
  }
  Json root = Json::object();
  root["menu"] = menu;
  return root.dump();
}

void RingSettings::Load(const MessageSink& messages) {
  choices_.clear();
  load_failed_ = false;
  std::optional<std::string> text = ReadWholeFile(folder_ / kRingSettingsFile, kMaxTextMember);
  if (!text) return;
  if (!ParseRingSettings(*text, &choices_)) {
    load_failed_ = true;
    if (messages) messages("errr load menu");
  }
}

void RingSettings::Apply(const std::vector<PX_MENU_BUTTON_DATA>& items) const {
  for (const auto& [slot, choice] : choices_) {
    PX_MENU_BUTTON_DATA item{};
    if (choice.define.type == kTypeApplication) {
      item.define = choice.define;
    } else if (choice.index < items.size() && items[choice.index].define.type == kTypeCustomKey) {
      if (choice.define.press[1] == 0 && choice.define.press[2] == 0) continue;
      item = items[choice.index];
      item.define = choice.define;
      item.no_hit = 0;
      CopyToField(CombinationName(choice.define.press, sizeof(choice.define.press)), item.name);
    } else if (choice.index < items.size()) {
      item = items[choice.index];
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
  if (!SaveFileAtomically(folder_ / kRingSettingsFile, text, load_failed_)) {
    if (messages) messages("error write");
    return false;
  }
  load_failed_ = false;
  return true;
}

}  // namespace px::config
