// Facts about the foreground program that per-application scrolling depends on, and
// the keyboard layout that injected keys use, kept current by the foreground tracking
// thread; readers refresh the facts when they find the foreground window changed (some
// systems never report the change).
#pragma once

#include <cstdint>

#include "os/platform.h"

namespace px::input {

constexpr uint32_t kForegroundChangedMessage = 62399;  // 0xF3BF, posted to the host window
constexpr int kClassChars = 256;
// How often the tracking thread looks at the foreground window and its keyboard layout.
constexpr uint32_t kForegroundCheckMs = 100;

// A copy taken under the facts' lock; plain data, safe to keep.
struct ForegroundFacts {
  os::WindowId window = 0;
  char16_t top_class[kClassChars] = {};  // class of the topmost ancestor, zero-terminated
  bool excel = false;
  bool old_excel = false;  // Excel with a major version from 1 to 12
  bool frame_host = false;
};

// Records the facts of a new foreground window and tells the host window (62399).
void OnForegroundChanged(os::WindowId window);

// The facts of the current foreground window, refreshed first when it changed.
ForegroundFacts CurrentForeground();

// Sideways scrolling for these programs goes through an injected horizontal wheel.
bool TakesHorizontalWheel(const ForegroundFacts& facts);

// Runs the tracking thread's work on the calling thread until `loop` quits: installs
// the system's foreground event hook and looks at the foreground window every
// kForegroundCheckMs besides, catching a change that no event reported; publishes the
// foreground keyboard layout for the keys the actions inject (0 again when it ends).
void TrackForeground(os::MessageLoop* loop);

}  // namespace px::input
