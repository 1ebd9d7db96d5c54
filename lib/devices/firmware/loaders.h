// What the loaders of the families that take firmware share: their rhythm and the
// little-endian fields of their frames.
#pragma once

#include <cstdint>

#include "devices/firmware/upgrade_run.h"

namespace px::devices::firmware {

// The rhythm every loader keeps: a wait after entering it, a pause after each frame,
// the reply delay of a page commit, and the waits around the final frame. Pages are
// written at most 8 times and a commit is asked for at most 50 times.
constexpr uint32_t kAfterEntryMs = 150;
constexpr uint32_t kFramePauseMs = 1;
constexpr uint32_t kCommitDelayMs = 40;
constexpr uint32_t kBeforeFinishMs = 100;
constexpr uint32_t kAfterFinishMs = 500;
constexpr int kPageAttempts = 8;
constexpr int kCommitAttempts = 50;

// Writes the low `count` bytes of `value` into `bytes`, lowest first.
inline void PutLittle(uint8_t* bytes, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace px::devices::firmware
