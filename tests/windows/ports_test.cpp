// The Windows ports on their own, below the exported interface.
#include <gtest/gtest.h>

#include "os/win32/win32_platform.h"
#include "os/win32/win32_wmi.h"

#include <dwmapi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "hook_recorder.h"

namespace {

using px::os::Text;
using px::os::win32::Wide;

// Copies one code unit at a time with no encoding conversion. Windows has a 16-bit wchar_t, so
// each UTF-16 unit carries over unchanged into the char16_t-based Text that the u"" literals
// build.
Text TextOfWide(const std::wstring& text) { return Text(text.begin(), text.end()); }

// The reverse of TextOfWide: each char16_t unit becomes one wchar_t, so a round trip gives back
// the same units.
std::wstring WideOfText(const Text& text) { return std::wstring(text.begin(), text.end()); }

// Returns the full path of the running test executable; passing a null module to
// GetModuleFileNameW names the calling process's own image.
std::wstring ThisProgramPath() {
  // Four times MAX_PATH leaves room for paths longer than the classic limit; the zero fill means a
  // failed call yields an empty string.
  wchar_t path[MAX_PATH * 4] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  return path;
}

// Runs `body` on a new thread, which starts outside any COM apartment.
template <class Body>
void OnFreshThread(Body body) {
  // The join makes the caller wait until the body has finished, so locals captured by reference
  // stay alive. An ASSERT inside the body only returns from the body, not from the test.
  std::thread(body).join();
}

// ---------------------------------------------------------------------------
// Clock

TEST(WinClock, SleepAdvancesTheClock) {
  px::os::win32::WinClock clock;
  // Unsigned milliseconds: the difference below is the time elapsed across the sleep.
  const uint64_t start = clock.NowMs();
  clock.SleepMs(100);
  EXPECT_GE(clock.NowMs() - start, 80u);  // the tick count moves in steps of up to 16 ms
}

// ---------------------------------------------------------------------------
// Input

struct ScanCase {
  // The virtual-key code that is looked up.
  uint16_t vk;
  // The expected result: a plain code such as 0x01, or an extended one with E0 in the high byte,
  // as in 0xE038; 0 means the key is expected to have no scan code.
  uint16_t scan;
};

// Keys whose scan codes are the same in every keyboard layout, in their extended form:
// media, browser and right-hand keys keep their E0 prefix.
const ScanCase kScanCases[] = {
    {VK_ESCAPE, 0x01},          {VK_BACK, 0x0E},          {VK_TAB, 0x0F},          {VK_RETURN, 0x1C},
    {VK_SPACE, 0x39},           {0x07, 0},                {VK_LMENU, 0x38},        {VK_RMENU, 0xE038},
    {VK_RCONTROL, 0xE01D},      {VK_VOLUME_MUTE, 0xE020}, {VK_VOLUME_DOWN, 0xE02E}, {VK_VOLUME_UP, 0xE030},
    {VK_MEDIA_PLAY_PAUSE, 0xE022}, {VK_BROWSER_BACK, 0xE06A}, {VK_HOME, 0x47},
};

// Runs FollowsTheKeyboardLayout once for each ScanCase.
class ScanCodeTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanCodeTest, FollowsTheKeyboardLayout) {
  px::os::win32::WinInput input;
  // Looks up the code in the foreground thread's layout, the same layout that WinInput uses
  // elsewhere; the streamed vk names the failing key.
  EXPECT_EQ(input.ScanCodeOf(GetParam().vk, input.ForegroundLayout()), GetParam().scan) << "vk " << GetParam().vk;
}

// Creates one test instance per entry of kScanCases, fifteen in all.
INSTANTIATE_TEST_SUITE_P(Keys, ScanCodeTest, ::testing::ValuesIn(kScanCases));

TEST(WinInput, InjectsLongRunsInOrder) {
  // The recorder has to be running before Inject is called, or the earliest events would go
  // unseen.
  px::test::HookRecorder hooks;
  ASSERT_TRUE(hooks.Start());
  constexpr int kCount = 20;  // more than one SendInput batch
  px::os::InputRecord records[kCount];
  std::vector<px::test::HookEvent> expected;
  // Each record gets its own extra value, 1000 + i, so comparing the recorded list with the
  // expected one checks order as well as content.
  for (int i = 0; i < kCount; ++i) {
    records[i].kind = px::os::InputKind::kMouse;
    records[i].flags = px::os::kMouseHWheel;
    // Even indices scroll by +WHEEL_DELTA and odd ones by -WHEEL_DELTA, so the twenty events
    // cancel out and leave the desktop where it was.
    records[i].mouse_data = i % 2 == 0 ? WHEEL_DELTA : -WHEEL_DELTA;  // ends where it started
    records[i].extra = 1000 + i;
    expected.push_back(px::test::MouseEvent(WM_MOUSEHWHEEL, records[i].mouse_data, records[i].extra));
  }
  // Inject reports how many records it sent; every one of the kCount records must be taken, across
  // however many batches it uses.
  EXPECT_EQ(px::os::win32::WinInput().Inject(records, kCount), kCount);
  // Waits until kCount hook events have arrived, then compares them in arrival order with the
  // expected sequence.
  EXPECT_EQ(hooks.WaitFor(kCount), expected);
}

