// The HID port of a system's real devices with the virtual bus beside it: interfaces of
// both are listed (the real ones first), a path the bus holds opens on the bus, any
// other on the real port. The setting PXLIB_VIRTUAL_DEVICES decides whether the bus is
// added at all.
#pragma once

#include "os/hid.h"

namespace px::sim {
class VirtualHidBus;
}

namespace px::os {

class HidWithVirtualDevices : public HidPort {
 public:
  HidWithVirtualDevices(HidPort& real, sim::VirtualHidBus& bus) : real_(real), bus_(bus) {}

  std::vector<HidInterface> Interfaces() override;
  std::unique_ptr<HidDevice> Open(const Text& path, int mode, HidOpenResult* result) override;
  std::vector<BluetoothDevice> BluetoothDevices() override;

 private:
  HidPort& real_;
  sim::VirtualHidBus& bus_;
};

// `real` alone, or `real` with the virtual devices that PXLIB_VIRTUAL_DEVICES names
// (read once, on the first call) on the process's virtual bus.
HidPort& WithConfiguredVirtualDevices(HidPort& real);

}  // namespace px::os
