// The raw-input window: a hidden window of the library's class "Window".
#include <atomic>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <random>

#include "os/win32/win32_platform.h"
#include "os/win32/win32_window_class.h"

#include <dbt.h>

namespace px::os::win32 {
namespace {

// A vendor report of a virtual device, sent to the window with its lparam pointing to a
// VirtualReport and the process's key in wparam; handled like the HID input of WM_INPUT.
constexpr UINT kMsgVirtualReport = WM_APP + 0x3A0;
constexpr UINT kVirtualReportTimeoutMs = 5000;
// A request posted with InputWindow::Post: the request in wparam, its value in lparam.
constexpr UINT kMsgRequest = WM_APP + 0x3A1;

// The device-interface class of HID devices.
constexpr GUID kHidInterfaceClass = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

struct VirtualReport {
  const Text* path;
  const uint8_t* report;
  uint32_t size;
};

// The newest raw-input window, for virtual devices' reports. It counts from its creation:
// a report sent before its thread's loop runs waits for the loop (within the send's
// bound) instead of finding no window.
std::atomic<HWND> g_current_window{nullptr};

// Any program may send the window a message, and a pointer is only good in this process:
// a virtual report is taken only with this key, which no other process knows.
WPARAM VirtualReportKey() {
  static const WPARAM key = [] {
    std::random_device random;
    return (static_cast<WPARAM>(random()) << 32 | random()) | 1;
  }();
  return key;
}

class WinInputWindow : public InputWindow, public WindowTarget {
 public:
  WinInputWindow(HWND window, RawInputHandler* handler) : window_(window), handler_(handler) {
    AttachTarget(window_, this);
    g_current_window.store(window_);
  }

  // Destroying the window also kills its timers.
  ~WinInputWindow() override {
    HWND self = window_;
    g_current_window.compare_exchange_strong(self, nullptr);
    if (notification_ != nullptr) UnregisterDeviceNotification(notification_);
    AttachTarget(window_, nullptr);
    DestroyWindow(window_);
  }

  bool Register(const RawInputUsage* usages, int count) override {
    RAWINPUTDEVICE devices[16];
    if (count <= 0 || count > 16) return false;
    for (int i = 0; i < count; ++i) {
      devices[i].usUsagePage = usages[i].page;
      devices[i].usUsage = usages[i].usage;
      devices[i].dwFlags = RIDEV_INPUTSINK;
      devices[i].hwndTarget = window_;
    }
    return RegisterRawInputDevices(devices, static_cast<UINT>(count), sizeof(RAWINPUTDEVICE)) != FALSE;
  }

  bool WatchHidInterfaces() override {
    if (notification_ != nullptr) return true;
    DEV_BROADCAST_DEVICEINTERFACE_W filter = {};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = kHidInterfaceClass;
    notification_ = RegisterDeviceNotificationW(window_, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    return notification_ != nullptr;
  }

  // The system sets a window's timers only from its own thread; Wine does not check.
  bool SetTimer(uint32_t timer, uint32_t ms) override {
    return OnOwnThread() && ::SetTimer(window_, timer, ms, nullptr) != 0;
  }

  void KillTimer(uint32_t timer) override {
    if (OnOwnThread()) ::KillTimer(window_, timer);
  }

  bool Post(uint32_t request, intptr_t value) override {
    return PostMessageW(window_, kMsgRequest, request, value) != FALSE;
  }

  bool DeviceName(uintptr_t device, char16_t* name, uint32_t capacity) override {
    if (virtual_report_ != nullptr && device == reinterpret_cast<uintptr_t>(virtual_report_)) {
      const Text& path = *virtual_report_->path;
      if (path.size() >= capacity) return false;
      std::memcpy(name, path.c_str(), (path.size() + 1) * sizeof(char16_t));
      return true;
    }
    UINT size = capacity;
    const UINT copied =
        GetRawInputDeviceInfoW(reinterpret_cast<HANDLE>(device), RIDI_DEVICENAME, reinterpret_cast<wchar_t*>(name), &size);
    return copied != static_cast<UINT>(-1) && copied > 0 && copied <= capacity;
  }

  void Run() override { loop_.Run(); }

  void Quit() override { loop_.Quit(); }

  void ShowError(const Text& text) override { MessageBoxW(nullptr, Wide(text), L"", MB_OK); }

  void OnInput(HRAWINPUT input) {
    UINT size = 0;
    if (GetRawInputData(input, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER)) != 0) return;
    if (size >= kRawInputBufferSize) return;
    alignas(RAWINPUT) uint8_t buffer[kRawInputBufferSize];
    if (GetRawInputData(input, RID_INPUT, buffer, &size, sizeof(RAWINPUTHEADER)) != size) return;
    const auto* raw = reinterpret_cast<const RAWINPUT*>(buffer);
    RawInputEvent event;
    event.device = reinterpret_cast<uintptr_t>(raw->header.hDevice);
    event.data = buffer;
    event.size = size;
    if (raw->header.dwType == RIM_TYPEMOUSE) {
      event.type = RawInputType::kMouse;
      event.mouse.motion_flags = raw->data.mouse.usFlags;
      event.mouse.button_flags = raw->data.mouse.usButtonFlags;
      event.mouse.wheel = static_cast<int16_t>(raw->data.mouse.usButtonData);
      event.mouse.dx = raw->data.mouse.lLastX;
      event.mouse.dy = raw->data.mouse.lLastY;
      event.mouse.extra = raw->data.mouse.ulExtraInformation;
    } else if (raw->header.dwType == RIM_TYPEKEYBOARD) {
      event.type = RawInputType::kKeyboard;
      event.key.make_code = raw->data.keyboard.MakeCode;
      event.key.flags = raw->data.keyboard.Flags;
      event.key.vk = raw->data.keyboard.VKey;
      event.key.message = raw->data.keyboard.Message;
    } else {
      event.type = RawInputType::kHid;
      const size_t header = offsetof(RAWINPUT, data) + offsetof(RAWHID, bRawData);
      const uint64_t total = uint64_t{raw->data.hid.dwSizeHid} * raw->data.hid.dwCount;
      if (header > size || total > size - header) return;  // a report set larger than what was read
      event.hid.report_size = raw->data.hid.dwSizeHid;
      event.hid.report_count = raw->data.hid.dwCount;
      event.hid.reports = raw->data.hid.bRawData;
    }
    handler_->OnRawInput(event);
  }

