// The window port on Win32, below the exports: requests reach the owner thread with
// their copied data, calls that belong to the owner are refused from other threads,
// overlay windows take their content and place without activation, and the monitors are
// those the system reports.
#include <gtest/gtest.h>

#include "gdiplus_session.h"
#include "os/win32/win32_platform.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using px::os::Window;
using px::os::WindowRequest;

constexpr auto kRealTimeLimit = std::chrono::seconds(10);  // never reached
enum Code : uint32_t { kRecord, kSetTimer, kShow, kHide, kHold };
constexpr uint32_t kTimer = 777;

class OwnedWindow : public px::os::WindowHandler {
 public:
  explicit OwnedWindow(px::os::WindowRole role, bool message_only = false) {
    thread_ = std::thread([this, role, message_only] {
      px::os::WindowOptions options;
      options.role = role;
      options.overlay = !message_only;
      options.message_only = message_only;
      options.title = u"window layer test";
      std::unique_ptr<Window> window = windows_.CreateOwnedWindow(options, this);
      {
        std::lock_guard<std::mutex> hold(lock_);
        window_ = window.get();
        owner_ = GetCurrentThreadId();
        created_ = true;
        changed_.notify_all();
      }
      if (window) window->Run();
    });
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return created_; });
  }
  ~OwnedWindow() override {
    if (window_ != nullptr) window_->Quit();
    thread_.join();
  }

  void OnTimer(uint32_t timer) override {
    window_->KillTimer(timer);
    Record("timer " + std::to_string(timer));
  }
  void OnPaint() override { Record("paint"); }
  void OnRequest(const WindowRequest& request) override {
    switch (request.code) {
      case kRecord: Record("request " + std::string(request.text.begin(), request.text.end())); break;
      case kSetTimer: Record(std::string("set timer ") + (window_->SetTimer(kTimer, 20) ? "yes" : "no")); break;
      case kShow: {
        px::os::PixelImage picture{40, 30, std::vector<uint32_t>(40 * 30, 0xFF718C51)};
        Record(std::string("shown ") + (window_->ShowLayered(picture, {150, 120, 190, 150}, 200) ? "yes" : "no"));
        break;
      }
      case kHide: Record(std::string("hidden ") + (window_->Hide() ? "yes" : "no")); break;
      case kHold: {
        Record("held");
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait_for(hold, kRealTimeLimit, [this] { return released_; });
        break;
      }
    }
  }

  bool TryPost(uint32_t code, const std::u16string& text = u"") {
    WindowRequest request;
    request.code = code;
    request.text = text;
    return window_->Post(std::move(request));
  }
  void Post(uint32_t code, const std::u16string& text = u"") { ASSERT_TRUE(TryPost(code, text)); }
  // Lets a kHold request end.
  void Release() {
    std::lock_guard<std::mutex> hold(lock_);
    released_ = true;
    changed_.notify_all();
  }

  // Every line since the last call, waiting (in real time) until there are `count`.
  std::vector<std::string> Take(size_t count) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait_for(hold, kRealTimeLimit, [&] { return lines_.size() >= count; });
    return std::exchange(lines_, {});
  }

  Window* window() const { return window_; }
  HWND hwnd() const { return reinterpret_cast<HWND>(window_->Id()); }
  bool foreign_call = false;

 private:
  void Record(const std::string& line) {
    std::lock_guard<std::mutex> hold(lock_);
    if (GetCurrentThreadId() != owner_) foreign_call = true;
    lines_.push_back(line);
    changed_.notify_all();
  }

  px::os::win32::WinWindows windows_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool created_ = false;
  bool released_ = false;
  Window* window_ = nullptr;
  DWORD owner_ = 0;
  std::vector<std::string> lines_;
  std::thread thread_;
};

TEST(WindowLayer, RequestsArriveWithTheirTextInOrderOnTheOwnerThread) {
  OwnedWindow w(px::os::WindowRole::kNone);
  ASSERT_NE(w.window(), nullptr);
  std::thread poster([&] {
    for (const char16_t* text : {u"one", u"two", u"three"}) w.Post(kRecord, text);
  });
  poster.join();
  EXPECT_EQ(w.Take(3), (std::vector<std::string>{"request one", "request two", "request three"}));
  // Anyone may post the window's wake-up message: it carries nothing and finds nothing.
  PostMessageW(w.hwnd(), WM_APP + 0x3B0, 0x1234, 0x5678);
  w.Post(kRecord, u"four");
  EXPECT_EQ(w.Take(1), (std::vector<std::string>{"request four"}));
  EXPECT_FALSE(w.foreign_call);
}