// ---------------------------------------------------------------------------
// Message loops

// Ticks of a loop under test: how many, on which thread, and a timer message that the
// first tick asks for, which the loop must dispatch between ticks.
std::atomic<int> g_ticks{0};
// The thread id seen on the latest tick; it is compared with the loop's own thread.
std::atomic<DWORD> g_tick_thread{0};
// Counts calls of the timer that the first tick starts; it can only grow if the loop dispatches
// WM_TIMER.
std::atomic<int> g_timer_calls{0};

// The post-increment returns the old count, so only the first tick (count 0) starts the timer. A
// null window makes SetTimer bind the timer to the calling thread, which must be the loop's thread
// for the callback to run.
void CountTick() {
  if (g_ticks++ == 0) SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR, DWORD) { ++g_timer_calls; });
  g_tick_thread = GetCurrentThreadId();
}

TEST(WinMessageLoop, TicksOnItsThreadDispatchesMessagesAndQuits) {
  // The globals are shared with the next test, so they are reset before this loop starts.
  g_ticks = 0;
  g_timer_calls = 0;
  px::os::win32::WinMessageLoop loop;
  std::atomic<DWORD> loop_thread{0};
  // The loop runs on its own thread so that the test thread can watch it and end it with Quit from
  // outside.
  std::thread runner([&] {
    loop_thread = GetCurrentThreadId();
    loop.RunTicking(5, CountTick);
  });
  // Polls every 5 ms, up to 2000 times (about 10 s), until at least three ticks have passed and
  // the timer has fired at least once.
  for (int i = 0; i < 2000 && (g_ticks < 3 || g_timer_calls == 0); ++i) Sleep(5);
  // Quit is called from a different thread than the one running the loop, then join waits for
  // RunTicking to return.
  loop.Quit();
  runner.join();
  EXPECT_GE(g_ticks.load(), 3);
  EXPECT_GT(g_timer_calls.load(), 0) << "the loop's messages were not dispatched between ticks";
  // Every tick overwrites g_tick_thread, so this compares the last tick's thread with the loop
  // thread.
  EXPECT_EQ(g_tick_thread.load(), loop_thread.load());
}

TEST(WinMessageLoop, AQuitBeforeTheLoopRunsEndsItBeforeTheFirstTick) {
  g_ticks = 0;
  px::os::win32::WinMessageLoop loop;
  // Quit comes first and on the same thread, so RunTicking must find the request already pending
  // and return without calling CountTick.
  loop.Quit();
  loop.RunTicking(5, CountTick);
  EXPECT_EQ(g_ticks.load(), 0);
}

// ---------------------------------------------------------------------------
// Desktop

