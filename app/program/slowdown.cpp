/*
 * Changes the slow-down switch and modifier in the button settings, then saves them and returns
 * the result of the save.
 */
#include "program/slowdown.h"

#include "program/key_capture.h"

namespace px::program {

bool SetSlowdownEnabled(config::ButtonSettings& buttons, bool enabled, int language,
                        const config::MessageSink& messages) {
  config::SlowdownSettings slowdown = buttons.Slowdown();
  slowdown.enabled = enabled ? 1 : 0;
  buttons.SetSlowdown(slowdown);
  // Turning slow-down off gives the library modifier 0 with the configured divisor; turning it on
  // makes no library call here.
  if (!enabled) PX_SetSlowdoenModifier(0, config::kSlowdownDivisor);
  return buttons.Save(language, messages);
}

bool SetSlowdownModifier(config::ButtonSettings& buttons, uint8_t captured_modifiers, int language,
                         const config::MessageSink& messages) {
  // Returns false before the settings or the file are touched.
  if (captured_modifiers == 0) return false;
  config::SlowdownSettings slowdown = buttons.Slowdown();
  // Example: captured 0x21 (left Ctrl, right Shift) folds to 0x03.
  slowdown.modifier = FoldModifiers(captured_modifiers);
  buttons.SetSlowdown(slowdown);
  if (slowdown.enabled == 0) PX_SetSlowdoenModifier(0, config::kSlowdownDivisor);
  return buttons.Save(language, messages);
}

}  // namespace px::program
