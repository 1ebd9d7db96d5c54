// Start-up, and the input that actions inject as the system's low-level hooks see it.
#include <gtest/gtest.h>

#include <vector>

#include "case_name.h"
#include "hook_recorder.h"
#include "pxlib.h"
#include "suite_hooks.h"

namespace {

using px::test::HookEvent;
using px::test::KeyEvent;
using px::test::MouseEvent;

constexpr ULONG_PTR kMarker = 12180305;  // the library's own-input marker

bool NamedMutexExists(const wchar_t* name) {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name);
  if (mutex == nullptr) return false;
  CloseHandle(mutex);
  return true;
}

TEST(LibraryStart, FirstInitStartsLaterOnesReportStarted) {
  EXPECT_EQ(PX_InitLib(nullptr, nullptr, 0), 1);
  EXPECT_EQ(PX_InitLib(nullptr, nullptr, 0), 0);
  // The device-exchange mutex and the presence mutex stay open for the process.
  EXPECT_TRUE(NamedMutexExists(L"Local\\px_2801MLIB"));
  EXPECT_TRUE(NamedMutexExists(L"Local\\px_HIGHTLAP"));
}

struct ActionCall {
  uint8_t code;
  std::vector<uint8_t> parameters;
  int pressed;
};

struct InjectionCase {
  const char* name;
  std::vector<ActionCall> calls;
  std::vector<HookEvent> expected;
};

HookEvent Down(DWORD vk, ULONG_PTR extra = kMarker) { return KeyEvent(WM_KEYDOWN, vk, extra); }
HookEvent Up(DWORD vk, ULONG_PTR extra = kMarker) { return KeyEvent(WM_KEYUP, vk, extra); }

const InjectionCase kCases[] = {
    {"KeyListPressThenRelease",
     {{2, {1, VK_CONTROL, 'A', 0}, 1}, {2, {0, 'A', VK_CONTROL}, 0}},
     {Down(VK_CONTROL), Down('A'), Up('A'), Up(VK_CONTROL)}},
    {"ShortcutPressesInOrderAndReleasesInReverse",
     {{21, {0, VK_CONTROL, VK_SHIFT, 'S'}, 1}},
     {Down(VK_CONTROL), Down(VK_SHIFT), Down('S'), Up('S'), Up(VK_SHIFT), Up(VK_CONTROL)}},
    {"LeftButtonDownThenUp",
     {{1, {1, 1}, 1}, {1, {0, 1}, 0}},
     {MouseEvent(WM_LBUTTONDOWN, 0, kMarker), MouseEvent(WM_LBUTTONUP, 0, kMarker)}},
    {"WheelOneNotchAway", {{6, {1, 0, 0}, 1}}, {MouseEvent(WM_MOUSEWHEEL, WHEEL_DELTA, kMarker)}},
    {"WheelModifierIsUnmarked", {{6, {0, 0, 2}, 1}}, {Down(VK_CONTROL, 0), Up(VK_CONTROL, 0)}},
};

class ActionInjectionTest : public px::test::WithSuiteHooks<::testing::TestWithParam<InjectionCase>> {};

TEST_P(ActionInjectionTest, HooksSeeTheEventsInOrder) {
  const InjectionCase& test = GetParam();
  for (const ActionCall& call : test.calls) {
    ASSERT_EQ(PX_ExecuteAction(call.code, call.parameters.data(), static_cast<int>(call.parameters.size()),
                               call.pressed, nullptr),
              1);
  }
  EXPECT_EQ(hooks_->WaitFor(test.expected.size()), test.expected);
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionInjectionTest, ::testing::ValuesIn(kCases), px::test::CaseName());

}  // namespace

namespace {

// Programs that read scan codes see the key itself, not a letter that shares its low
// byte: the mute tap of wheel mode 1 goes out as 0x20 with the extended flag (0x20
// alone is D).
TEST(ScanCodeInjection, MuteTapCarriesItsExtendedScanCode) {
  px::test::HookRecorder hooks;
  ASSERT_TRUE(hooks.Start());
  const uint8_t wheel_mode_one[2] = {1, 0};
  ASSERT_EQ(PX_ExecuteAction(15, wheel_mode_one, 2, 1, nullptr), 1);
  ASSERT_EQ(PX_ExecuteAction(15, wheel_mode_one, 2, 0, nullptr), 1);
  const std::vector<HookEvent> events = hooks.WaitFor(2);
  ASSERT_EQ(events, (std::vector<HookEvent>{Down(VK_VOLUME_MUTE), Up(VK_VOLUME_MUTE)}));
  for (const HookEvent& event : events) {
    EXPECT_EQ(event.scan, 0x20u);
    EXPECT_TRUE(event.extended);
  }
}

}  // namespace
