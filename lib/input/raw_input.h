// The raw-input window: a hidden window registered for mouse input and the vendor
// usage pages, handing mouse packets to the raw-mouse path and raw keys to the host. It
// also hears of HID interfaces that arrive or leave and of resumes from suspend, and its
// timers repeat auto-scroll steps.
#pragma once

#include <memory>

#include "input/raw_mouse.h"
#include "os/platform.h"

namespace px::input {

// Usage pages and usages the window registers for, in order; the first two always,
// all of them when simple-mode value 2 (bit 1) is set.
constexpr os::RawInputUsage kRawInputUsages[] = {{0x0001, 0x0002}, {0xFF18, 0x0001}, {0xFF29, 0x0001},
                                                 {0xFF31, 0x0001}, {0xFF23, 0x0001}, {0xFF9A, 0x0001},
                                                 {0xFF28, 0x0001}, {0xFFBB, 0x0001}};
constexpr int kBasicUsageCount = 2;
constexpr int32_t kSimpleModeNotifications = 1;
constexpr int32_t kSimpleModeAllPages = 2;

// The window's timers: the full enumeration after a resume, and the auto-scroll repeats.
constexpr uint32_t kPowerResumeTimer = 99;
constexpr uint32_t kPowerResumeDelayMs = 500;
constexpr uint32_t kAutoScrollTimer = 124;
// The request that restarts the auto-scroll timer: its value is the delay, 0 stops it.
constexpr uint32_t kRequestAutoScrollTimer = 1;

class RawInputReceiver : public os::RawInputHandler {
 public:
  explicit RawInputReceiver(DeviceDirectory& devices) : devices_(devices) {}
  void SetWindow(os::InputWindow* window) { window_ = window; }
  void OnRawInput(const os::RawInputEvent& event) override;
  void OnInterfaceArrived(const char16_t* name, size_t length) override;
  void OnInterfaceRemoved(const char16_t* name, size_t length) override;
  void OnPowerBroadcast(uint32_t event) override;
  void OnTimer(uint32_t timer) override;
  void OnRequest(uint32_t request, intptr_t value) override;

 private:
  void Mouse(const os::RawInputEvent& event);
  void VendorReports(const os::RawInputEvent& event);

  DeviceDirectory& devices_;
  os::InputWindow* window_ = nullptr;
};

// A raw keyboard key: tracks the modifier keys by scan code, switches slow-down and
// reports the key to the host (kind 13).
void HandleRawKey(const os::RawKeyInput& key);

// Creates the window on the calling thread ("PXWIN" and a random number) and registers
// it; a refused registration shows "error" and leaves the window without raw input. With
// simple-mode bit 0 it also watches the HID interfaces. Null when the window cannot be
// created.
std::unique_ptr<os::InputWindow> OpenRawInputWindow(RawInputReceiver& receiver);

}  // namespace px::input
