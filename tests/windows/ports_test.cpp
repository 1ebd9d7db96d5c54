// The Windows ports on their own, below the exported interface.
#include <gtest/gtest.h>

#include "os/win32/win32_platform.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "hook_recorder.h"

namespace {

using px::os::Text;
using px::os::win32::Wide;

Text TextOfWide(const std::wstring& text) { return Text(text.begin(), text.end()); }

std::wstring WideOfText(const Text& text) { return std::wstring(text.begin(), text.end()); }

std::wstring ThisProgramPath() {
  wchar_t path[MAX_PATH * 4] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  return path;
}

// Runs `body` on a new thread, which starts outside any COM apartment.
template <class Body>
void OnFreshThread(Body body) {
  std::thread(body).join();
}

// ---------------------------------------------------------------------------
// Clock

TEST(WinClock, SleepAdvancesTheClock) {
  px::os::win32::WinClock clock;
  const uint64_t start = clock.NowMs();
  clock.SleepMs(100);
  EXPECT_GE(clock.NowMs() - start, 80u);  // the tick count moves in steps of up to 16 ms
}

// ---------------------------------------------------------------------------
// Input

struct ScanCase {
  uint16_t vk;
  uint16_t scan;
};

// Keys whose scan codes are the same in every keyboard layout.
const ScanCase kScanCases[] = {
    {VK_ESCAPE, 0x01}, {VK_BACK, 0x0E}, {VK_TAB, 0x0F}, {VK_RETURN, 0x1C}, {VK_SPACE, 0x39}, {0x07, 0},
};

class ScanCodeTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanCodeTest, FollowsTheKeyboardLayout) {
  px::os::win32::WinInput input;
  EXPECT_EQ(input.ScanCodeOf(GetParam().vk), GetParam().scan);
}

INSTANTIATE_TEST_SUITE_P(Keys, ScanCodeTest, ::testing::ValuesIn(kScanCases));

TEST(WinInput, InjectsLongRunsInOrder) {
  px::test::HookRecorder hooks;
  ASSERT_TRUE(hooks.Start());
  constexpr int kCount = 20;  // more than one SendInput batch
  px::os::InputRecord records[kCount];
  std::vector<px::test::HookEvent> expected;
  for (int i = 0; i < kCount; ++i) {
    records[i].kind = px::os::InputKind::kMouse;
    records[i].flags = px::os::kMouseHWheel;
    records[i].mouse_data = i % 2 == 0 ? WHEEL_DELTA : -WHEEL_DELTA;  // ends where it started
    records[i].extra = 1000 + i;
    expected.push_back(px::test::MouseEvent(WM_MOUSEHWHEEL, records[i].mouse_data, records[i].extra));
  }
  px::os::win32::WinInput().Inject(records, kCount);
  EXPECT_EQ(hooks.WaitFor(kCount), expected);
}

// ---------------------------------------------------------------------------
// Desktop

// One window for the suite: under the X11 driver each window costs seconds.
class WinDesktopTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    window_ = CreateWindowExW(0, L"STATIC", L"port test", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  }
  static void TearDownTestSuite() {
    if (window_ != nullptr) DestroyWindow(window_);
    window_ = nullptr;
  }

 protected:
  void SetUp() override { ASSERT_NE(window_, nullptr); }

  static px::os::WindowId window() { return px::os::win32::IdOf(window_); }

  px::os::win32::WinDesktop desktop_;
  static HWND window_;
};

HWND WinDesktopTest::window_ = nullptr;

TEST_F(WinDesktopTest, ProcessPathOfOwnWindowIsThisProgram) {
  const std::wstring path = WideOfText(desktop_.ProcessPathOf(window()));
  const std::wstring program = ThisProgramPath();
  ASSERT_EQ(path.size(), program.size());
  EXPECT_EQ(CompareStringOrdinal(path.c_str(), static_cast<int>(path.size()), program.c_str(),
                                 static_cast<int>(program.size()), TRUE),
            CSTR_EQUAL);  // paths compare without regard to case
}

TEST_F(WinDesktopTest, NoWindowHasNoProcessFocusOrInputMethod) {
  EXPECT_TRUE(desktop_.ProcessPathOf(0).empty());
  EXPECT_EQ(desktop_.FocusWindowOf(0), 0u);
  EXPECT_EQ(desktop_.ImeWindowOf(0), 0u);
}

TEST_F(WinDesktopTest, FocusWindowOfFindsTheFocusOfTheOwningThread) {
  SetForegroundWindow(window_);
  SetFocus(window_);
  ASSERT_EQ(GetFocus(), window_);
  EXPECT_EQ(desktop_.FocusWindowOf(window()), window());
}

TEST_F(WinDesktopTest, CursorPosFollowsTheCursor) {
  ASSERT_TRUE(SetCursorPos(37, 41));
  const px::os::Point point = desktop_.CursorPos();
  EXPECT_EQ(point.x, 37);
  EXPECT_EQ(point.y, 41);
}

TEST_F(WinDesktopTest, DisplayModeAtOriginIsThePrimaryScreen) {
  px::os::DisplayMode mode;
  ASSERT_TRUE(desktop_.DisplayModeAt({0, 0}, &mode));
  EXPECT_EQ(mode.width, static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)));
  EXPECT_EQ(mode.height, static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN)));
  EXPECT_EQ(mode.orientation, static_cast<uint32_t>(DMDO_DEFAULT));
}

TEST_F(WinDesktopTest, NoDisplayModeAwayFromEveryScreen) {
  px::os::DisplayMode mode;
  mode.width = 1234;
  EXPECT_FALSE(desktop_.DisplayModeAt({-100000, -100000}, &mode));
  EXPECT_EQ(mode.width, 1234u);
}

