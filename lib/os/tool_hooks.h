// Low-level mouse and keyboard hooks of a screen tool, apart from the library's own
// hooks: a popup that must see clicks outside itself and Escape without taking the
// focus installs them on a small thread of its own while it shows. One tool holds them
// at a time. A procedure runs on the installing thread while that thread runs a
// message loop (HookPort::CreateMessageLoop); it answers 0 to pass the message on, or a
// non-zero value to swallow it. The system removes hooks that answer slowly, so the
// procedures only look at plain values and post.
#pragma once

#include "os/platform.h"

namespace px::os {

class ToolHookPort {
 public:
  virtual ~ToolHookPort() = default;
  // For the calling thread; 0 when the system refuses.
  virtual HookId InstallMouseHook(MouseHookHandler handler) = 0;
  virtual HookId InstallKeyboardHook(KeyHookHandler handler) = 0;
  virtual void RemoveHook(HookId hook) = 0;
};

ToolHookPort& ToolHooks();

}  // namespace px::os
