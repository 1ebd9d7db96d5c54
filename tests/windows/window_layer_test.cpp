// The window port on Win32, below the exports: requests reach the owner thread with
// their copied data, calls that belong to the owner are refused from other threads,
// overlay windows take their content and place without activation, and the monitors are
// those the system reports.
#include <gtest/gtest.h>

#include "gdiplus_session.h"
#include "os/win32/win32_platform.h"
#include "os/clipboard.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using px::os::Window;
using px::os::WindowRequest;

// This bounds every real-time wait, so a missing line or release ends the wait with a failure
// instead of a hang.
constexpr auto kRealTimeLimit = std::chrono::seconds(10);  // never reached
// The request codes OnRequest dispatches on. Each one records a line on the owner thread.
enum Code : uint32_t { kRecord, kSetTimer, kShow, kHide, kHold };
constexpr uint32_t kTimer = 777;

// The window is created and run on its own thread. Each handler callback appends a line under
// lock_, and the test thread collects the lines with Take.
class OwnedWindow : public px::os::WindowHandler {
 public:
  explicit OwnedWindow(px::os::WindowRole role, bool message_only = false, bool takes_input = false) {
    // The window is created on thread_, which makes that thread the owner. Owner-only calls
    // therefore succeed only from inside these callbacks.
    thread_ = std::thread([this, role, message_only, takes_input] {
      px::os::WindowOptions options;
      options.role = role;
      options.overlay = !message_only;
      options.message_only = message_only;
      options.catches_mouse = takes_input;
      options.takes_keyboard = takes_input;
      options.title = u"window layer test";
      // Creation may fail and return null. window_ then stays null, Run is skipped, and each test
      // asserts that window() is not null.
      std::unique_ptr<Window> window = windows_.CreateOwnedWindow(options, this);
      {
        // window_ and owner_ are published under the lock, and the constructor waits for created_.
        // As a result window() and hwnd() are set by the time the constructor returns.
        std::lock_guard<std::mutex> hold(lock_);
        window_ = window.get();
        owner_ = GetCurrentThreadId();
        created_ = true;
        changed_.notify_all();
      }
      // Run blocks in the message loop until Quit, keeping the unique_ptr and the window alive for
      // that whole time.
      if (window) window->Run();
    });
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return created_; });
  }
  ~OwnedWindow() override {
    // Quit is called from the test thread to end Run, so that join can return. If creation failed,
    // the thread has already finished.
    if (window_ != nullptr) window_->Quit();
    thread_.join();
  }

  void OnTimer(uint32_t timer) override {
    // The timer is killed on its first tick, so each kSetTimer request gives exactly one "timer
    // 777" line.
    window_->KillTimer(timer);
    Record("timer " + std::to_string(timer));
  }
  void OnPaint() override { Record("paint"); }
  void OnPointer(const px::os::PointerEvent& event) override {
    Record("pointer " + std::to_string(static_cast<int>(event.action)) + " button " +
           std::to_string(static_cast<int>(event.button)) + " at " + std::to_string(event.point.x) + "," +
           std::to_string(event.point.y));
  }
  void OnKey(const px::os::KeyEvent& event) override {
    Record("key " + std::to_string(event.vk) + (event.down ? " down" : " up"));
  }
  void OnCharacter(char16_t unit) override { Record("character " + std::to_string(unit)); }
  void OnRequest(const WindowRequest& request) override {
    switch (request.code) {
      case kRecord: Record("request " + std::string(request.text.begin(), request.text.end())); break;
      // This runs inside OnRequest, on the owner thread, so SetTimer is expected to answer yes.
      // The timer fires after 20 ms.
      case kSetTimer: Record(std::string("set timer ") + (window_->SetTimer(kTimer, 20) ? "yes" : "no")); break;
      case kShow: {
        // The 40×30 image exactly fills the rectangle {150,120,190,150}: 190−150 = 40 and 150−120
        // = 30. Alpha 255 makes it opaque.
        px::os::PixelImage picture{40, 30, std::vector<uint32_t>(40 * 30, 0xFF718C51)};
        Record(std::string("shown ") + (window_->ShowLayered(picture, {150, 120, 190, 150}, 255) ? "yes" : "no"));
        break;
      }
      case kHide: Record(std::string("hidden ") + (window_->Hide() ? "yes" : "no")); break;
      // The owner thread blocks here until Release, so requests posted in the meantime pile up in
      // the queue. wait_for gives up lock_ while waiting, which lets Record and Release take it.
      case kHold: {
        Record("held");
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait_for(hold, kRealTimeLimit, [this] { return released_; });
        break;
      }
    }
  }

  // The result of Post is returned so a test can see a refusal. Post below asserts success
  // instead, but that assertion only ends the helper.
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
    // exchange empties lines_, so the next Take starts fresh. On a timeout it returns whatever
    // lines came, and a failed comparison then shows them.
    return std::exchange(lines_, {});
  }

  Window* window() const { return window_; }
  // Id carries the HWND as an integer.
  HWND hwnd() const { return reinterpret_cast<HWND>(window_->Id()); }
  bool foreign_call = false;

 private:
  void Record(const std::string& line) {
    std::lock_guard<std::mutex> hold(lock_);
    // foreign_call is set once any callback records a line off the owner thread, and tests expect
    // it to stay false.
    if (GetCurrentThreadId() != owner_) foreign_call = true;
    lines_.push_back(line);
    changed_.notify_all();
  }

  // Each OwnedWindow has its own window port, which creates the window on thread_.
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
  // The text is posted from a thread that is not the owner and is joined before Take, so each line
  // proves the request was delivered on the owner thread.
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
  // Waiting for "held" makes sure the owner is blocked inside OnRequest before the queue is
  // filled, so none of the 256 requests is taken early.
  w.Post(kHold);
  ASSERT_EQ(w.Take(1), std::vector<std::string>{"held"});
  std::vector<std::string> expected;
  for (int i = 0; i < 256; ++i) {
    const std::string number = std::to_string(i);
    ASSERT_TRUE(w.TryPost(kRecord, std::u16string(number.begin(), number.end()))) << i;
    expected.push_back("request " + number);
  }
  // This is request 257, one past the queue's capacity.
  EXPECT_FALSE(w.TryPost(kRecord, u"one too many"));
  w.Release();
  // After the release the owner drains all 256 requests in posting order.
  EXPECT_EQ(w.Take(256), expected);
  for (const char16_t* text : {u"after", u"the", u"end"}) w.Post(kRecord, text);
  EXPECT_EQ(w.Take(3), (std::vector<std::string>{"request after", "request the", "request end"}));
}

