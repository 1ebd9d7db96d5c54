// isWin11: the system's build number from the registry.
#include "core/win_version.h"

#include "pxlib.h"

namespace px::core {

bool IsWindows11Build(const os::Text& build) {
  constexpr size_t kMaxDigits = 9;  // keeps the value inside 32 bits
  if (build.empty() || build.size() > kMaxDigits) return false;
  int32_t value = 0;
  for (char16_t c : build) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  return value > 21999;
}

}  // namespace px::core

extern "C" PXLIB_API bool isWin11(void) {
  px::os::Text build;
  if (!px::os::Current().registry->ReadMachineText(u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", u"CurrentBuild",
                                                   &build)) {
    return false;
  }
  return px::core::IsWindows11Build(build);
}
