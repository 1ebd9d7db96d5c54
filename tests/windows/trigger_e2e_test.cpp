// A middle click injected with SendInput, through PXLIB.dll: the library's mouse hook
// swallows it, the raw-input window receives it anyway, and the trigger's action runs;
// without a trigger for this mouse the click is re-injected.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hook_recorder.h"
#include "pxlib.h"

namespace {

using px::test::HookEvent;
using px::test::KeyEvent;
using px::test::MouseEvent;

constexpr ULONG_PTR kMarker = 12180305;  // the library's own-input marker
constexpr int kAttempts = 20;

void Host(HostEvent) {}

// Injected input arrives from Wine's own HID mouse, which the library lists as a generic
// mouse: model 0 and the USB identifiers of its HID attributes.
constexpr uint32_t kWineMouseVid = 0x845E;
constexpr uint32_t kWineMousePid = 0x0001;

// A middle-button trigger pressing and releasing M.
PX_TRIGGER_DEF MiddleTrigger(uint16_t model_id) {
  PX_TRIGGER_DEF trigger;
  std::memset(&trigger, 0, sizeof(trigger));
  trigger.model_id = model_id;
  trigger.usb_vid = kWineMouseVid;
  trigger.usb_pid = kWineMousePid;
  trigger.mouse_button = 4;
  trigger.function.type = 2;
  trigger.function.press[0] = 1;
  trigger.function.press[1] = 'M';
  trigger.function.release[1] = 'M';
  return trigger;
}

void MiddleClick() {
  INPUT inputs[2] = {};
  inputs[0].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_MIDDLEDOWN;
  inputs[1].type = INPUT_MOUSE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_MIDDLEUP;
  SendInput(2, inputs, sizeof(INPUT));
}

BOOL CALLBACK FindRawInputWindow(HWND window, LPARAM found) {
  wchar_t title[32] = {};
  wchar_t window_class[32] = {};
  GetWindowTextW(window, title, 32);
  GetClassNameW(window, window_class, 32);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && wcsncmp(title, L"PXWIN", 5) == 0 && wcscmp(window_class, L"Window") == 0) {
    *reinterpret_cast<bool*>(found) = true;
  }
  return TRUE;
}

bool RawInputWindowExists() {
  bool found = false;
  EnumWindows(FindRawInputWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

constexpr DWORD kSettleMs = 100;

// Clicks until the library's threads are up (they start on their own after
// PX_InitLib returns) and a click gives the expected events.
std::vector<HookEvent> ClickUntilSeen(px::test::HookRecorder& hooks, const std::vector<HookEvent>& expected) {
  std::vector<HookEvent> events;
  for (int attempt = 0; attempt < kAttempts && events != expected; ++attempt) {
    Sleep(kSettleMs);  // what an early click left behind arrives before the next one
    hooks.Clear();
    MiddleClick();
    events = hooks.WaitFor(expected.size());
  }
  return events;
}

TEST(TriggerEndToEnd, MiddleClickRunsTheTriggerOrIsReinjected) {
  px::test::HookRecorder hooks;  // installed before the library's hooks, so called after them
  ASSERT_TRUE(hooks.Start());
  PX_SetTriggerEvent(MiddleTrigger(0));
  ASSERT_EQ(PX_InitLib(Host, nullptr, 0), 1);

  const std::vector<HookEvent> triggered = {KeyEvent(WM_KEYDOWN, 'M', kMarker), KeyEvent(WM_KEYUP, 'M', kMarker)};
  EXPECT_EQ(ClickUntilSeen(hooks, triggered), triggered);
  EXPECT_TRUE(RawInputWindowExists());

  // A trigger for another model only: the click is not this mouse's to take.
  PX_RemoveModelTriggerEvent(MiddleTrigger(0));
  PX_SetTriggerEvent(MiddleTrigger(5));
  hooks.Clear();
  MiddleClick();
  const std::vector<HookEvent> reinjected = {MouseEvent(WM_MBUTTONDOWN, 0, kMarker),
                                             MouseEvent(WM_MBUTTONUP, 0, kMarker)};
  EXPECT_EQ(hooks.WaitFor(2), reinjected);

  PX_FreeLib();
  EXPECT_FALSE(RawInputWindowExists());
  // With the library's hook gone the click reaches the system unmarked.
  hooks.Clear();
  MiddleClick();
  const std::vector<HookEvent> plain = {MouseEvent(WM_MBUTTONDOWN, 0, 0), MouseEvent(WM_MBUTTONUP, 0, 0)};
  EXPECT_EQ(hooks.WaitFor(2), plain);
}

}  // namespace
