// The system's device-change and power messages through PXLIB.dll: the library's own
// raw-input window takes a virtual `loyal` device (PXLIB_VIRTUAL_DEVICES=loyal, set by the
// test's environment) off the list when its interface is removed, probes it again when it
// arrives, and enumerates again after a resume.
#include <gtest/gtest.h>

#include <windows.h>

#include <dbt.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cwchar>
#include <mutex>
#include <string>
#include <vector>

#include "pxlib.h"

namespace {

constexpr int kLoyalFamily = 17;
constexpr auto kRealTimeLimit = std::chrono::seconds(60);  // never reached

std::mutex g_lock;
std::condition_variable g_changed;
std::vector<std::pair<int, std::wstring>> g_events;  // kind and device path (kinds 0 to 3)

void Record(HostEvent event) {
  std::lock_guard<std::mutex> hold(g_lock);
  std::wstring path;
  if (event.kind <= PX_EVENT_LOGICAL_REMOVED) path = reinterpret_cast<const PX_ITEM_DEF*>(event.data)->path;
  g_events.emplace_back(event.kind, path);
  g_changed.notify_all();
}

// Waits until an event of `kind` (for `path`, when not empty) came, and forgets every
// event up to it.
bool WaitForEvent(int kind, const std::wstring& path = L"") {
  std::unique_lock<std::mutex> hold(g_lock);
  auto found = g_events.end();
  const bool seen = g_changed.wait_for(hold, kRealTimeLimit, [&] {
    for (found = g_events.begin(); found != g_events.end(); ++found) {
      if (found->first == kind && (path.empty() || found->second == path)) return true;
    }
    return false;
  });
  if (seen) g_events.erase(g_events.begin(), found + 1);
  return seen;
}

// The library's raw-input window: class "Window", titled "PXWIN" and a number, in this process.
BOOL CALLBACK FindLibraryWindow(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t class_name[16] = {};
  wchar_t title[32] = {};
  GetClassNameW(window, class_name, 16);
  GetWindowTextW(window, title, 32);
  if (process != GetCurrentProcessId() || std::wcscmp(class_name, L"Window") != 0 ||
      std::wcsncmp(title, L"PXWIN", 5) != 0) {
    return TRUE;
  }
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

LRESULT SendInterfaceChange(HWND window, WPARAM change, const std::wstring& path) {
  constexpr size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
  std::vector<std::byte> buffer(kNameOffset + (path.size() + 1) * sizeof(wchar_t));
  auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(buffer.data());
  broadcast->dbcc_size = static_cast<DWORD>(buffer.size());
  broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  std::wmemcpy(broadcast->dbcc_name, path.c_str(), path.size() + 1);
  return SendMessageW(window, WM_DEVICECHANGE, change, reinterpret_cast<LPARAM>(buffer.data()));
}

std::wstring ListedLoyalPath() {
  for (int index = 0; index < PX_GetDeviceCount(); ++index) {
    const PX_ITEM_DEF record = PX_GetDeviceInfoByIndex(index);
    if (record.type == kLoyalFamily) return record.path;
  }
  return L"";
}

TEST(DeviceChangeEndToEnd, RemovalArrivalAndResumeReachTheDeviceList) {
  ASSERT_EQ(PX_InitLib(Record, nullptr, 0), 1);
  ASSERT_TRUE(WaitForEvent(PX_EVENT_ENUMERATION_DONE)) << "the raw-input thread's first enumeration";
  const std::wstring path = ListedLoyalPath();
  ASSERT_FALSE(path.empty());
  HWND window = nullptr;
  for (int i = 0; i < 200 && window == nullptr; ++i) {  // the window opens after the enumeration
    EnumWindows(FindLibraryWindow, reinterpret_cast<LPARAM>(&window));
    if (window == nullptr) Sleep(50);
  }
  ASSERT_NE(window, nullptr);

  std::wstring upper = path;
  for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
  EXPECT_EQ(SendInterfaceChange(window, DBT_DEVICEREMOVECOMPLETE, upper), TRUE);
  EXPECT_TRUE(WaitForEvent(PX_EVENT_DEVICE_REMOVED, path));
  EXPECT_EQ(ListedLoyalPath(), L"");

  EXPECT_EQ(SendInterfaceChange(window, DBT_DEVICEARRIVAL, upper), TRUE);
  EXPECT_TRUE(WaitForEvent(PX_EVENT_DEVICE_ADDED, path));
  EXPECT_EQ(ListedLoyalPath(), path);

  EXPECT_EQ(SendMessageW(window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0), TRUE);
  EXPECT_TRUE(WaitForEvent(PX_EVENT_ENUMERATION_DONE)) << "500 ms after the resume";
  EXPECT_EQ(ListedLoyalPath(), path);
  PX_FreeLib();
}

}  // namespace