// One window for the suite: under the X11 driver each window costs seconds.
class WinDesktopTest : public ::testing::Test {
 public:
  // Creates one small visible popup of the system STATIC class at the screen origin. If creation
  // fails, window_ stays null and the check in SetUp fails every test in the suite.
  static void SetUpTestSuite() {
    window_ = CreateWindowExW(0, L"STATIC", L"port test", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  }
  // Destroys the shared window after the last test; the null check covers a failed creation.
  static void TearDownTestSuite() {
    if (window_ != nullptr) DestroyWindow(window_);
    window_ = nullptr;
  }

 protected:
  // Every test needs the shared window, so a missing window stops each test before its body runs.
  void SetUp() override { ASSERT_NE(window_, nullptr); }

  // Turns the shared HWND into the id type that the WinDesktop calls take.
  static px::os::WindowId window() { return px::os::win32::IdOf(window_); }

  // A fresh WinDesktop for each test, while the window is shared by the whole suite.
  px::os::win32::WinDesktop desktop_;
  static HWND window_;
};

// The static member's definition; it stays null until SetUpTestSuite runs.
HWND WinDesktopTest::window_ = nullptr;

TEST_F(WinDesktopTest, ProcessPathOfOwnWindowIsThisProgram) {
  // The window was created by this process, so its owning process path must be this executable's
  // own path.
  const std::wstring path = WideOfText(desktop_.ProcessPathOf(window()));
  const std::wstring program = ThisProgramPath();
  // Comparing the lengths first makes a mismatch report both sizes before the case-insensitive
  // comparison runs.
  ASSERT_EQ(path.size(), program.size());
  EXPECT_EQ(CompareStringOrdinal(path.c_str(), static_cast<int>(path.size()), program.c_str(),
                                 static_cast<int>(program.size()), TRUE),
            CSTR_EQUAL);  // paths compare without regard to case
}

TEST_F(WinDesktopTest, NoWindowHasNoProcessFocusOrInputMethod) {
  // Id 0 stands for no window: every query must come back empty or 0 rather than fail in some
  // other way.
  EXPECT_TRUE(desktop_.ProcessPathOf(0).empty());
  EXPECT_EQ(desktop_.FocusWindowOf(0), 0u);
  EXPECT_EQ(desktop_.ImeWindowOf(0), 0u);
}

TEST_F(WinDesktopTest, FocusWindowOfFindsTheFocusOfTheOwningThread) {
  // The system may refuse focus, so the ASSERT on GetFocus below stops the test instead of blaming
  // FocusWindowOf.
  SetForegroundWindow(window_);
  SetFocus(window_);
  ASSERT_EQ(GetFocus(), window_);
  // The window belongs to this thread, so the thread's focus is the window itself.
  EXPECT_EQ(desktop_.FocusWindowOf(window()), window());
}

TEST_F(WinDesktopTest, CursorPosFollowsTheCursor) {
  // Screen coordinates; CursorPos has to read back exactly the same point, 37 by 41.
  ASSERT_TRUE(SetCursorPos(37, 41));
  px::os::Point point;
  ASSERT_TRUE(desktop_.CursorPos(&point));
  EXPECT_EQ(point.x, 37);
  EXPECT_EQ(point.y, 41);
}

TEST_F(WinDesktopTest, ForegroundLayoutIsTheLayoutOfTheForegroundThread) {
  // Once this thread's window is in the foreground, the foreground thread is this one.
  SetForegroundWindow(window_);
  ASSERT_EQ(GetForegroundWindow(), window_);
  // GetKeyboardLayout(0) gives the calling thread's layout, so it must equal the layout that
  // ForegroundLayout reports for the foreground thread.
  EXPECT_EQ(px::os::win32::WinInput().ForegroundLayout(), reinterpret_cast<px::os::KeyboardLayout>(GetKeyboardLayout(0)));
}

TEST_F(WinDesktopTest, DarkFrameIsAskedOfTheWindowManager) {
  EXPECT_TRUE(px::os::win32::SetDarkFrameWith(window_, DwmSetWindowAttribute));
}

// Stand-ins for the window manager's attribute setter, recording what they are asked.
std::vector<DWORD> g_attributes_asked;

// Records the attribute number, then accepts only a correctly sized BOOL holding TRUE. Each case
// therefore also checks that SetDarkFrameWith passes TRUE and sizeof(BOOL).
HRESULT WINAPI AcceptEveryAttribute(HWND, DWORD attribute, LPCVOID value, DWORD size) {
  g_attributes_asked.push_back(attribute);
  return size == sizeof(BOOL) && *static_cast<const BOOL*>(value) == TRUE ? S_OK : E_INVALIDARG;
}

HRESULT WINAPI AcceptOnlyTheOldNumber(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
  // Called only to record the attribute; its own result is ignored.
  AcceptEveryAttribute(window, attribute, value, size);
  // Only attribute 19 succeeds, so a request for 20 fails and the fallback path is taken.
  return attribute == 19 ? S_OK : E_INVALIDARG;
}

HRESULT WINAPI RefuseEveryAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
  // Records the attribute and then refuses every request.
  AcceptEveryAttribute(window, attribute, value, size);
  return E_INVALIDARG;
}

struct DarkFrameCase {
  // Used by CaseName to name each test instance.
  const char* name;
  px::os::win32::SetWindowAttributeFunction set_attribute;
  bool taken;
  std::vector<DWORD> asked;
};

const DarkFrameCase kDarkFrameCases[] = {
    {"CurrentWindows", AcceptEveryAttribute, true, {20}},
    {"Windows10Before2004", AcceptOnlyTheOldNumber, true, {20, 19}},
    {"NoDarkFrames", RefuseEveryAttribute, false, {20, 19}},
};

class DarkFrameTest : public ::testing::TestWithParam<DarkFrameCase> {};

TEST_P(DarkFrameTest, TriesTheCurrentNumberThenTheOldOne) {
  // The record is global and shared by all cases, so each one starts from an empty list.
  g_attributes_asked.clear();
  EXPECT_EQ(px::os::win32::SetDarkFrameWith(nullptr, GetParam().set_attribute), GetParam().taken);
  EXPECT_EQ(g_attributes_asked, GetParam().asked);
}

// CaseName turns each case's name field into the instance name, for example
// Systems/DarkFrameTest.NoDarkFrames.
INSTANTIATE_TEST_SUITE_P(Systems, DarkFrameTest, ::testing::ValuesIn(kDarkFrameCases), px::test::CaseName());

