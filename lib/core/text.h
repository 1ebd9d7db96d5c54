// UTF-16 texts at the exported interface.
#pragma once

#include <cstddef>

#include "os/platform.h"
#include "pxlib.h"

namespace px::core {

// Exported texts are at most this many characters; longer ones are cut.
constexpr size_t kMaxExportedText = 256;

// The text at `text` up to its terminator or `limit` characters; empty for null.
inline os::Text TextFrom(const PX_CHAR* text, size_t limit = kMaxExportedText) {
  os::Text result;
  if (text == nullptr) return result;
  for (size_t i = 0; i < limit && text[i] != 0; ++i) result.push_back(static_cast<char16_t>(text[i]));
  return result;
}

}  // namespace px::core
