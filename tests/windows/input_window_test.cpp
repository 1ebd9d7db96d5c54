// The raw-input window of the Windows port on its own: device-change and power messages,
// built by hand as the system sends them, reach the handler on the window's thread, and
// the window's timers fire there.
#include <gtest/gtest.h>

#include "os/win32/win32_platform.h"

#include <dbt.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using px::os::InputWindow;
using px::os::RawInputEvent;
using px::os::RawInputHandler;
using px::os::Text;

constexpr auto kRealTimeLimit = std::chrono::seconds(10);  // never reached
// What the test asks of the window's thread through posted requests.
constexpr uint32_t kWatch = 1;
constexpr uint32_t kStartTimer = 2;  // the value is the delay
constexpr uint32_t kTimer = 124;
constexpr wchar_t kTitle[] = L"PXWIN input window test";
constexpr wchar_t kPath[] = L"\\\\?\\HID#VID_093A&PID_2510#7&1b3c&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";

std::string Narrow(const char16_t* text, size_t length) { return std::string(text, text + length); }

// Records every call as a line, checks that it came on the window's thread, and does
// the window's part of the test's requests.
class RecordingHandler : public RawInputHandler {
 public:
  void OnRawInput(const RawInputEvent&) override { Record("raw input"); }
  void OnInterfaceArrived(const char16_t* name, size_t length) override { Record("arrived " + Narrow(name, length)); }
  void OnInterfaceRemoved(const char16_t* name, size_t length) override { Record("removed " + Narrow(name, length)); }
  void OnPowerBroadcast(uint32_t event) override { Record("power " + std::to_string(event)); }
  void OnTimer(uint32_t timer) override {
    window->KillTimer(timer);
    Record("timer " + std::to_string(timer));
  }
  void OnRequest(uint32_t request, intptr_t value) override {
    if (request == kWatch) Record(std::string("watching ") + (window->WatchHidInterfaces() ? "yes" : "no"));
    if (request == kStartTimer) Record(std::string("timer set ") + (window->SetTimer(kTimer, static_cast<uint32_t>(value)) ? "yes" : "no"));
  }

  // Every line since the last call, waiting (in real time) until there are `count`.
  std::vector<std::string> Take(size_t count = 0) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait_for(hold, kRealTimeLimit, [&] { return lines_.size() >= count; });
    std::vector<std::string> lines;
    lines.swap(lines_);
    return lines;
  }

  InputWindow* window = nullptr;
  DWORD window_thread = 0;
  bool foreign_call = false;

 private:
  void Record(const std::string& line) {
    std::lock_guard<std::mutex> hold(lock_);
    if (GetCurrentThreadId() != window_thread) foreign_call = true;
    lines_.push_back(line);
    changed_.notify_all();
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
};

class InputWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mutex lock;
    std::condition_variable created;
    bool done = false;
    thread_ = std::thread([&] {
      std::unique_ptr<InputWindow> window = raw_input_.CreateInputWindow(px::os::win32::TextOf(kTitle, wcslen(kTitle)),
                                                                         &handler_);
      {
        std::lock_guard<std::mutex> hold(lock);
        handler_.window = window.get();
        handler_.window_thread = GetCurrentThreadId();
        done = true;
        created.notify_all();
      }
      if (window) window->Run();
    });
    std::unique_lock<std::mutex> hold(lock);
    created.wait(hold, [&] { return done; });
    ASSERT_NE(handler_.window, nullptr);
    hwnd_ = FindWindowW(L"Window", kTitle);
    ASSERT_NE(hwnd_, nullptr);
  }

  void TearDown() override {
    if (handler_.window != nullptr) handler_.window->Quit();
    thread_.join();
    EXPECT_FALSE(handler_.foreign_call) << "the handler runs on the window's thread only";
  }

  // A device-change message as the system sends it, with the device-interface broadcast
  // structure of `name` (its size counts `name_size` characters of it).
  LRESULT SendInterfaceChange(WPARAM change, DWORD device_type, const std::wstring& name, size_t name_size) {
    constexpr size_t kNameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
    std::vector<std::byte> buffer(kNameOffset + (name.size() + 1) * sizeof(wchar_t));
    auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(buffer.data());
    broadcast->dbcc_size = static_cast<DWORD>(kNameOffset + name_size * sizeof(wchar_t));
    broadcast->dbcc_devicetype = device_type;
    std::copy(name.begin(), name.end(), broadcast->dbcc_name);
    return SendMessageW(hwnd_, WM_DEVICECHANGE, change, reinterpret_cast<LPARAM>(buffer.data()));
  }

  std::string Lines(size_t count = 0) {
    std::string text;
    for (const std::string& line : handler_.Take(count)) text += line + "\n";
    return text;
  }

  px::os::win32::WinRawInput raw_input_;
  RecordingHandler handler_;
  std::thread thread_;
  HWND hwnd_ = nullptr;
};

