// One call of PX_ExecuteAction, copied so that it can wait in the worker's queue.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "pxlib.h"

namespace px::actions {

constexpr int kListLength = 256;

struct ActionCall {
  uint8_t p[kListLength];  // the parameter list, zero past the given length
  int length;
  bool pressed;
  PX_CHAR text[core::kMaxExportedText + 1];  // the caller's text, cut and zero-terminated
};

// The call of `code` with the caller's arguments; a null list or text reads as empty.
ActionCall CopyCall(const uint8_t* parameters, int length, int pressed, const PX_CHAR* text);

}  // namespace px::actions