  // Arrival and removal of a device interface, while the window watches them; other
  // changes and other kinds of devices are not ours.
  void OnDeviceChange(WPARAM change, LPARAM data) {
    if (notification_ == nullptr || (change != DBT_DEVICEARRIVAL && change != DBT_DEVICEREMOVECOMPLETE)) return;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    if (header == nullptr || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return;
    constexpr size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
    if (header->dbch_size <= kNameOffset) return;
    const auto* broadcast = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(data);
    const size_t length = wcsnlen(broadcast->dbcc_name, (header->dbch_size - kNameOffset) / sizeof(wchar_t));
    const auto* name = reinterpret_cast<const char16_t*>(broadcast->dbcc_name);
    if (change == DBT_DEVICEARRIVAL) {
      handler_->OnInterfaceArrived(name, length);
    } else {
      handler_->OnInterfaceRemoved(name, length);
    }
  }

  // A virtual device's report: HID input from a device handle that names the report.
  LRESULT OnVirtualReport(const VirtualReport* report) {
    RawInputEvent event;
    event.type = RawInputType::kHid;
    event.device = reinterpret_cast<uintptr_t>(report);
    event.hid.report_size = report->size;
    event.hid.report_count = 1;
    event.hid.reports = report->report;
    virtual_report_ = report;
    handler_->OnRawInput(event);
    virtual_report_ = nullptr;
    return 1;
  }

  bool OnMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override {
    switch (message) {
      case WM_INPUT:
        OnInput(reinterpret_cast<HRAWINPUT>(lparam));
        return false;  // the system cleans up after WM_INPUT in DefWindowProc
      case kMsgVirtualReport:
        *result = wparam == VirtualReportKey() ? OnVirtualReport(reinterpret_cast<const VirtualReport*>(lparam)) : 0;
        return true;
      case WM_DEVICECHANGE:
        OnDeviceChange(wparam, lparam);
        *result = TRUE;
        return true;
      case WM_POWERBROADCAST:
        handler_->OnPowerBroadcast(static_cast<uint32_t>(wparam));
        *result = TRUE;
        return true;
      case WM_TIMER:
        handler_->OnTimer(static_cast<uint32_t>(wparam));
        return true;
      case kMsgRequest:
        handler_->OnRequest(static_cast<uint32_t>(wparam), lparam);
        return true;
    }
    return false;
  }

 private:
  bool OnOwnThread() const { return GetWindowThreadProcessId(window_, nullptr) == GetCurrentThreadId(); }

  HWND window_;
  RawInputHandler* handler_;
  const VirtualReport* virtual_report_ = nullptr;
  HDEVNOTIFY notification_ = nullptr;
  WinMessageLoop loop_{true};
};

}  // namespace

std::unique_ptr<InputWindow> WinRawInput::CreateInputWindow(const Text& title, RawInputHandler* handler) {
  if (!RegisterLibraryWindowClass()) return nullptr;
  HWND window = CreateWindowExW(0, kLibraryWindowClass, Wide(title), WS_OVERLAPPEDWINDOW, 100, 100, 250, 150, nullptr,
                                nullptr, OwnModule(), nullptr);
  if (window == nullptr) return nullptr;
  return std::make_unique<WinInputWindow>(window, handler);
}

bool WinRawInput::DeliverReport(const Text& path, const uint8_t* report, uint32_t size) {
  HWND window = g_current_window.load();
  if (window == nullptr) return false;
  const VirtualReport message = {&path, report, size};
  DWORD_PTR handled = 0;
  const LRESULT sent = SendMessageTimeoutW(window, kMsgVirtualReport, VirtualReportKey(),
                                           reinterpret_cast<LPARAM>(&message), SMTO_NORMAL, kVirtualReportTimeoutMs,
                                           &handled);
  return sent != 0 && handled == 1;
}

}  // namespace px::os::win32
