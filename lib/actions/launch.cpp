#include "actions/launch.h"

#include <algorithm>
#include <cstdlib>

namespace px::actions {
namespace {

constexpr size_t kMaxPath = 260;

// The web page opened when the Copilot application is missing; PXLIB_COPILOT_URL
// replaces it without a rebuild.
os::Text CopilotWebAddress() {
  const char* configured = std::getenv("PXLIB_COPILOT_URL");
  if (configured == nullptr || *configured == 0) return u"https://copilot.microsoft.com/";
  os::Text address;
  for (const char* c = configured; *c != 0; ++c) address.push_back(static_cast<unsigned char>(*c));
  return address;
}

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

}  // namespace

void ShellOpen(const os::Text& verb, const os::Text& file) {
  os::ShellCommand command;
  command.verb = verb;
  command.file = file;
  command.show = os::kShowNormal;
  os::Current().shell->Execute(command);
}

void LaunchCopilot() {
  os::ShellPort& shell = *os::Current().shell;
  const os::Text installed = u"C:\\Program Files\\Microsoft Copilot\\Copilot.exe";
  if (shell.FileExists(installed)) return ShellOpen(u"open", installed);
  // The per-user installation sits in the user's local application data, wherever the
  // profile lives.
  const os::Text local = shell.LocalAppDataFolder();
  const os::Text per_user = local + u"\\Programs\\Copilot\\Copilot.exe";
  if (!local.empty() && per_user.size() <= kMaxPath && shell.FileExists(per_user)) return ShellOpen(u"open", per_user);
  ShellOpen(u"open", CopilotWebAddress());
}

bool IsPhotoshopForeground() {
  os::DesktopPort& desktop = *os::Current().desktop;
  os::Text path = desktop.ProcessPathOf(desktop.ForegroundWindow());
  std::transform(path.begin(), path.end(), path.begin(), Lower);
  return path.find(u"photoshop.exe") != os::Text::npos;
}

}  // namespace px::actions
