/*
 * Forwards the tool window's life and its requests to its core::WindowThread, and keeps only the
 * created flag itself.
 */
#include "tools/presentation/tool_window.h"

#include <utility>

namespace px::tools::presentation {

bool ToolWindow::Ensure() {
  // Set before the launch, so Created reports true even when the launch fails.
  created_.store(true);
  return thread_.Launch(options_);
}

void ToolWindow::Stop() {
  thread_.Stop();
  created_.store(false);
}

bool ToolWindow::Post(uint32_t code, intptr_t value, os::Point point, intptr_t value2) {
  os::WindowRequest request;
  request.code = code;
  request.value = value;
  request.value2 = value2;
  request.point = point;
  return thread_.Post(std::move(request));
}

}  // namespace px::tools::presentation
