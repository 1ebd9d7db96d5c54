// The update check (the skin's update page opened in the browser) and the version line.
#pragma once

#include <string>

#include "config/text.h"

namespace px::config {

constexpr char16_t kProgramVersion[] = u"0.0.2.13";

// Opens the skin's "update_url" with the shell's "open", only when it is an absolute
// "https://" address; a program path, a share or any other text opens nothing.
// Returns whether it was opened.
bool OpenUpdatePage(const Text& update_url);

// "%s %s.%s": the "software version" text, the program version, the model package version.
Text VersionLine(const Text& software_version_text, const std::string& model_version);

}  // namespace px::config
