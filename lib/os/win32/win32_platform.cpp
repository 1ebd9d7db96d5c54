/*
 * Current returns one process-wide Platform whose ports are function-local statics, built together
 * on the first call and linked by pointer; every call returns the same object.
 */
#include "os/win32/win32_platform.h"

namespace px::os {

Platform& Current() {
  static win32::WinClock clock;
  static win32::WinInput input;
  static win32::WinDesktop desktop;
  static win32::WinShell shell;
  static win32::WinRegistry registry;
  static win32::WinSync sync;
  static win32::WinResources resources;
  static win32::WinHooks hooks;
  static win32::WinRawInput raw_input;
  static win32::WinWindows windows;
  static Platform platform{&clock,     &input, &desktop, &shell, &registry, &sync, &resources, &hooks,
                           &raw_input, &windows};
  return platform;
}

}  // namespace px::os