TEST_F(WinDesktopTest, ApplyingTheCurrentModeKeepsIt) {
  px::os::DisplayMode before;
  ASSERT_TRUE(desktop_.DisplayModeAt({0, 0}, &before));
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
  const std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
  EXPECT_TRUE(shell_.FileExists(TextOfWide(program)));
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
  ASSERT_NE(GetTempFileNameW(folder, L"px", 0, marker), 0u);
  ASSERT_TRUE(DeleteFileW(marker));

  px::os::ShellCommand command;
  command.verb = GetParam().verb;
  command.file = u"cmd.exe";
  command.parameters = TextOfWide(L"/c echo done> \"" + std::wstring(marker) + L"\"");
  command.show = px::os::kShowHidden;
  px::os::win32::WinShell().Execute(command);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (GetFileAttributesW(marker) == INVALID_FILE_ATTRIBUTES && std::chrono::steady_clock::now() < deadline) {
    Sleep(20);
  }
  EXPECT_NE(GetFileAttributesW(marker), INVALID_FILE_ATTRIBUTES);
  DeleteFileW(marker);
}

const ExecuteCase kExecuteCases[] = {{"OpenVerb", u"open"}, {"DefaultVerb", u""}};

INSTANTIATE_TEST_SUITE_P(Verbs, ExecuteTest, ::testing::ValuesIn(kExecuteCases), px::test::CaseName());

TEST_F(WinShellTest, EnterComNestsAndLeaveComUndoesEachEntry) {
  OnFreshThread([this] {
    EXPECT_TRUE(shell_.EnterCom());
    EXPECT_TRUE(shell_.EnterCom());
    shell_.LeaveCom();
    shell_.LeaveCom();
    const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(again, S_OK) << "the thread is still in an apartment";
    if (SUCCEEDED(again)) CoUninitialize();
  });
}

TEST_F(WinShellTest, EnterComRefusesAThreadInTheMultithreadedApartment) {
  OnFreshThread([this] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_FALSE(shell_.EnterCom());
    CoUninitialize();
  });
}

TEST_F(WinShellTest, BrightnessLeavesAFreshThreadOutsideCom) {
  OnFreshThread([this] {
    int percent = -1;
    if (shell_.ReadBrightness(&percent)) {
      EXPECT_GE(percent, 0);
      EXPECT_LE(percent, 100);
    }
    const HRESULT again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EXPECT_EQ(again, S_OK) << "the brightness read left COM entered";
    if (SUCCEEDED(again)) CoUninitialize();
  });
}

TEST_F(WinShellTest, BrightnessKeepsTheCallersApartment) {
  OnFreshThread([this] {
    ASSERT_TRUE(shell_.EnterCom());
    int percent = 50;
    const bool readable = shell_.ReadBrightness(&percent);
    if (readable) shell_.WriteBrightness(percent);  // the same level again
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE)
        << "the brightness calls left the caller's apartment";
    shell_.LeaveCom();
  });
}

// ---------------------------------------------------------------------------
// Registry

const Text kCurrentVersion = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

TEST(WinRegistry, ReadsATextValue) {
  wchar_t expected[256] = {};
  DWORD size = sizeof(expected);
  ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, Wide(kCurrentVersion), L"ProductName", RRF_RT_REG_SZ, nullptr, expected,
                         &size),
            ERROR_SUCCESS);
  Text value;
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
  auto event = sync_.CreateEvent(false, true, false);
  ASSERT_NE(event, nullptr);
  EXPECT_TRUE(event->Wait(0));
  EXPECT_FALSE(event->Wait(0));
  event->Set();
  EXPECT_TRUE(event->Wait(0));
}

TEST_F(WinSyncTest, ManualResetEventStaysSetUntilReset) {
  auto event = sync_.CreateEvent(true, false, true);
  ASSERT_NE(event, nullptr);
  EXPECT_FALSE(event->Wait(10));
  event->Set();
  EXPECT_TRUE(event->Wait(0));
  EXPECT_TRUE(event->Wait(0));
  event->Reset();
  EXPECT_FALSE(event->Wait(0));
}

TEST_F(WinSyncTest, PulseReleasesAWaiterAndLeavesTheEventReset) {
  auto event = sync_.CreateEvent(true, false, false);
  ASSERT_NE(event, nullptr);
  std::atomic<bool> released{false};
  std::thread waiter([&] { released = event->Wait(10000); });
  // A pulse only releases threads already waiting; pulse until the waiter has been.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!released && std::chrono::steady_clock::now() < deadline) {
    event->Pulse();
    Sleep(10);
  }
  waiter.join();
  EXPECT_TRUE(released);
  EXPECT_FALSE(event->Wait(0));
}

TEST_F(WinSyncTest, NamedMutexesOfOneNameExcludeEachOther) {
  auto first = sync_.CreateNamedMutex(u"Local\\px_port_test_mutex");
  auto second = sync_.CreateNamedMutex(u"Local\\px_port_test_mutex");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->Lock();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    second->Lock();
    entered = true;
    second->Unlock();
  });
  Sleep(100);
  EXPECT_FALSE(entered) << "the second holder got in while the first held the mutex";
  first->Unlock();
  other.join();
  EXPECT_TRUE(entered);
}

TEST_F(WinSyncTest, NamedMutexInAMissingNamespaceIsNull) {
  EXPECT_EQ(sync_.CreateNamedMutex(u"NoSuchNamespace\\px_port_test_mutex"), nullptr);
}

}  // namespace
