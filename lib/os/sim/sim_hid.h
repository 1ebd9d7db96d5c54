// The virtual HID bus: the simulated platform's HID port. Tests (and the Windows build,
// when asked) attach virtual devices to it; handles reach a device until it leaves.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "os/hid.h"
#include "os/sim/devices/virtual_device.h"

namespace px::sim {

// Told of each interface that arrives on the bus or leaves it, after the change.
using InterfaceWatcher = void (*)(const Text& path, bool arrived);

class VirtualHidBus : public os::HidPort {
 public:
  std::vector<os::HidInterface> Interfaces() override;
  std::unique_ptr<os::HidDevice> Open(const Text& path, int mode, os::HidOpenResult* result) override;
  std::vector<os::BluetoothDevice> BluetoothDevices() override;

  void Attach(std::shared_ptr<VirtualDevice> device);
  // Takes the device off the bus; its open handles fail from now on.
  void Detach(const Text& path);
  // None by default; the watcher stays through Reset.
  void SetWatcher(InterfaceWatcher watcher);
  void AddBluetoothDevice(os::BluetoothDevice device);
  std::shared_ptr<VirtualDevice> Find(const Text& path);
  // Handles opened and not yet closed, over every device ever attached.
  int OpenHandles();
  void Reset();

 private:
  struct Attached {
    Text lower_path;  // paths compare without regard to letter case, as the system's do
    std::shared_ptr<VirtualDevice> device;
  };

  std::mutex lock_;
  std::vector<Attached> devices_;
  std::vector<os::BluetoothDevice> bluetooth_;
  std::vector<std::weak_ptr<VirtualDevice>> ever_attached_;
  std::atomic<InterfaceWatcher> watcher_{nullptr};
};

VirtualHidBus& HidBus();

}  // namespace px::sim