// The queue holds 256 requests while the owner is busy, refuses the next one, and keeps
// their order across its end.
TEST(WindowLayer, TheRequestQueueRefusesWhenFullAndKeepsItsOrder) {
  OwnedWindow w(px::os::WindowRole::kNone);
  ASSERT_NE(w.window(), nullptr);
  w.Post(kHold);
  ASSERT_EQ(w.Take(1), std::vector<std::string>{"held"});
  std::vector<std::string> expected;
  for (int i = 0; i < 256; ++i) {
    const std::string number = std::to_string(i);
    ASSERT_TRUE(w.TryPost(kRecord, std::u16string(number.begin(), number.end()))) << i;
    expected.push_back("request " + number);
  }
  EXPECT_FALSE(w.TryPost(kRecord, u"one too many"));
  w.Release();
  EXPECT_EQ(w.Take(256), expected);
  for (const char16_t* text : {u"after", u"the", u"end"}) w.Post(kRecord, text);
  EXPECT_EQ(w.Take(3), (std::vector<std::string>{"request after", "request the", "request end"}));
}

TEST(WindowLayer, OwnerCallsAreRefusedFromAnotherThread) {
  OwnedWindow w(px::os::WindowRole::kNone);
  ASSERT_NE(w.window(), nullptr);
  px::os::PixelImage picture{4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF)};
  EXPECT_FALSE(w.window()->SetTimer(kTimer, 10));
  EXPECT_FALSE(w.window()->KillTimer(kTimer));
  EXPECT_FALSE(w.window()->ShowLayered(picture, {0, 0, 4, 4}, 255));
  EXPECT_FALSE(w.window()->Hide());
  EXPECT_FALSE(w.window()->Invalidate());
  EXPECT_FALSE(IsWindowVisible(w.hwnd()));
  w.Post(kSetTimer);
  EXPECT_EQ(w.Take(2), (std::vector<std::string>{"set timer yes", "timer 777"}));
  EXPECT_FALSE(w.foreign_call);
}

TEST(WindowLayer, AnOverlayShowsItsContentTopMostWithoutActivation) {
  OwnedWindow w(px::os::WindowRole::kNotice);
  ASSERT_NE(w.window(), nullptr);
  px::os::win32::WinWindows windows;
  EXPECT_EQ(windows.WindowOfRole(px::os::WindowRole::kNotice), w.window()->Id());
  const LONG_PTR styles = GetWindowLongPtrW(w.hwnd(), GWL_EXSTYLE);
  for (LONG_PTR style : {LONG_PTR{WS_EX_LAYERED}, LONG_PTR{WS_EX_TOPMOST}, LONG_PTR{WS_EX_TRANSPARENT},
                         LONG_PTR{WS_EX_TOOLWINDOW}, LONG_PTR{WS_EX_NOACTIVATE}}) {
    EXPECT_EQ(styles & style, style) << std::hex << style;
  }
  const HWND foreground = GetForegroundWindow();
  w.Post(kShow);
  EXPECT_EQ(w.Take(1), (std::vector<std::string>{"shown yes"}));
  EXPECT_TRUE(IsWindowVisible(w.hwnd()));
  RECT area{};
  GetWindowRect(w.hwnd(), &area);
  EXPECT_EQ(area.left, 150);
  EXPECT_EQ(area.top, 120);
  EXPECT_EQ(area.right, 190);
  EXPECT_EQ(area.bottom, 150);
  EXPECT_EQ(GetForegroundWindow(), foreground);
  EXPECT_NE(GetActiveWindow(), w.hwnd());
  w.Post(kHide);
  EXPECT_EQ(w.Take(1), (std::vector<std::string>{"hidden yes"}));
  EXPECT_FALSE(IsWindowVisible(w.hwnd()));
}

TEST(WindowLayer, AMessageOnlyWindowTakesRequestsAndTimers) {
  OwnedWindow w(px::os::WindowRole::kNone, true);
  ASSERT_NE(w.window(), nullptr);
  EXPECT_NE(GetAncestor(w.hwnd(), GA_PARENT), GetDesktopWindow()) << "not a top-level window";
  EXPECT_FALSE(IsWindowVisible(w.hwnd()));
  w.Post(kRecord, u"hidden");
  w.Post(kSetTimer);
  EXPECT_EQ(w.Take(3), (std::vector<std::string>{"request hidden", "set timer yes", "timer 777"}));
  EXPECT_FALSE(w.foreign_call);
}

TEST(WindowLayer, MonitorsAreThoseOfTheSystem) {
  px::os::win32::WinWindows windows;
  const std::vector<px::os::Monitor> monitors = windows.Monitors();
  ASSERT_EQ(monitors.size(), static_cast<size_t>(GetSystemMetrics(SM_CMONITORS)));
  int primaries = 0;
  for (const px::os::Monitor& monitor : monitors) {
    primaries += monitor.primary ? 1 : 0;
    EXPECT_GT(monitor.area.width(), 0);
    EXPECT_LE(monitor.work_area.height(), monitor.area.height());
  }
  EXPECT_EQ(primaries, 1);
  const px::os::Rect screen = windows.VirtualScreen();
  EXPECT_EQ(screen.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
  EXPECT_EQ(screen.width(), GetSystemMetrics(SM_CXVIRTUALSCREEN));
  px::os::Monitor nearest;
  ASSERT_TRUE(windows.MonitorNear({-100000, -100000}, &nearest));
  EXPECT_GT(nearest.area.width(), 0);
}

}  // namespace