// A window on a thread of its own that answers input method requests, or stops
// answering anything while `busy` is set.
class ImeStandIn {
 public:
  ImeStandIn() {
    // The window is created on the new thread, so only that thread's message loop dispatches its
    // messages.
    thread_ = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> hold(lock_);
    // Blocks until Run has published window_, so window() is usable as soon as construction
    // returns.
    changed_.wait(hold, [this] { return window_ != nullptr; });
  }
  ~ImeStandIn() {
    // Clearing busy first releases a WM_APP handler stuck in its wait, so the thread can get to
    // WM_CLOSE.
    SetBusy(false);
    // WM_CLOSE makes Answer destroy the window and post the quit message that ends Run's loop, and
    // only then can join return.
    PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }

  HWND window() const { return window_; }
  // Busy: the window's thread is stuck in a message (it has started on it on return).
  void SetBusy(bool busy) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      // The flag is changed under the lock so that a waiting Answer sees it when notified.
      busy_ = busy;
    }
    // Wakes both the stuck handler, which is waiting for busy_ to clear, and any waiter on stuck_.
    changed_.notify_all();
    // Clearing needs no handshake; setting must wait until the window thread is blocked.
    if (!busy) return;
    // The posted WM_APP reaches Answer on the window thread, which then blocks.
    PostMessageW(window_, WM_APP, 0, 0);
    std::unique_lock<std::mutex> hold(lock_);
    // Returns only once Answer has set stuck_, so any message sent after this finds the window
    // thread occupied.
    changed_.wait(hold, [this] { return stuck_; });
  }

 private:
  // The window procedure swapped in by Run; the owning object is found through GWLP_USERDATA.
  static LRESULT CALLBACK Answer(HWND window, UINT message, WPARAM request, LPARAM value) {
    auto* self = reinterpret_cast<ImeStandIn*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The answer is arithmetic on the inputs so the caller can check both got through: request 6
    // with value 1 gives 601.
    if (message == WM_IME_CONTROL) return static_cast<LRESULT>(request * 100 + value);
    if (message == WM_APP) {
      // The condition wait releases the lock while it blocks, so SetBusy(false) can take it to
      // clear busy_.
      std::unique_lock<std::mutex> hold(self->lock_);
      self->stuck_ = true;
      self->changed_.notify_all();
      self->changed_.wait(hold, [self] { return !self->busy_; });
      self->stuck_ = false;
      return 0;
    }
    if (message == WM_CLOSE) {
      // Destroying the window and posting quit ends the GetMessage loop in Run.
      DestroyWindow(window);
      PostQuitMessage(0);
      return 0;
    }
    return DefWindowProcW(window, message, request, value);
  }

  void Run() {
    HWND window = CreateWindowExW(0, L"STATIC", L"ime stand-in", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    // The user data is set before the procedure is swapped, so Answer never sees the window
    // without its owner pointer.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Answer));
    {
      // window_ is published under the lock the constructor waits on, then the constructor is
      // notified.
      std::lock_guard<std::mutex> hold(lock_);
      window_ = window;
    }
    changed_.notify_all();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  }

  // Guards window_, busy_ and stuck_ across the test thread and the window thread.
  std::mutex lock_;
  // Signalled whenever window_, busy_ or stuck_ changes; each waiter re-checks its own condition.
  std::condition_variable changed_;
  HWND window_ = nullptr;
  bool busy_ = false;
  bool stuck_ = false;
  std::thread thread_;
};

TEST(WinImeControl, PassesTheRequestAndReturnsTheAnswer) {
  ImeStandIn ime;
  intptr_t answer = -1;
  ASSERT_TRUE(px::os::win32::WinDesktop().ImeControl(px::os::win32::IdOf(ime.window()), 6, 1, &answer));
  EXPECT_EQ(answer, 601);
}

TEST(WinImeControl, GivesUpOnAWindowThatDoesNotAnswer) {
  ImeStandIn ime;
  // From here on the window's thread does not process messages until the destructor clears busy.
  ime.SetBusy(true);
  intptr_t answer = -1;
  // The call has to return false rather than wait forever on the blocked thread, and answer has to
  // keep its -1.
  EXPECT_FALSE(px::os::win32::WinDesktop().ImeControl(px::os::win32::IdOf(ime.window()), 5, 0, &answer));
  EXPECT_EQ(answer, -1);
}

