#include "os/sim/sim_hid.h"

#include <algorithm>

namespace px::sim {
namespace {

Text Lower(Text text) {
  for (char16_t& c : text) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  return text;
}

// A handle behaves as the system's does where the library relies on it: one opened
// without data access reads and writes no input or output report, and a report that is
// shorter or longer than the interface's report length of its kind fails before it
// reaches the device.
class VirtualHandle : public os::HidDevice {
 public:
  VirtualHandle(std::shared_ptr<VirtualDevice> device, int mode)
      : device_(std::move(device)), data_access_(mode == os::kHidOpenReadWrite), lengths_(device_->ReportLengths()) {
    device_->HandleOpened(mode);
  }
  ~VirtualHandle() override { device_->HandleClosed(); }

  bool Caps(os::HidCaps* caps) override { return device_->Caps(caps); }
  bool Attributes(os::HidAttributes* attributes) override { return device_->Attributes(attributes); }
  bool String(os::HidString which, uint8_t* buffer, uint32_t size) override {
    return device_->String(which, buffer, size);
  }
  bool IndexedString(uint32_t index, uint8_t* buffer, uint32_t size) override {
    return device_->IndexedString(index, buffer, size);
  }
  bool GetFeature(uint8_t* report, uint32_t length) override {
    return length == lengths_.feature_length && device_->GetFeature(report, length);
  }
  bool SetFeature(const uint8_t* report, uint32_t length) override {
    return length == lengths_.feature_length && device_->SetFeature(report, length);
  }

  os::HidTransfer Read(uint8_t* buffer, uint32_t count, uint32_t wait_ms) override {
    if (!data_access_ || count != lengths_.input_length) return {0, false};
    const os::HidTransfer transfer = device_->Read(buffer, count);
    // Nothing waiting: the read stays pending for the whole wait and is cancelled.
    if (transfer.incomplete) os::Current().clock->SleepMs(wait_ms);
    return transfer;
  }

  os::HidTransfer Write(const uint8_t* buffer, uint32_t count, uint32_t) override {
    if (!data_access_ || count != lengths_.output_length || !device_->Write(buffer, count)) return {0, false};
    return {count, false};
  }

  void CancelIo() override {}

 private:
  std::shared_ptr<VirtualDevice> device_;
  const bool data_access_;
  const os::HidCaps lengths_;
};

}  // namespace

std::vector<os::HidInterface> VirtualHidBus::Interfaces() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<os::HidInterface> interfaces;
  for (const Attached& attached : devices_) {
    if (!attached.device->Gone()) interfaces.push_back({attached.device->Path(), attached.device->Container()});
  }
  return interfaces;
}

std::unique_ptr<os::HidDevice> VirtualHidBus::Open(const Text& path, int mode, os::HidOpenResult* result) {
  std::shared_ptr<VirtualDevice> device = Find(path);
  if (device == nullptr || device->Gone()) {
    *result = os::HidOpenResult::kFailed;
    return nullptr;
  }
  if (mode == os::kHidOpenReadWrite && device->HeldExclusively()) {
    *result = os::HidOpenResult::kSharingViolation;
    return nullptr;
  }
  *result = os::HidOpenResult::kOpened;
  return std::make_unique<VirtualHandle>(std::move(device), mode);
}

std::vector<os::BluetoothDevice> VirtualHidBus::BluetoothDevices() {
  std::lock_guard<std::mutex> hold(lock_);
  return bluetooth_;
}

void VirtualHidBus::Attach(std::shared_ptr<VirtualDevice> device) {
  const Text path = device->Path();
  {
    std::lock_guard<std::mutex> hold(lock_);
    // A device made with make_shared keeps its storage while a weak reference is left:
    // forget the ones gone for good, so that a long run of arrivals stays small.
    ever_attached_.erase(std::remove_if(ever_attached_.begin(), ever_attached_.end(),
                                        [](const std::weak_ptr<VirtualDevice>& weak) { return weak.expired(); }),
                         ever_attached_.end());
    ever_attached_.push_back(device);
    devices_.push_back({Lower(path), std::move(device)});
  }
  if (InterfaceWatcher watcher = watcher_.load()) watcher(path, true);
}

void VirtualHidBus::Detach(const Text& path) {
  bool detached = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (auto it = devices_.begin(); it != devices_.end();) {
      if (it->device->Path() == path) {
        it->device->VanishAfter(0);
        it = devices_.erase(it);
        detached = true;
      } else {
        ++it;
      }
    }
  }
  InterfaceWatcher watcher = watcher_.load();
  if (detached && watcher != nullptr) watcher(path, false);
}

void VirtualHidBus::SetWatcher(InterfaceWatcher watcher) { watcher_.store(watcher); }

void VirtualHidBus::AddBluetoothDevice(os::BluetoothDevice device) {
  std::lock_guard<std::mutex> hold(lock_);
  bluetooth_.push_back(std::move(device));
}

std::shared_ptr<VirtualDevice> VirtualHidBus::Find(const Text& path) {
  const Text wanted = Lower(path);
  std::lock_guard<std::mutex> hold(lock_);
  for (const Attached& attached : devices_) {
    if (attached.lower_path == wanted) return attached.device;
  }
  return nullptr;
}

int VirtualHidBus::OpenHandles() {
  std::lock_guard<std::mutex> hold(lock_);
  int handles = 0;
  for (const auto& weak : ever_attached_) {
    if (auto device = weak.lock()) handles += device->OpenHandles();
  }
  return handles;
}

void VirtualHidBus::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  devices_.clear();
  bluetooth_.clear();
  ever_attached_.clear();
}

// Never destroyed, like the simulated platform: device workers may still use it while
// the process exits.
VirtualHidBus& HidBus() {
  static VirtualHidBus* bus = new VirtualHidBus;
  return *bus;
}

}  // namespace px::sim
