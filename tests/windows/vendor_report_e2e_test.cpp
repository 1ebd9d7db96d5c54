// A button of a virtual `loyal` device (PXLIB_VIRTUAL_DEVICES=loyal, set by the test's
// environment), through PXLIB.dll: its vendor reports reach the real raw-input window,
// which finds the device, takes the trigger and runs its action.
#include <gtest/gtest.h>

#include <vector>

#include "hook_recorder.h"
#include "pxlib.h"
#include "pxlib_virtual.h"
#include "virtual_loyal.h"

namespace {

using px::test::HookEvent;
using px::test::KeyEvent;

constexpr ULONG_PTR kMarker = 12180305;  // the library's own-input marker
constexpr int kWaits = px::test::kLoyalWaits;
constexpr DWORD kWaitMs = px::test::kLoyalWaitMs;

void Host(HostEvent) {}

// Taps V on both edges.
PX_TRIGGER_DEF TapV(const PX_ITEM_DEF& record, uint32_t button) {
  PX_TRIGGER_DEF trigger = px::test::ButtonTrigger(record, button);
  trigger.function.type = 2;
  trigger.function.press[0] = 1;
  trigger.function.press[1] = 'V';
  trigger.function.release[1] = 'V';
  return trigger;
}

TEST(VendorReportEndToEnd, VirtualButtonRunsItsTrigger) {
  px::test::HookRecorder hooks;
  ASSERT_TRUE(hooks.Start());
  ASSERT_EQ(PX_InitLib(Host, nullptr, 0), 1);
  PX_ITEM_DEF loyal;
  ASSERT_TRUE(px::test::WaitForLoyal(&loyal));
  PX_SetTriggerEvent(TapV(loyal, 0x02));
  int pressed = 0;
  for (int i = 0; i < kWaits && pressed == 0; ++i) {  // the window opens after the enumeration
    pressed = px_pressVirtualButton("loyal", 2);
    if (pressed == 0) Sleep(kWaitMs);
  }
  ASSERT_EQ(pressed, 1);
  const std::vector<HookEvent> tapped = {KeyEvent(WM_KEYDOWN, 'V', kMarker), KeyEvent(WM_KEYUP, 'V', kMarker)};
  EXPECT_EQ(hooks.WaitFor(2), tapped);

  EXPECT_EQ(px_pressVirtualButton("ait", 1), 0);  // not attached
  PX_FreeLib();
  EXPECT_EQ(px_pressVirtualButton("loyal", 2), 0);  // no window any more
}

}  // namespace
