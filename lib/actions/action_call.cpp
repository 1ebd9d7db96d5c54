/*
 * Copies one action call into a self-contained ActionCall: a list clamped to 0..256 bytes and
 * zero-filled, and text cut and terminated.
 */
#include "actions/action_call.h"

#include <algorithm>
#include <cstring>

namespace px::actions {

ActionCall CopyCall(const uint8_t* parameters, int length, int pressed, const PX_CHAR* text) {
  ActionCall call;
  // Length -5 gives 0 and 300 gives 256; a null list gives 0 whatever the length.
  call.length = parameters == nullptr ? 0 : std::clamp(length, 0, kListLength);
  std::memset(call.p, 0, sizeof(call.p));
  if (call.length > 0) std::memcpy(call.p, parameters, static_cast<size_t>(call.length));
  call.pressed = pressed != 0;
  size_t characters = 0;
  while (text != nullptr && characters < core::kMaxExportedText && text[characters] != 0) {
    call.text[characters] = text[characters];
    ++characters;
  }
  call.text[characters] = 0;
  return call;
}

}  // namespace px::actions
