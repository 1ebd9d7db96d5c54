// One lock per physical device, held for each whole frame sequence sent to it (open
// ... close, command and reply), by every caller: the exports, the operations the
// host or the trigger table call directly, refresh and upgrade. A paired mouse shares
// its receiver's lock. Lock order: device lock, then the device-operation lock, then
// the device-list lock.
#pragma once

#include <cstdint>
#include <mutex>

namespace px::devices {

std::unique_lock<std::mutex> LockDevice(uint32_t unique_id);

// Callers waiting for the device's lock at this moment (diagnostics and tests).
int CallersWaitingForDevice(uint32_t unique_id);

// True while the device (or its receiver) runs a firmware upgrade; other operations
// then leave it alone.
bool UpgradeRunning(uint32_t unique_id);

}  // namespace px::devices
