#include "actions/brightness.h"

#include "os/platform.h"

namespace px::actions {

int NextBrightness(int current, int step) {
  if (step < 0) return current < 11 ? 0 : current - 10;
  if (step > 0) return current >= 90 ? 100 : current + 10;
  return current;
}

void ChangeBrightness(int step) {
  if (step == 0) return;
  os::ShellPort& shell = *os::Current().shell;
  int current = 0;
  if (!shell.ReadBrightness(&current)) return;
  shell.WriteBrightness(NextBrightness(current, step));
}

}  // namespace px::actions