TEST_F(InputWindowTest, InterfaceChangesReachTheHandlerOnlyWhileWatched) {
  const std::wstring path = kPath;
  const std::string narrow(path.begin(), path.end());
  EXPECT_EQ(SendInterfaceChange(DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, path, path.size() + 1), TRUE);
  EXPECT_EQ(Lines(), "") << "not watching yet";

  ASSERT_TRUE(handler_.window->Post(kWatch, 0));
  ASSERT_EQ(Lines(1), "watching yes\n");

  struct Case {
    const char* name;
    WPARAM change;
    DWORD device_type;
    size_t name_size;  // characters the structure's size counts
    std::string seen;
  } cases[] = {
      {"arrival", DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, path.size() + 1, "arrived " + narrow + "\n"},
      {"removal", DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE, path.size() + 1, "removed " + narrow + "\n"},
      {"name cut by the size", DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, 8, "arrived " + narrow.substr(0, 8) + "\n"},
      {"no name", DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE, 0, ""},
      {"query removal", DBT_DEVICEQUERYREMOVE, DBT_DEVTYP_DEVICEINTERFACE, path.size() + 1, ""},
      {"pending removal", DBT_DEVICEREMOVEPENDING, DBT_DEVTYP_DEVICEINTERFACE, path.size() + 1, ""},
      {"volume arrival", DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME, path.size() + 1, ""},
      {"port removal", DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_PORT, path.size() + 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendInterfaceChange(c.change, c.device_type, path, c.name_size), TRUE) << c.name;
    EXPECT_EQ(Lines(), c.seen) << c.name;
  }
  EXPECT_EQ(SendMessageW(hwnd_, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0), TRUE);
  EXPECT_EQ(Lines(), "");
}

TEST_F(InputWindowTest, PowerBroadcastsPassTheirEvent) {
  for (WPARAM event : {PBT_APMRESUMEAUTOMATIC, PBT_APMRESUMESUSPEND, PBT_APMSUSPEND, PBT_APMPOWERSTATUSCHANGE}) {
    EXPECT_EQ(SendMessageW(hwnd_, WM_POWERBROADCAST, event, 0), TRUE);
    EXPECT_EQ(Lines(), "power " + std::to_string(event) + "\n");
  }
}

TEST_F(InputWindowTest, ATimerSetOnTheWindowsThreadFiresThere) {
  EXPECT_FALSE(handler_.window->SetTimer(kTimer, 10)) << "another thread than the window's";
  ASSERT_TRUE(handler_.window->Post(kStartTimer, 20));
  EXPECT_EQ(Lines(2), "timer set yes\ntimer 124\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Lines(), "") << "killed when it fired";
}

TEST_F(InputWindowTest, VirtualReportsAreTakenOnlyWithTheProcessKey) {
  const Text path = u"\\\\?\\hid#virtual_loyal";
  const uint8_t report[] = {4, 2, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(raw_input_.DeliverReport(path, report, sizeof(report)));
  EXPECT_EQ(Lines(1), "raw input\n");

  // The port's private message, as another program could send it: a well-formed report
  // (laid out as the port's own) is still refused without the process's key, since a
  // pointer from another program would point anywhere.
  struct {
    const Text* path;
    const uint8_t* report;
    uint32_t size;
  } message = {&path, report, sizeof(report)};
  constexpr UINT kVirtualReportMessage = WM_APP + 0x3A0;
  for (WPARAM key : {WPARAM{0}, WPARAM{1}, ~WPARAM{0}}) {
    EXPECT_EQ(SendMessageW(hwnd_, kVirtualReportMessage, key, reinterpret_cast<LPARAM>(&message)), 0) << key;
  }
  EXPECT_EQ(Lines(), "");
}

}  // namespace