TEST(WinImeControl, GivesUpOnAWindowThatIsGone) {
  HWND window = CreateWindowExW(0, L"STATIC", L"gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  // The handle now names no window, so ImeControl has nothing to send to.
  DestroyWindow(window);
  intptr_t answer = -1;
  EXPECT_FALSE(px::os::win32::WinDesktop().ImeControl(px::os::win32::IdOf(window), 5, 0, &answer));
}

TEST_F(WinDesktopTest, DisplayModeAtOriginIsThePrimaryScreen) {
  px::os::DisplayMode mode;
  // Point (0, 0) lies on the primary screen, so its mode must match the primary screen's system
  // metrics.
  ASSERT_TRUE(desktop_.DisplayModeAt({0, 0}, &mode));
  EXPECT_EQ(mode.width, static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)));
  EXPECT_EQ(mode.height, static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN)));
  EXPECT_EQ(mode.orientation, static_cast<uint32_t>(DMDO_DEFAULT));
}

TEST_F(WinDesktopTest, NoDisplayModeAwayFromEveryScreen) {
  px::os::DisplayMode mode;
  // A marker value shows whether a failed lookup wrote to mode.
  mode.width = 1234;
  // A point this far out lies on no screen, so the lookup fails and leaves mode unchanged.
  EXPECT_FALSE(desktop_.DisplayModeAt({-100000, -100000}, &mode));
  EXPECT_EQ(mode.width, 1234u);
}

TEST_F(WinDesktopTest, ApplyingTheCurrentModeKeepsIt) {
  px::os::DisplayMode before;
  ASSERT_TRUE(desktop_.DisplayModeAt({0, 0}, &before));
  // Applies the mode that was just read, so the screen is left as it was found.
  EXPECT_TRUE(desktop_.ApplyDisplayMode({0, 0}, before));
  px::os::DisplayMode after;
  ASSERT_TRUE(desktop_.DisplayModeAt({0, 0}, &after));
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.height, before.height);
  EXPECT_EQ(after.orientation, before.orientation);
}

// ---------------------------------------------------------------------------
// Shell

class WinShellTest : public ::testing::Test {
 protected:
  px::os::win32::WinShell shell_;
};

TEST_F(WinShellTest, FileExistsOnlyForFiles) {
  const std::wstring program = ThisProgramPath();
  // Cuts the path at its last backslash, which leaves the folder holding the executable.
  const std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
  EXPECT_TRUE(shell_.FileExists(TextOfWide(program)));
  // The folder exists but is a directory, and FileExists must answer false for it.
  EXPECT_FALSE(shell_.FileExists(TextOfWide(folder)));
  EXPECT_FALSE(shell_.FileExists(TextOfWide(folder + L"\\no such file.exe")));
}

struct ExpansionCase {
  const char16_t* text;
  const char16_t* expanded;
};

const ExpansionCase kExpansions[] = {
    {u"", u""},
    {u"plain", u"plain"},
    {u"a%PX_PORT_TEST%b", u"a<value>b"},
    {u"%PX_PORT_TEST%%PX_PORT_TEST%", u"<value><value>"},
    {u"%PX_NO_SUCH_VARIABLE%", u"%PX_NO_SUCH_VARIABLE%"},
};

class ExpandEnvironmentTest : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(ExpandEnvironmentTest, ReplacesKnownVariables) {
  // Sets the variable in this process's environment before every case, since ExpandEnvironment
  // expands from the process environment.
  ASSERT_TRUE(SetEnvironmentVariableW(L"PX_PORT_TEST", L"<value>"));
  EXPECT_EQ(WideOfText(px::os::win32::WinShell().ExpandEnvironment(GetParam().text)),
            WideOfText(GetParam().expanded));
}

INSTANTIATE_TEST_SUITE_P(Texts, ExpandEnvironmentTest, ::testing::ValuesIn(kExpansions));

struct ExecuteCase {
  const char* name;
  const char16_t* verb;
};

class ExecuteTest : public ::testing::TestWithParam<ExecuteCase> {};

TEST_P(ExecuteTest, RunsTheProgramWithItsParameters) {
  wchar_t folder[MAX_PATH] = {};
  wchar_t marker[MAX_PATH] = {};
  ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  // GetTempFileNameW with 0 creates a uniquely named empty file; it is deleted at once so that its
  // reappearance can only come from the command.
  ASSERT_NE(GetTempFileNameW(folder, L"px", 0, marker), 0u);
  ASSERT_TRUE(DeleteFileW(marker));

  px::os::ShellCommand command;
  command.verb = GetParam().verb;
  command.file = u"cmd.exe";
  // cmd /c runs the echo and exits; the quoted marker path may contain spaces.
  command.parameters = TextOfWide(L"/c echo done> \"" + std::wstring(marker) + L"\"");
  command.show = px::os::kShowHidden;
  // Execute does not wait for cmd to finish, so the file is polled for below.
  px::os::win32::WinShell().Execute(command);

  // Polls every 20 ms for up to 10 s.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (GetFileAttributesW(marker) == INVALID_FILE_ATTRIBUTES && std::chrono::steady_clock::now() < deadline) {
    Sleep(20);
  }
  EXPECT_NE(GetFileAttributesW(marker), INVALID_FILE_ATTRIBUTES);
  DeleteFileW(marker);
}

