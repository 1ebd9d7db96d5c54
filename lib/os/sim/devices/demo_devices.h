// A demonstration set of virtual devices, attached on request (the environment setting
// PXLIB_VIRTUAL_DEVICES) so that the product can be tried without the hardware.
#pragma once

#include <memory>
#include <string>

#include "os/sim/sim_hid.h"

namespace px::sim {

// The names understood, in the order "all" attaches them.
const char* DemoDeviceNames();

// Attaches the devices named in `spec` (comma-separated names, or "all") to `bus`;
// returns how many were attached. Unknown names are skipped.
int AttachDemoDevices(const std::string& spec, VirtualHidBus& bus);

// The device attached under `name` by the calls above (the first of that name), while
// it is on the bus; null otherwise.
std::shared_ptr<VirtualDevice> AttachedDemoDevice(const std::string& name, VirtualHidBus& bus);

// Reads PXLIB_VIRTUAL_DEVICES once and attaches what it names; true when it named any.
bool AttachDemoDevicesFromEnvironment(VirtualHidBus& bus);

}  // namespace px::sim
