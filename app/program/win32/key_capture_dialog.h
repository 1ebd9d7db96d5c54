// The key capture dialog: modal, borderless, fed by its own raw keyboard input and by
// the library's keyboard hook events that the main dialog forwards.
#pragma once

#include "os/win32/win32_platform.h"

#include <optional>

#include "program/assignment.h"
#include "program/button_slots.h"
#include "pxlib.h"

namespace px::program::win32 {

struct KeyCaptureRequest {
  HWND owner = nullptr;
  POINT at{};
  float scale = 1;
  bool slowdown = false;
  LanguageLookup texts;
  config::Text font_family = u"Tahoma";
};

// Runs the dialog; the combination when the user confirmed one.
std::optional<CapturedKeys> RunKeyCapture(const KeyCaptureRequest& request);

// A key from the library's keyboard hook (host event 13), for the open dialog if any.
void ForwardHookKey(const PX_KEY_EVENT_BLOCK& key);

// Asks an open dialog to close (the program is closing). Any thread.
void CloseKeyCapture();

// Whether the dialog is open now, and the screen centre of its OK or Cancel button (for
// the tour and tests that drive the program).
bool KeyCaptureOpen();
std::optional<POINT> KeyCaptureButton(bool ok);
HWND KeyCaptureWindow();

}  // namespace px::program::win32
