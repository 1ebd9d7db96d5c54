// The simulated rich-text drawing: it takes text that starts "{\rtf", fills the box with
// one colour that tests look for and records each call; anything else is refused, as
// the control refuses text that is not rich text.
#pragma once

#include <string>
#include <vector>

#include "os/rich_text.h"

namespace px::sim {

constexpr uint32_t kRichTextInk = 0xFF102030;

struct RichTextCall {
  std::string rtf;
  float zoom = 0;
  os::Rect box;
};

std::vector<RichTextCall> TakeRichTextCalls();

}  // namespace px::sim
