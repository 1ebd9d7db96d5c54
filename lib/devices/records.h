// Device records: unique identifiers, owned buffers, and the logical records that a
// physical record yields.
#pragma once

#include <cstdint>
#include <vector>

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

// Gives the record two zeroed work buffers of `size` bytes each.
void AllocateWorkBuffers(PX_ITEM_DEF& record, uint32_t size);
// Gives the record its zeroed 256-byte gaming state block.
void AllocateGamingData(PX_ITEM_DEF& record);

// Frees what a physical record owns: both work buffers and the gaming block.
void FreePhysicalBuffers(PX_ITEM_DEF& record);
// Frees what a logical record owns: its own work buffers when it stands for a
// paired mouse (tx_index above 0); slot 0 shares its physical record's buffers.
void FreeLogicalBuffers(PX_ITEM_DEF& record);

// The logical records of a physical record: slot 0, then every paired slot 1..5.
std::vector<PX_ITEM_DEF> DeriveLogicalRecords(const PX_ITEM_DEF& physical);

}  // namespace px::devices
