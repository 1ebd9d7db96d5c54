// The HID port on Windows: SetupDi on the HID interface class, CreateFile with
// overlapped I/O, the HID class driver's HidD_* functions and HidP_GetCaps. The
// virtual devices that PXLIB_VIRTUAL_DEVICES names join them in os/hid_with_virtual_devices.
#include "os/hid.h"

#include <vector>

#include "os/hid_with_virtual_devices.h"
#include "os/win32/win32_platform.h"

#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
}
#include <hidpi.h>

namespace px::os::win32 {
namespace {

// The device's base container identifier, a registry property of the device.
constexpr DWORD kBaseContainerProperty = 0x24;
// The Bluetooth device setup class.
constexpr GUID kBluetoothClass = {0xE0CBF06C, 0xCD8B, 0x4647, {0xBB, 0x8A, 0x26, 0x3B, 0x43, 0xF0, 0xF9, 0x74}};

class DeviceInfoList {
 public:
  explicit DeviceInfoList(HDEVINFO list) : list_(list) {}
  ~DeviceInfoList() {
    if (valid()) SetupDiDestroyDeviceInfoList(list_);
  }
  DeviceInfoList(const DeviceInfoList&) = delete;
  DeviceInfoList& operator=(const DeviceInfoList&) = delete;
  bool valid() const { return list_ != INVALID_HANDLE_VALUE; }
  HDEVINFO get() const { return list_; }

 private:
  HDEVINFO list_;
};

// A text property of a device, the buffer grown while the system says it is too small;
// empty when it cannot be read. Multi-strings come back with their parts on one line.
Text RegistryText(HDEVINFO list, SP_DEVINFO_DATA& info, DWORD property) {
  std::vector<wchar_t> buffer(256);
  for (;;) {
    DWORD needed = 0;
    if (SetupDiGetDeviceRegistryPropertyW(list, &info, property, nullptr, reinterpret_cast<BYTE*>(buffer.data()),
                                          static_cast<DWORD>(buffer.size() * sizeof(wchar_t)), &needed)) {
      const size_t units = needed / sizeof(wchar_t);
      for (size_t i = 0; i + 1 < units; ++i) {
        if (buffer[i] == 0) buffer[i] = L' ';
      }
      size_t length = 0;
      while (length < units && length < buffer.size() && buffer[length] != 0) ++length;
      return TextOf(buffer.data(), length);
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size() * sizeof(wchar_t)) return {};
    buffer.resize(needed / sizeof(wchar_t) + 1);
  }
}

Text InterfacePath(HDEVINFO list, SP_DEVICE_INTERFACE_DATA& interface_data, SP_DEVINFO_DATA* info) {
  DWORD needed = 0;
  SetupDiGetDeviceInterfaceDetailW(list, &interface_data, nullptr, 0, &needed, nullptr);
  if (needed < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) return {};
  std::vector<uint8_t> storage(needed);
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
  info->cbSize = sizeof(SP_DEVINFO_DATA);
  if (!SetupDiGetDeviceInterfaceDetailW(list, &interface_data, detail, needed, nullptr, info)) return {};
  return TextOf(detail->DevicePath, wcslen(detail->DevicePath));
}

class WinHidDevice : public HidDevice {
 public:
  explicit WinHidDevice(HANDLE handle) : handle_(handle) {}

  bool Caps(HidCaps* caps) override {
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    if (!HidD_GetPreparsedData(handle_.get(), &preparsed)) return false;
    HIDP_CAPS system = {};
    const bool read = HidP_GetCaps(preparsed, &system) == HIDP_STATUS_SUCCESS;
    HidD_FreePreparsedData(preparsed);
    if (!read) return false;
    *caps = {system.UsagePage, system.Usage, system.InputReportByteLength, system.OutputReportByteLength,
             system.FeatureReportByteLength};
    return true;
  }

  bool Attributes(HidAttributes* attributes) override {
    HIDD_ATTRIBUTES system = {};
    system.Size = sizeof(system);
    if (!HidD_GetAttributes(handle_.get(), &system)) return false;
    *attributes = {system.VendorID, system.ProductID, system.VersionNumber};
    return true;
  }

  bool String(HidString which, uint8_t* buffer, uint32_t size) override {
    switch (which) {
      case HidString::kProduct: return HidD_GetProductString(handle_.get(), buffer, size);
      case HidString::kManufacturer: return HidD_GetManufacturerString(handle_.get(), buffer, size);
      case HidString::kSerial: return HidD_GetSerialNumberString(handle_.get(), buffer, size);
    }
    return false;
  }

  bool IndexedString(uint32_t index, uint8_t* buffer, uint32_t size) override {
    return HidD_GetIndexedString(handle_.get(), index, buffer, size);
  }

