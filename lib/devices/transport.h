// Opening HID interfaces and the overlapped input and output reports every family
// exchange is built from.
#pragma once

#include <cstdint>
#include <memory>

#include "os/hid.h"
#include "pxlib.h"

namespace px::devices {

// Mode 1: read and write access, retried after a random 50 to 149 ms on a sharing
// violation, three attempts in all. Any other mode: no data access, one attempt.
std::unique_ptr<os::HidDevice> OpenInterface(const os::Text& path, int mode);

// An input report read: waits 20 ms, then cancels; returns the bytes transferred.
os::HidTransfer ReadInput(os::HidDevice& device, uint8_t* buffer, uint32_t count);
// An output report write: waits 8 ms, then cancels.
os::HidTransfer WriteOutput(os::HidDevice& device, const uint8_t* buffer, uint32_t count);

// Waits on the clock port.
void Wait(uint32_t ms);
// A random number of milliseconds in [low, low + span).
uint32_t RandomMs(uint32_t low, uint32_t span);

// The exported handle of an open interface.
inline PX_HANDLE HandleOf(std::unique_ptr<os::HidDevice> device) { return device.release(); }
inline os::HidDevice* DeviceOf(PX_HANDLE handle) { return static_cast<os::HidDevice*>(handle); }

}  // namespace px::devices
