// Feeds any text as "buttonSetting.json", "ringSetting.json" and "language.json", and
// writes back what was read.
#include <cstdint>
#include <map>
#include <string>

#include "config/button_settings.h"
#include "config/language.h"
#include "config/ring_settings.h"
#include "input/trigger_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace px::config;
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The settings get their text through LoadText below, not from this path.
  ButtonSettings buttons("/nonexistent", nullptr);
  buttons.LoadText({}, text, nullptr);
  buttons.Table();
  // Empties the shared trigger table so that no trigger from this input is left for the next one.
  px::input::Triggers().Clear();

  std::map<int, RingChoice> choices;
  ParseRingSettings(text, &choices);
  std::vector<PX_MENU_SLOT_CHOICE> written;
  // Turns each parsed slot back into an exported choice so that RingSettingsText writes out what
  // was read.
  for (const auto& [slot, choice] : choices) written.push_back({slot, {choice.index, choice.define}});
  RingSettingsText(written);

  Languages languages({});
  languages.LoadDocument(1041, text, nullptr);
  PX_SetLanguage(nullptr);
  return 0;
}
