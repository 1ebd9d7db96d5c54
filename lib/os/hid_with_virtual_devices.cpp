/*
 * Combines a system's real HID port with the process's virtual bus. Listings append the bus's
 * entries after the real ones, and Open sends each path to whichever port holds it.
 * WithConfiguredVirtualDevices builds the combined port and attaches the demo devices once.
 */
#include "os/hid_with_virtual_devices.h"

#include "os/sim/devices/demo_devices.h"
#include "os/sim/sim_hid.h"

namespace px::os {

std::vector<HidInterface> HidWithVirtualDevices::Interfaces() {
  std::vector<HidInterface> interfaces = real_.Interfaces();
  for (HidInterface& found : bus_.Interfaces()) interfaces.push_back(std::move(found));
  return interfaces;
}

std::unique_ptr<HidDevice> HidWithVirtualDevices::Open(const Text& path, int mode, HidOpenResult* result) {
  // Only paths the bus knows open there; all others go to the real port.
  return bus_.Find(path) != nullptr ? bus_.Open(path, mode, result) : real_.Open(path, mode, result);
}

std::vector<BluetoothDevice> HidWithVirtualDevices::BluetoothDevices() {
  std::vector<BluetoothDevice> devices = real_.BluetoothDevices();
  for (BluetoothDevice& device : bus_.BluetoothDevices()) devices.push_back(std::move(device));
  return devices;
}

HidPort& WithConfiguredVirtualDevices(HidPort& real) {
  static HidWithVirtualDevices mixed(real, sim::HidBus());
  // Both statics are set on the first call, so the combined port keeps the first call's `real`.
  static const bool with_virtual = sim::AttachDemoDevicesFromEnvironment(sim::HidBus());
  return with_virtual ? static_cast<HidPort&>(mixed) : real;
}

}  // namespace px::os
