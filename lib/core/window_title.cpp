/*
 * Builds a window title from the prefix and a number below 100000 drawn from std::random_device.
 */
#include "core/window_title.h"

#include <random>
#include <string>

namespace px::core {

os::Text RandomWindowTitle(const char16_t* prefix) {
  std::random_device source;
  const std::string number = std::to_string(source() % 100000);
  os::Text title = prefix;
  title.append(number.begin(), number.end());
  return title;
}

}  // namespace px::core
