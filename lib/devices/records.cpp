#include "devices/records.h"

#include <atomic>
#include <cstring>

namespace px::devices {
namespace {

constexpr uint32_t kFirstUniqueId = 10;
constexpr uint32_t kUniqueIdStep = 10;

std::atomic<uint32_t> g_next_unique_id{kFirstUniqueId};

// Replaces `owner` with a zeroed buffer of `size` bytes and returns it.
uint8_t* Zeroed(std::unique_ptr<uint8_t[]>& owner, uint32_t size) {
  owner = std::make_unique<uint8_t[]>(size);
  return owner.get();
}

// A paired mouse's record speaks through the receiver's TX operations.
void UseTxOperations(PX_DEVICE_OPERATIONS& operations) {
  operations.upgrade_file = operations.tx_upgrade_file;
  operations.upgrade_data = operations.tx_upgrade_data;
  operations.write_eeprom = operations.tx_write_eeprom;
  operations.read_eeprom = operations.tx_read_eeprom;
  operations.set_button_mask = operations.tx_set_button_mask;
  operations.set_pc_index = operations.tx_set_pc_index;
  operations.led_flash = operations.tx_led_flash;
  operations.rf_test = nullptr;
  operations.start_pairing = nullptr;
  operations.refresh = nullptr;
}

}  // namespace

PX_ITEM_DEF EmptyRecord() {
  PX_ITEM_DEF record;
  std::memset(&record, 0, sizeof(record));
  return record;
}

uint32_t NextUniqueId() { return g_next_unique_id.fetch_add(kUniqueIdStep); }

uint32_t UpcomingUniqueId() { return g_next_unique_id.load(); }

void DeviceBuffers::AllocateWork(PX_ITEM_DEF& record, uint32_t size) {
  record.buffer_a = Zeroed(a_, size);
  record.buffer_b = Zeroed(b_, size);
}

void DeviceBuffers::AllocateGaming(PX_ITEM_DEF& record) { record.gaming_data = Zeroed(gaming_, kGamingDataSize); }

std::vector<PX_ITEM_DEF> DeriveLogicalRecords(const PX_ITEM_DEF& physical, std::vector<DeviceBuffers>* paired_buffers) {
  std::vector<PX_ITEM_DEF> logical;
  for (int slot = 0; slot < kSlots; ++slot) {
    const uint8_t* bytes = physical.slots[slot].bytes;
    if (slot > 0 && bytes[0] == 0) continue;
    PX_ITEM_DEF record = physical;
    record.gaming_data = nullptr;
    record.unique_id = physical.unique_id + slot;
    record.tx_index = static_cast<uint8_t>(slot);
    record.fw_sub = bytes[5];
    if (slot > 0) {
      record.model_id = bytes[2];
      record.slot_extra = bytes[6];
      UseTxOperations(record.operations);
      DeviceBuffers& owned = paired_buffers->emplace_back();
      owned.unique_id = record.unique_id;
      owned.AllocateWork(record, kParBufferSize);
    }
    logical.push_back(record);
  }
  return logical;
}

}  // namespace px::devices
