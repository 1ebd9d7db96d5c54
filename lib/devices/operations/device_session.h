// What every settings operation shares: the result codes, finding the record, opening
// its interface under the device's lock, and building command frames.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

#include "devices/device.h"
#include "os/hid.h"
#include "pxlib.h"

namespace px::devices {

constexpr int kNotPossible = 0;
constexpr int kDone = 1;
constexpr int kUnsupported = 256;

// An open interface of a listed device, with the device's lock held.
struct DeviceSession {
  PX_ITEM_DEF record{};
  FamilyState state;
  std::unique_lock<std::mutex> lock;
  std::unique_ptr<os::HidDevice> device;
};

// The listed device's state of the family `State`; a zeroed one when it has none.
template <class State>
State ListedState(const DeviceSession& session) {
  const State* state = std::get_if<State>(&session.state);
  return state != nullptr ? *state : State{};
}

// Finds the record (physical, then logical), skips a device whose upgrade runs, takes
// its lock and opens its interface in `mode`. False when any of that fails.
bool OpenSession(uint32_t unique_id, int mode, DeviceSession* session);

// Writes `bytes` into a command report from byte 1 on; the rest stays as it was.
void PutBytes(uint8_t* command, std::initializer_list<uint8_t> bytes);
void PutBytes(uint8_t* command, const uint8_t* bytes, size_t count);

// A zeroed report of the interface's length of its kind (`&os::HidCaps::output_length`
// or `feature_length`), as the system takes no other length; empty when the device
// gives none or one too short for `frame_bytes` bytes after the identifier.
std::vector<uint8_t> ReportOfLength(os::HidDevice& device, uint16_t os::HidCaps::*kind, size_t frame_bytes);

template <size_t N>
void PutFrame(uint8_t* command, const uint8_t (&bytes)[N]) {
  PutBytes(command, bytes, N);
}

}  // namespace px::devices
