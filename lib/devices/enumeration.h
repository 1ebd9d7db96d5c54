// Full enumeration, device arrival and removal, power resume and refresh.
#pragma once

#include <cstddef>
#include <cstdint>

namespace px::devices {

// Replaces both lists by probing every present HID interface in parallel (at most 64
// probe workers, each taking the next interface); waits for them at most 10 s, then
// raises event 4 when the host callback is set. Returns the number of physical devices.
int RunFullEnumeration();
// PX_FindAllDevice: on a new thread when the host callback is set (returns 0 at once),
// otherwise inline (returns the count).
int FindAllDevices();
// The raw-input window's handlers of the system's device messages.
void OnInterfaceArrived(const char16_t* name, size_t length);
void OnInterfaceRemoved(const char16_t* name, size_t length);
// The power-resume timer fired: enumerate again, as FindAllDevices does.
void OnPowerResume();
// PX_RefreshInfo: one refresh worker per physical device with a refresh operation and
// no upgrade running; returns how many were started.
int StartRefreshWorkers();
// One refresh worker's work for one physical device, on the calling thread (a device
// worker); nothing when the device is gone, has no refresh operation or an upgrade runs.
void RefreshDevice(uint32_t unique_id);

}  // namespace px::devices
