// Device records: the empty record, unique identifiers and the sizes of the buffers
// families work in.
#pragma once

#include <cstdint>

#include "pxlib.h"

namespace px::devices {

constexpr uint32_t kParBufferSize = 16 * 1024;
constexpr uint32_t kGamingBufferSize = 64 * 1024;
constexpr uint32_t kGamingDataSize = 256;
constexpr int kSlots = 6;

// A zero-filled record: every field, the operation table and the buffer pointers.
PX_ITEM_DEF EmptyRecord();

// 10, 20, 30, ...: never reused while the library is loaded.
uint32_t NextUniqueId();
// The identifier the next record will take: every record listed now has a smaller one.
uint32_t UpcomingUniqueId();

}  // namespace px::devices