  bool GetFeature(uint8_t* report, uint32_t length) override { return HidD_GetFeature(handle_.get(), report, length); }

  bool SetFeature(const uint8_t* report, uint32_t length) override {
    std::vector<uint8_t> copy(report, report + length);  // the driver takes a writable buffer
    return HidD_SetFeature(handle_.get(), copy.data(), length);
  }

  HidTransfer Read(uint8_t* buffer, uint32_t count, uint32_t wait_ms) override {
    return Transfer(wait_ms, [&](OVERLAPPED* overlapped) {
      return ReadFile(handle_.get(), buffer, count, nullptr, overlapped);
    });
  }

  HidTransfer Write(const uint8_t* buffer, uint32_t count, uint32_t wait_ms) override {
    return Transfer(wait_ms, [&](OVERLAPPED* overlapped) {
      return WriteFile(handle_.get(), buffer, count, nullptr, overlapped);
    });
  }

  void CancelIo() override { ::CancelIo(handle_.get()); }

 private:
  // Starts the transfer, waits up to `wait_ms`, and cancels it when still pending. The
  // cancelled transfer is waited for before the overlapped block, its event and the
  // caller's buffer go away: the driver may still be completing it.
  template <class Start>
  HidTransfer Transfer(uint32_t wait_ms, Start start) {
    OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event) return {};
    OVERLAPPED overlapped = {};
    overlapped.hEvent = event.get();
    DWORD bytes = 0;
    if (!start(&overlapped) && GetLastError() != ERROR_IO_PENDING) return {};
    if (WaitForSingleObject(event.get(), wait_ms) == WAIT_OBJECT_0) {
      if (!GetOverlappedResult(handle_.get(), &overlapped, &bytes, FALSE)) return {};
      return {bytes, false};
    }
    CancelIoEx(handle_.get(), &overlapped);
    GetOverlappedResult(handle_.get(), &overlapped, &bytes, TRUE);
    return {bytes, true};
  }

  OwnedHandle handle_;
};

class WinHid : public HidPort {
 public:
  std::vector<HidInterface> Interfaces() override {
    GUID hid_class;
    HidD_GetHidGuid(&hid_class);
    DeviceInfoList list(SetupDiGetClassDevsW(&hid_class, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
    std::vector<HidInterface> interfaces;
    if (!list.valid()) return interfaces;
    SP_DEVICE_INTERFACE_DATA interface_data = {};
    interface_data.cbSize = sizeof(interface_data);
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(list.get(), nullptr, &hid_class, i, &interface_data); ++i) {
      SP_DEVINFO_DATA info = {};
      const Text path = InterfacePath(list.get(), interface_data, &info);
      if (!path.empty()) interfaces.push_back({path, RegistryText(list.get(), info, kBaseContainerProperty)});
    }
    return interfaces;
  }

  std::unique_ptr<HidDevice> Open(const Text& path, int mode, HidOpenResult* result) override {
    SECURITY_ATTRIBUTES attributes = {};
    attributes.nLength = sizeof(attributes);
    attributes.bInheritHandle = TRUE;
    const bool read_write = mode == kHidOpenReadWrite;
    HANDLE handle = CreateFileW(Wide(path), read_write ? GENERIC_READ | GENERIC_WRITE : 0,
                                read_write ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                                OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      *result = GetLastError() == ERROR_SHARING_VIOLATION ? HidOpenResult::kSharingViolation : HidOpenResult::kFailed;
      return nullptr;
    }
    *result = HidOpenResult::kOpened;
    return std::make_unique<WinHidDevice>(handle);
  }

  std::vector<BluetoothDevice> BluetoothDevices() override {
    std::vector<BluetoothDevice> devices;
    DeviceInfoList list(SetupDiGetClassDevsW(&kBluetoothClass, nullptr, nullptr, DIGCF_PRESENT));
    if (!list.valid()) return devices;
    SP_DEVINFO_DATA info = {};
    info.cbSize = sizeof(info);
    for (DWORD i = 0; SetupDiEnumDeviceInfo(list.get(), i, &info); ++i) {
      BluetoothDevice device{RegistryText(list.get(), info, SPDRP_FRIENDLYNAME),
                             RegistryText(list.get(), info, SPDRP_HARDWAREID)};
      if (!device.friendly_name.empty() && !device.hardware_ids.empty()) devices.push_back(std::move(device));
    }
    return devices;
  }
};

}  // namespace
}  // namespace px::os::win32

namespace px::os {

HidPort& Hid() {
  static win32::WinHid real;
  return WithConfiguredVirtualDevices(real);
}

}  // namespace px::os
