// The password of the encrypted package members: a setting with a shipped default.
#pragma once

#include <string>

namespace px::config {

// The environment variable PX_PACKAGE_PASSWORD, when set and not empty, replaces the
// shipped value. The package builder and the reader take the password from here.
std::string PackagePassword();

}  // namespace px::config
