// Device records: unique identifiers, owned buffers, and the logical records that a
// physical record yields.
#pragma once

#include <cstdint>
#include <memory>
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

// The buffers a record points at: two work buffers and the gaming block, zeroed when
// made and freed with this object. Records hold plain pointers into them, so whoever
// keeps the object keeps the buffers; `unique_id` names the record they belong to.
class DeviceBuffers {
 public:
  // Gives `record` two zeroed work buffers of `size` bytes each.
  void AllocateWork(PX_ITEM_DEF& record, uint32_t size);
  // Gives `record` its zeroed 256-byte gaming state block.
  void AllocateGaming(PX_ITEM_DEF& record);

  uint32_t unique_id = 0;

 private:
  std::unique_ptr<uint8_t[]> a_;
  std::unique_ptr<uint8_t[]> b_;
  std::unique_ptr<uint8_t[]> gaming_;
};

// The logical records of a physical record: slot 0, then every paired slot 1..5. Slot 0
// shares the physical record's work buffers; each paired slot gets its own, whose
// owners are appended to `paired_buffers`.
std::vector<PX_ITEM_DEF> DeriveLogicalRecords(const PX_ITEM_DEF& physical, std::vector<DeviceBuffers>* paired_buffers);

}  // namespace px::devices
