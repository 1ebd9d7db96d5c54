/*
 * Supplies the package password: PX_PACKAGE_PASSWORD when set and non-empty, otherwise the
 * built-in default.
 */
#include "config/package_password.h"

#include <cstdlib>

namespace px::config {
namespace {

// 16 printable ASCII characters.
constexpr char kShippedPassword[] = "Pc7!rLq2#Vx9@Tm4";

}  // namespace

std::string PackagePassword() {
  const char* value = std::getenv("PX_PACKAGE_PASSWORD");
  if (value != nullptr && *value != '\0') return value;
  return kShippedPassword;
}

}  // namespace px::config
