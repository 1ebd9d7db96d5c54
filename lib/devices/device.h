// A device as the library keeps it in its lists: the record's identity, fields and
// operation table, the container it was listed under, the state only its family reads
// and the buffers its family works in. Hosts never see this type: they get a `PX_ITEM_DEF` built by Export(), whose
// buffer pointers stay valid while the device is listed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "devices/families/gaming/gaming_state.h"
#include "devices/families/loyal/loyal_state.h"
#include "devices/families/par2403/par2403_state.h"
#include "devices/families/par2801/par2801_state.h"

#include "devices/records.h"
#include "pxlib.h"

namespace px::devices {

// The fields one family reads from its devices and no other family has; none for most.
using FamilyState = std::variant<std::monostate, Par2801State, Par2403State, LoyalState, GamingState>;

class Device {
 public:
  Device();
  // Takes the fields and operation table of `fields`; its buffer pointers are ignored.
  explicit Device(const PX_ITEM_DEF& fields);

  // The record's fields. Its buffer pointers are not kept here: Export() fills them.
  PX_ITEM_DEF& record() { return record_; }
  const PX_ITEM_DEF& record() const { return record_; }
  uint32_t unique_id() const { return record_.unique_id; }
  // The record's (lower-case) interface path.
  std::u16string_view path() const;

  // Gives the device two zeroed work buffers of `size` bytes each.
  void AllocateWork(uint32_t size);
  // Gives the device its zeroed gaming state block.
  void AllocateGaming();
  // Null until allocated.
  uint8_t* work_a() const;
  uint8_t* work_b() const;
  uint8_t* gaming() const;

  // The family's own state; the first call for a family gives the device a zeroed one.
  template <class State>
  State& family_state() {
    if (!std::holds_alternative<State>(state_)) state_ = State{};
    return std::get<State>(state_);
  }
  const FamilyState& state() const { return state_; }
  void set_state(const FamilyState& state) { state_ = state; }

  // The exported record: the fields, the family state's fields and pointers to this
  // device's buffers.
  PX_ITEM_DEF Export() const;

  // The container identifier the container map held when the device was listed
  // (empty: none).
  std::u16string container;

 private:
  friend std::vector<Device> LogicalDevices(const Device& physical);

  struct WorkBuffers {
    std::unique_ptr<uint8_t[]> a;
    std::unique_ptr<uint8_t[]> b;
  };
  using GamingBlock = std::array<uint8_t, kGamingDataSize>;

  PX_ITEM_DEF record_;
  FamilyState state_;
  // Shared by a receiver's physical device and its slot-0 logical device.
  std::shared_ptr<const WorkBuffers> work_;
  std::unique_ptr<GamingBlock> gaming_;
};

// The logical devices of a physical device: slot 0, then every paired slot 1..5, each
// with the physical device's family state. Slot 0
// shares the physical device's work buffers and never its gaming block; each paired
// slot gets work buffers of its own and the receiver's TX operations.
std::vector<Device> LogicalDevices(const Device& physical);

}  // namespace px::devices