TEST(WindowLayer, OwnerCallsAreRefusedFromAnotherThread) {
  OwnedWindow w(px::os::WindowRole::kNone);
  ASSERT_NE(w.window(), nullptr);
  px::os::PixelImage picture{4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF)};
  // Every call here is made from the test thread, which is not the owner, so each is refused and
  // the window stays hidden.
  EXPECT_FALSE(w.window()->SetTimer(kTimer, 10));
  EXPECT_FALSE(w.window()->KillTimer(kTimer));
  EXPECT_FALSE(w.window()->ShowLayered(picture, {0, 0, 4, 4}, 255));
  EXPECT_FALSE(w.window()->Hide());
  EXPECT_FALSE(w.window()->Invalidate());
  EXPECT_FALSE(IsWindowVisible(w.hwnd()));
  w.Post(kSetTimer);
  // The same SetTimer done through a request succeeds, and its tick comes back about 20 ms later.
  EXPECT_EQ(w.Take(2), (std::vector<std::string>{"set timer yes", "timer 777"}));
  EXPECT_FALSE(w.foreign_call);
}

TEST(WindowLayer, AnOverlayShowsItsContentTopMostWithoutActivation) {
  OwnedWindow w(px::os::WindowRole::kNotice);
  ASSERT_NE(w.window(), nullptr);
  px::os::win32::WinWindows windows;
  // A second, separate port finds the kNotice window, so looking up a window by role does not
  // depend on the port that created it.
  EXPECT_EQ(windows.WindowOfRole(px::os::WindowRole::kNotice), w.window()->Id());
  const LONG_PTR styles = GetWindowLongPtrW(w.hwnd(), GWL_EXSTYLE);
  // Layered allows per-pixel content, topmost keeps the window above others, transparent lets
  // clicks pass through it, the tool-window style keeps it off the taskbar, and no-activate keeps
  // the focus where it was.
  for (LONG_PTR style : {LONG_PTR{WS_EX_LAYERED}, LONG_PTR{WS_EX_TOPMOST}, LONG_PTR{WS_EX_TRANSPARENT},
                         LONG_PTR{WS_EX_TOOLWINDOW}, LONG_PTR{WS_EX_NOACTIVATE}}) {
    EXPECT_EQ(styles & style, style) << std::hex << style;
  }
  // The foreground window is captured before showing, and it must still be the same afterwards.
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

TEST(WindowLayer, AWindowThatTakesInputGetsTheMouseInScreenCoordinatesAndItsKeys) {
  OwnedWindow w(px::os::WindowRole::kNone, false, true);
  ASSERT_NE(w.window(), nullptr);
  // A window that takes input has to receive clicks and activation, so it lacks both styles.
  EXPECT_EQ(GetWindowLongPtrW(w.hwnd(), GWL_EXSTYLE) & (WS_EX_TRANSPARENT | WS_EX_NOACTIVATE), 0);
  w.Post(kShow);  // at (150, 120)
  EXPECT_EQ(w.Take(1), (std::vector<std::string>{"shown yes"}));
  // Client points (5,6) and (7,8), plus the window origin (150,120), give the screen points
  // 155,126 and 157,128. Action 1 is the press and action 2 the release.
  PostMessageW(w.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
  PostMessageW(w.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(7, 8));
  PostMessageW(w.hwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
  // The unit is passed on alone as 55357, without waiting for its low surrogate.
  PostMessageW(w.hwnd(), WM_CHAR, 0xD83D, 1);  // the first half of an emoji
  EXPECT_EQ(w.Take(4), (std::vector<std::string>{"pointer 1 button 1 at 155,126", "pointer 2 button 1 at 157,128",
                                                 "key 27 down", "character 55357"}));
  EXPECT_FALSE(w.foreign_call);
}

TEST(WindowLayer, AScreenCopyHoldsWhatTheScreenShowsOpaque) {
  OwnedWindow w(px::os::WindowRole::kNone);
  w.Post(kShow);  // 0xFF718C51 over (150, 120)-(190, 150)
  EXPECT_EQ(w.Take(1), (std::vector<std::string>{"shown yes"}));
  px::os::win32::WinWindows windows;
  px::os::PixelImage picture;
  // The X server maps and composes the window after ShowWindow returns: on a loaded
  // machine the first copies may still show the desktop beneath.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    // The rectangle {160,130,167,133} is 7×3 and lies inside the shown window.
    ASSERT_TRUE(windows.CaptureScreen({160, 130, 167, 133}, &picture));
    // The loop ends at the first copy whose top-left pixel has the colour, or after 5 s. The
    // checks below then judge the last copy taken.
    if (!picture.pixels.empty() && picture.pixels.front() == 0xFF718C51u) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(picture.width, 7);
  EXPECT_EQ(picture.height, 3);
  ASSERT_EQ(picture.pixels.size(), 21u);
  for (uint32_t pixel : picture.pixels) EXPECT_EQ(pixel, 0xFF718C51u);
  // A rectangle of zero width is refused.
  EXPECT_FALSE(windows.CaptureScreen({10, 20, 10, 23}, &picture));
}

TEST(Clipboard, BlocksGoOnAndComeBackWithinTheirBound) {
  px::os::ClipboardPort& clipboard = px::os::Clipboard();
  const uint32_t before = clipboard.SequenceNumber();
  // This is UTF-16LE "hi" followed by a two-byte terminator.
  const std::vector<uint8_t> text = {'h', 0, 'i', 0, 0, 0};
  const px::os::ClipboardFormat rich = clipboard.RegisterFormat(u"Rich Text Format");
  ASSERT_NE(rich, 0u);
  // Registering the same name again returns the same format id.
  EXPECT_EQ(clipboard.RegisterFormat(u"Rich Text Format"), rich);
  const std::vector<uint8_t> rtf = {'{', '\\', 'r', 't', 'f', '1', '}', 0};
  ASSERT_TRUE(clipboard.Replace({{px::os::kClipboardUnicodeText, text}, {rich, rtf}}, 0));
  EXPECT_NE(clipboard.SequenceNumber(), before);
  const std::vector<px::os::ClipboardFormat> formats = clipboard.Formats();
  EXPECT_NE(std::find(formats.begin(), formats.end(), rich), formats.end());
  std::vector<uint8_t> read;
  ASSERT_TRUE(clipboard.Read(rich, 1024, &read));
  ASSERT_GE(read.size(), rtf.size());  // the system may round a block up
  EXPECT_TRUE(std::equal(rtf.begin(), rtf.end(), read.begin()));
  // A bound of 7 bytes is smaller than the 8-byte block, so the read is refused instead of being
  // cut short.
  EXPECT_FALSE(clipboard.Read(rich, rtf.size() - 1, &read));  // longer than the bound
  // This format was only just registered and holds no data, so reading it fails.
  EXPECT_FALSE(clipboard.Read(clipboard.RegisterFormat(u"px test absent"), 1024, &read));
}

TEST(Clipboard, AnImageGoesOnAsABitmapAndReadsBackPacked) {
  px::os::ClipboardPort& clipboard = px::os::Clipboard();
  ASSERT_TRUE(clipboard.PutImage({2, 1, {0xFF102030, 0xFF405060}}, 0));
  const std::vector<px::os::ClipboardFormat> formats = clipboard.Formats();
  EXPECT_NE(std::find(formats.begin(), formats.end(), px::os::kClipboardBitmap), formats.end());
  std::vector<uint8_t> dib;
  // The image was put on as a bitmap and is read back as a DIB. Windows converts between the two
  // clipboard formats.
  ASSERT_TRUE(clipboard.Read(px::os::kClipboardDib, 1 << 20, &dib));
  ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER header;
  std::memcpy(&header, dib.data(), sizeof(header));
  EXPECT_EQ(header.biWidth, 2);
  // A DIB may store its rows bottom-up or top-down, and the sign of the height tells which, so
  // only the absolute value is compared.
  EXPECT_EQ(std::abs(header.biHeight), 1);
  // A 2×2 image needs four pixels, but only one is given.
  EXPECT_FALSE(clipboard.PutImage({2, 2, {0xFF102030}}, 0)) << "fewer pixels than the size";
}

TEST(WindowLayer, AMessageOnlyWindowTakesRequestsAndTimers) {
  OwnedWindow w(px::os::WindowRole::kNone, true);
  ASSERT_NE(w.window(), nullptr);
  // A message-only window has the message-only parent, not the desktop.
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
  // Exactly as many monitors as the system counts, and exactly one of them primary.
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
  // A point far away from every monitor still yields the nearest monitor.
  ASSERT_TRUE(windows.MonitorNear({-100000, -100000}, &nearest));
  EXPECT_GT(nearest.area.width(), 0);
}

}  // namespace
