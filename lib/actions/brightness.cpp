/*
 * Steps the display brightness by tens, read and written through a COM session, and shows the new
 * percent as a centred one-second notice.
 */
#include "actions/brightness.h"

#include <cstdio>

namespace px::actions {
namespace {

constexpr int kNoticeMs = 1000;
constexpr int kCentred = -1;

os::Text PercentText(int percent) {
  char text[8];
  std::snprintf(text, sizeof(text), "%d%%", percent);
  return os::Text(text, text + std::char_traits<char>::length(text));
}

}  // namespace

int NextBrightness(int current, int step) {
  // Ends clamp: 5 down gives 0, 11 down gives 1, 40 down gives 30, and 95 up gives 100; step 0
  // keeps the value.
  if (step < 0) return current < 11 ? 0 : current - 10;
  if (step > 0) return current >= 90 ? 100 : current + 10;
  return current;
}

void ChangeBrightness(int step, os::ComSession* com, core::NoticeSink* notices) {
  if (step == 0 || com == nullptr) return;
  int current = 0;
  if (!com->ReadBrightness(&current)) return;
  const int next = NextBrightness(current, step);
  // No notice is shown when the write fails or when there is no sink.
  if (!com->WriteBrightness(next) || notices == nullptr) return;
  notices->Notify(PercentText(next), kNoticeMs, kCentred, kCentred);
}

}  // namespace px::actions
