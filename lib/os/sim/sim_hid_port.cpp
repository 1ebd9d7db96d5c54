// The native build's HID port: the virtual bus alone, with the demonstration devices
// that PXLIB_VIRTUAL_DEVICES names.
#include "os/sim/devices/demo_devices.h"
#include "os/sim/sim_hid.h"

namespace px::os {

HidPort& Hid() {
  sim::AttachDemoDevicesFromEnvironment(sim::HidBus());
  return sim::HidBus();
}

}  // namespace px::os
