#include "actions/brightness.h"

namespace px::actions {

int NextBrightness(int current, int step) {
  if (step < 0) return current < 11 ? 0 : current - 10;
  if (step > 0) return current >= 90 ? 100 : current + 10;
  return current;
}

void ChangeBrightness(int step, os::ComSession* com) {
  if (step == 0 || com == nullptr) return;
  int current = 0;
  if (!com->ReadBrightness(&current)) return;
  com->WriteBrightness(NextBrightness(current, step));
}

}  // namespace px::actions
