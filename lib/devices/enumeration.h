// Full enumeration, device arrival and removal, power resume and refresh.
#pragma once

#include <cstddef>
#include <cstdint>

namespace px::devices {

// Replaces both lists by probing every present HID interface in parallel; raises
// event 4 when the host callback is set. Returns the number of physical devices.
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

}  // namespace px::devices
