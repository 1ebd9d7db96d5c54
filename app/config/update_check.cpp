/*
 * Opens the skin's update page only after checking the address's form, and builds the version line
 * shown to the user.
 */
#include "config/update_check.h"

#include "config/system.h"

namespace px::config {
namespace {

bool IsHttpsAddress(const Text& address) {
  const Text scheme = u"https://";
  if (address.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    char16_t c = address[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != scheme[i]) return false;
  }
  // A host must follow; no whitespace or control characters anywhere.
  if (address[scheme.size()] == u'/') return false;
  for (char16_t c : address) {
    if (c <= u' ' || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

bool OpenUpdatePage(const Text& update_url) {
  if (!IsHttpsAddress(update_url)) return false;
  CurrentSystem().Open(update_url);
  return true;
}

Text VersionLine(const Text& software_version_text, const std::string& model_version) {
  // For example "Version" and "1.3" give "Version 0.0.2.13.1.3".
  return software_version_text + u" " + kProgramVersion + u"." + Utf16FromUtf8(model_version);
}

}  // namespace px::config
