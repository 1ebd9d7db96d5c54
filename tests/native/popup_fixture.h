// What the tests of the library's popups (clipboard history, translator) share: a clean
// simulated clipboard and desktop, the popup's thread started for each test and its
// window looked up by role, and the clipboard's text.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "os/sim/sim_clipboard.h"
#include "os/sim/sim_platform.h"
#include "os/window.h"
#include "rect_text.h"
#include "sim_fixture.h"

namespace px::test {

// The Unicode text on the simulated clipboard, without its terminator; empty when none.
inline std::u16string ClipboardText() {
  std::vector<uint8_t> bytes;
  if (!sim::Clipboards().Read(os::kClipboardUnicodeText, 1 << 20, &bytes) || bytes.size() < 2) return u"";
  return std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2 - 1);
}

class PopupTest : public SimTest {
 protected:
  // A clean clipboard, `monitors` and the cursor at `cursor`; then `start` starts the
  // popup's thread, and `window` is its window of `role`.
  void StartPopup(const std::vector<sim::SimMonitor>& monitors, os::Point cursor, const std::function<bool()>& start,
                  os::WindowRole role) {
    sim::Clipboards().Reset();
    for (const sim::SimMonitor& monitor : monitors) sim.desktop.AddMonitor(monitor);
    sim.desktop.SetCursor(cursor);
    ASSERT_TRUE(start());
    window = sim.windows.WindowOfRole(role);
    ASSERT_NE(window, 0u);
  }

  os::WindowId window = 0;
};

}  // namespace px::test