// The second case passes an empty verb, so the shell's default action must still run the program.
const ExecuteCase kExecuteCases[] = {{"OpenVerb", u"open"}, {"DefaultVerb", u""}};

INSTANTIATE_TEST_SUITE_P(Verbs, ExecuteTest, ::testing::ValuesIn(kExecuteCases), px::test::CaseName());

// Whether a thread is in a COM apartment, and in which: asks to enter the
// multithreaded one and undoes that again.
HRESULT ApartmentProbe() {
  // The returned code tells the thread's state: S_OK when it was outside COM, S_FALSE when it was
  // already in the multithreaded apartment, RPC_E_CHANGED_MODE when it is in a single-threaded
  // one.
  const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  // Only a successful call has to be balanced, which leaves the thread as it was before the probe.
  if (SUCCEEDED(result)) CoUninitialize();
  return result;
}

TEST_F(WinShellTest, ASessionHoldsASingleThreadedApartmentForItsLife) {
  OnFreshThread([this] {
    auto session = shell_.OpenComSession();
    ASSERT_NE(session, nullptr);
    // A session opened on a thread outside COM must put it into a single-threaded apartment.
    EXPECT_EQ(ApartmentProbe(), RPC_E_CHANGED_MODE) << "the thread is not in a single-threaded apartment";
    session.reset();
    // S_OK means the thread is outside COM again, so the session's own initialisation was undone
    // when it was released.
    EXPECT_EQ(ApartmentProbe(), S_OK) << "the session left the thread in COM";
  });
}

TEST_F(WinShellTest, ASessionKeepsAThreadInTheMultithreadedApartment) {
  OnFreshThread([this] {
    // The thread joins the multithreaded apartment before the session is opened.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    auto session = shell_.OpenComSession();
    ASSERT_NE(session, nullptr);
    session.reset();
    // S_FALSE shows the thread is still in the multithreaded apartment after the session has gone.
    EXPECT_EQ(ApartmentProbe(), S_FALSE) << "the session took the caller's apartment away";
    // Balances the caller's own CoInitializeEx from the start.
    CoUninitialize();
  });
}

TEST_F(WinShellTest, BrightnessThroughASessionIsAPercentageOrNothing) {
  OnFreshThread([this] {
    auto session = shell_.OpenComSession();
    ASSERT_NE(session, nullptr);
    int percent = -1;
    if (session->ReadBrightness(&percent)) {  // a machine with a brightness control
      EXPECT_GE(percent, 0);
      EXPECT_LE(percent, 100);
      // Writes back the value just read, so the machine's brightness does not change.
      EXPECT_TRUE(session->WriteBrightness(percent));
    } else {
      // When the read fails, percent must keep its -1, and a write must fail as well.
      EXPECT_EQ(percent, -1);
      EXPECT_FALSE(session->WriteBrightness(50));
    }
  });
}

// No Photoshop here (nor under Wine): the editor cannot be reached, at once and each
// time it is asked again.
TEST_F(WinShellTest, WithoutTheImageEditorAScriptReachesNothing) {
  OnFreshThread([this] {
    auto session = shell_.OpenComSession();
    ASSERT_NE(session, nullptr);
    px::os::Text answer = u"unchanged";
    EXPECT_FALSE(session->RunEditorScript(u"'OK'", &answer));
    EXPECT_FALSE(session->RunEditorScript(u"'OK'", &answer));
    // Neither failed call may write to answer.
    EXPECT_EQ(WideOfText(answer), L"unchanged");
  });
}

TEST_F(WinShellTest, TheLocalApplicationDataFolderIsAFolder) {
  const std::wstring folder = WideOfText(shell_.LocalAppDataFolder());
  ASSERT_FALSE(folder.empty());
  // The folder must be given without a trailing backslash, so callers can append "\\" and a name.
  EXPECT_NE(folder.back(), L'\\');
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

// ---------------------------------------------------------------------------
// WMI, against classes that every system has

// COM and a connection to the standard namespace for one test.
class WmiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The COM session is opened before the WMI connection, which is made on this COM-initialised
    // thread.
    session_ = px::os::win32::WinShell().OpenComSession();
    ASSERT_NE(session_, nullptr);
    // Out() hands over the slot that ConnectWmi fills with the service pointer.
    ASSERT_TRUE(px::os::win32::ConnectWmi(L"ROOT\\CIMV2", services_.Out()));
  }

  // Declared before services_, so it is destroyed after it: the WMI pointer is released while COM
  // is still active on the thread.
  std::unique_ptr<px::os::ComSession> session_;
  px::os::win32::ComRef<IWbemServices> services_;
};

