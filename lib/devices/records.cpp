/*
 * Zero-filled records and identifiers from one atomic counter shared by every thread.
 */
#include "devices/records.h"

#include <atomic>
#include <cstring>

namespace px::devices {
namespace {

constexpr uint32_t kFirstUniqueId = 10;
constexpr uint32_t kUniqueIdStep = 10;

std::atomic<uint32_t> g_next_unique_id{kFirstUniqueId};

}  // namespace

PX_ITEM_DEF EmptyRecord() {
  PX_ITEM_DEF record;
  std::memset(&record, 0, sizeof(record));
  return record;
}

// fetch_add returns the old value: the first call gives 10 and leaves 20 for the next.
uint32_t NextUniqueId() { return g_next_unique_id.fetch_add(kUniqueIdStep); }

uint32_t UpcomingUniqueId() { return g_next_unique_id.load(); }

}  // namespace px::devices
