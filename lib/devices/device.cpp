/*
 * Builds the library's per-device objects: a copied record with its buffer pointers cleared, the
 * family state in a variant, shared work buffers and a gaming block. Export puts a PX_ITEM_DEF
 * back together from these, so the pointers it hands out point at this Device's buffers or are
 * null. LogicalDevices splits a physical receiver record into one record per used slot.
 */
#include "devices/device.h"

namespace px::devices {
namespace {

// A paired mouse's record speaks through the receiver's TX operations.
void UseTxOperations(PX_DEVICE_OPERATIONS& operations) {
  operations.upgrade_file = operations.tx_upgrade_file;
  operations.upgrade_data = operations.tx_upgrade_data;
  operations.write_eeprom = operations.tx_write_eeprom;
  operations.read_eeprom = operations.tx_read_eeprom;
  operations.set_button_mask = operations.tx_set_button_mask;
  operations.set_pc_index = operations.tx_set_pc_index;
  operations.led_flash = operations.tx_led_flash;
  // Pairing, the RF test and refresh are cleared, so a paired slot's record offers none of them.
  operations.rf_test = nullptr;
  operations.start_pairing = nullptr;
  operations.refresh = nullptr;
}

// Writes a family state's fields into an exported record.
struct ExportState {
  PX_ITEM_DEF& record;
  void operator()(std::monostate) const {}
  template <class State>
  void operator()(const State& state) const {
    state.Export(record);
  }
};

}  // namespace

Device::Device() : record_(EmptyRecord()) {}

Device::Device(const PX_ITEM_DEF& fields) : record_(fields) {
  // Cleared so a copied record keeps no pointers into another device's buffers; Export fills them
  // in again.
  record_.buffer_a = record_.buffer_b = record_.gaming_data = nullptr;
}

std::u16string_view Device::path() const {
  static_assert(sizeof(PX_CHAR) == sizeof(char16_t), "record texts are UTF-16");
  const auto* text = reinterpret_cast<const char16_t*>(record_.path);
  size_t length = 0;
  while (length < std::size(record_.path) && text[length] != 0) ++length;
  return {text, length};
}

void Device::AllocateWork(uint32_t size) {
  auto work = std::make_shared<WorkBuffers>();
  work->a = std::make_unique<uint8_t[]>(size);
  work->b = std::make_unique<uint8_t[]>(size);
  work_ = std::move(work);
}

void Device::AllocateGaming() { gaming_ = std::make_unique<GamingBlock>(); }

uint8_t* Device::work_a() const { return work_ != nullptr ? work_->a.get() : nullptr; }

uint8_t* Device::work_b() const { return work_ != nullptr ? work_->b.get() : nullptr; }

uint8_t* Device::gaming() const { return gaming_ != nullptr ? gaming_->data() : nullptr; }

PX_ITEM_DEF Device::Export() const {
  PX_ITEM_DEF exported = record_;
  std::visit(ExportState{exported}, state_);
  exported.buffer_a = work_a();
  exported.buffer_b = work_b();
  exported.gaming_data = gaming();
  return exported;
}

std::vector<Device> LogicalDevices(const Device& physical) {
  std::vector<Device> logical;
  for (int slot = 0; slot < kSlots; ++slot) {
    const uint8_t* bytes = physical.record_.slots[slot].bytes;
    // Slot 0 is always listed, and a later slot only when its first byte is nonzero. For example,
    // slots 0 and 2 in use give two records.
    if (slot > 0 && bytes[0] == 0) continue;
    Device& device = logical.emplace_back(physical.record_);
    device.state_ = physical.state_;
    PX_ITEM_DEF& record = device.record_;
    // A physical id of 40 gives 40 for slot 0 and 42 for slot 2.
    record.unique_id = physical.record_.unique_id + slot;
    record.tx_index = static_cast<uint8_t>(slot);
    record.fw_sub = bytes[5];
    if (slot == 0) {
      // Slot 0 shares the physical device's work buffers and gets no gaming block.
      device.work_ = physical.work_;
      continue;
    }
    record.model_id = bytes[2];
    record.slot_extra = bytes[6];
    UseTxOperations(record.operations);
    device.AllocateWork(kParBufferSize);
  }
  return logical;
}

}  // namespace px::devices