// A disk's key holds backslashes ("\\\\.\\PHYSICALDRIVE0"), as a monitor's instance name does.
TEST_F(WmiTest, TheOwnPathOfTheObjectWithAKeyFindsItAgain) {
  px::os::win32::ComRef<IWbemClassObject> disk;
  // The filter accepts everything, so the first disk returned is taken.
  ASSERT_TRUE(px::os::win32::FindObject(
      services_.get(), L"SELECT * FROM Win32_DiskDrive", [](IWbemClassObject*) { return true; }, disk.Out()));
  std::wstring device;
  ASSERT_TRUE(px::os::win32::ReadText(disk.get(), L"DeviceId", &device));
  ASSERT_NE(device.find(L'\\'), std::wstring::npos);
  std::wstring own_path;
  // The object's own path, which FindObjectPath has to reproduce.
  ASSERT_TRUE(px::os::win32::ObjectPath(disk.get(), &own_path));

  std::wstring path;
  // Searches by DeviceId equal to the backslashed device name and must return the same path as the
  // object itself.
  ASSERT_TRUE(px::os::win32::FindObjectPath(services_.get(), L"SELECT * FROM Win32_DiskDrive", L"DeviceId", device,
                                            &path));
  EXPECT_EQ(path, own_path);
  px::os::win32::Bstr path_text(path.c_str());
  px::os::win32::ComRef<IWbemClassObject> again;
  // Looking the path up again must find the same disk, which shows the path text is usable as
  // written.
  ASSERT_TRUE(SUCCEEDED(services_->GetObject(path_text.get(), 0, nullptr, again.Out(), nullptr)));
  EXPECT_TRUE(px::os::win32::TextIs(again.get(), L"DeviceId", device));
  // A key value that matches no disk must make FindObjectPath return false.
  EXPECT_FALSE(px::os::win32::FindObjectPath(services_.get(), L"SELECT * FROM Win32_DiskDrive", L"DeviceId",
                                             L"no such disk", &path));
}

TEST_F(WmiTest, FindObjectIsFalseWhenNoObjectIsTaken) {
  px::os::win32::ComRef<IWbemClassObject> none;
  // The filter refuses every disk, so no object is taken.
  EXPECT_FALSE(px::os::win32::FindObject(
      services_.get(), L"SELECT * FROM Win32_DiskDrive", [](IWbemClassObject*) { return false; }, none.Out()));
  // An unknown class gives no objects at all, and FindObject must still return false rather than
  // report an error some other way.
  EXPECT_FALSE(px::os::win32::FindObject(
      services_.get(), L"SELECT * FROM No_Such_Class", [](IWbemClassObject*) { return true; }, none.Out()));
  EXPECT_FALSE(none);
}

TEST_F(WmiTest, AMethodIsCalledOnTheObjectsOwnPath) {
  px::os::win32::ComRef<IWbemClassObject> process;
  // A process's Handle property holds its id as decimal text, so this process is found by
  // comparing with that text.
  const std::wstring this_process = std::to_wstring(GetCurrentProcessId());
  ASSERT_TRUE(px::os::win32::FindObject(
      services_.get(), L"SELECT * FROM Win32_Process",
      [&](IWbemClassObject* object) { return px::os::win32::TextIs(object, L"Handle", this_process); },
      process.Out()));
  std::wstring path;
  ASSERT_TRUE(px::os::win32::ObjectPath(process.get(), &path));
  // Calls GetOwner on this process through its own object path; an unknown method name must fail.
  EXPECT_TRUE(px::os::win32::CallMethod(services_.get(), L"Win32_Process", path, L"GetOwner", nullptr, 0));
  EXPECT_FALSE(px::os::win32::CallMethod(services_.get(), L"Win32_Process", path, L"NoSuchMethod", nullptr, 0));
}

// ---------------------------------------------------------------------------
// Registry

const Text kCurrentVersion = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

TEST(WinRegistry, ReadsATextValue) {
  wchar_t expected[256] = {};
  // RegGetValueW takes the buffer size in bytes, not in characters.
  DWORD size = sizeof(expected);
  // Reads the expected value directly from the registry, for comparison with the port's result.
  ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, Wide(kCurrentVersion), L"ProductName", RRF_RT_REG_SZ, nullptr, expected,
                         &size),
            ERROR_SUCCESS);
  Text value;
  // The port must return the same text as the direct read.
  ASSERT_TRUE(px::os::win32::WinRegistry().ReadMachineText(kCurrentVersion, u"ProductName", &value));
  EXPECT_EQ(WideOfText(value), expected);
}

struct UnreadableCase {
  const char* name;
  Text key;
  Text value;
};

const UnreadableCase kUnreadable[] = {
    {"MissingKey", u"SOFTWARE\\Pointcraft\\No Such Key", u"CurrentBuild"},
    {"MissingValue", kCurrentVersion, u"No Such Value"},
    {"NumberValue", u"SYSTEM\\CurrentControlSet\\Control\\Windows", u"CSDVersion"},
    {"BinaryValue", kCurrentVersion, u"DigitalProductId"},
};

class UnreadableValueTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableValueTest, IsNotRead) {
  Text value = u"untouched";
  EXPECT_FALSE(px::os::win32::WinRegistry().ReadMachineText(GetParam().key, GetParam().value, &value));
  // A failed read must leave the output untouched.
  EXPECT_EQ(WideOfText(value), L"untouched");
}

INSTANTIATE_TEST_SUITE_P(Values, UnreadableValueTest, ::testing::ValuesIn(kUnreadable), px::test::CaseName());

// ---------------------------------------------------------------------------
// Events and named mutexes

class WinSyncTest : public ::testing::Test {
 protected:
  px::os::win32::WinSync sync_;
};

TEST_F(WinSyncTest, AutoResetEventReleasesOneWait) {
  // Created already set and auto-reset: the first wait takes the signal, the second finds none,
  // and Set releases exactly one more.
  auto event = sync_.CreateEvent(false, true, false);
  ASSERT_NE(event, nullptr);
  EXPECT_TRUE(event->Wait(0));
  EXPECT_FALSE(event->Wait(0));
  event->Set();
  EXPECT_TRUE(event->Wait(0));
}

TEST_F(WinSyncTest, ManualResetEventStaysSetUntilReset) {
  // Created unset and manual-reset: waits succeed repeatedly after Set, and fail again only after
  // Reset.
  auto event = sync_.CreateEvent(true, false, true);
  ASSERT_NE(event, nullptr);
  // Waits 10 ms while unset, which must time out.
  EXPECT_FALSE(event->Wait(10));
  event->Set();
  EXPECT_TRUE(event->Wait(0));
  EXPECT_TRUE(event->Wait(0));
  event->Reset();
  EXPECT_FALSE(event->Wait(0));
}

TEST_F(WinSyncTest, WaitDispatchingRunsTheThreadsMessagesUntilTheEventIsSet) {
  auto event = sync_.CreateEvent(false, false, false);
  ASSERT_NE(event, nullptr);
  // Static because the timer callback is a captureless lambda, which can convert to a TIMERPROC
  // and so cannot capture locals.
  static std::atomic<int> timer_calls{0};
  timer_calls = 0;
  // A null window makes this a timer of the calling thread, so it fires only if this thread
  // dispatches messages while it waits.
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++timer_calls; });
  ASSERT_NE(timer, 0u);
  std::thread setter([&] {
    while (timer_calls == 0) Sleep(5);
    event->Set();
  });
  EXPECT_TRUE(event->WaitDispatching(px::os::kWaitForever));
  setter.join();
  KillTimer(nullptr, timer);
  EXPECT_GT(timer_calls.load(), 0) << "the thread's timer message was not dispatched while waiting";
  // The auto-reset event was consumed by the wait above, so a zero-timeout wait fails.
  EXPECT_FALSE(event->WaitDispatching(0));
}

TEST_F(WinSyncTest, NamedMutexesOfOneNameExcludeEachOther) {
  // Both objects open the same named mutex in the session-local namespace.
  auto first = sync_.CreateNamedMutex(u"Local\\px_port_test_mutex");
  auto second = sync_.CreateNamedMutex(u"Local\\px_port_test_mutex");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(first->LockFor(px::os::kWaitForever));
  bool entered = true;
  // The second lock is tried on another thread because a Win32 mutex lets its owning thread lock
  // it again.
  std::thread([&] { entered = second->LockFor(0); }).join();
  EXPECT_FALSE(entered) << "the second holder got in while the first held the mutex";
  // After release, a blocking lock on another thread must succeed; that thread unlocks again
  // before it ends.
  first->Unlock();
  std::thread([&] {
    entered = second->LockFor(px::os::kWaitForever);
    second->Unlock();
  }).join();
  EXPECT_TRUE(entered);
}

TEST_F(WinSyncTest, AnAbandonedNamedMutexIsTaken) {
  auto mutex = sync_.CreateNamedMutex(u"Local\\px_port_test_abandoned");
  ASSERT_NE(mutex, nullptr);
  // The thread ends while owning the mutex, which leaves the mutex abandoned.
  std::thread([&] { ASSERT_TRUE(mutex->LockFor(0)); }).join();  // ends holding it
  // An abandoned mutex must still be granted to the next waiter, and is then unlocked normally.
  EXPECT_TRUE(mutex->LockFor(0));
  mutex->Unlock();
}

TEST_F(WinSyncTest, NamedMutexInAMissingNamespaceIsNull) {
  // A name prefix for a namespace that does not exist must yield null.
  EXPECT_EQ(sync_.CreateNamedMutex(u"NoSuchNamespace\\px_port_test_mutex"), nullptr);
}

}  // namespace
