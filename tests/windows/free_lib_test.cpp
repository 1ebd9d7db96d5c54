// A dialog-based host (PXLIB_VIRTUAL_DEVICES=loyal, set by the test's registration):
// its host callback, on the library's raw-input thread, sends a message to a window of
// the host's main thread, and that thread is inside PX_FreeLib at the time. PX_FreeLib
// must answer the message while it waits for the callback, or both wait for ever.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "pxlib.h"
#include "pxlib_virtual.h"
#include "virtual_loyal.h"

namespace {

constexpr int kWaits = px::test::kLoyalWaits;
constexpr DWORD kWaitMs = px::test::kLoyalWaitMs;
constexpr UINT kHostMessage = WM_APP + 1;

HWND g_dialog = nullptr;
HANDLE g_in_callback = nullptr;
std::atomic<int> g_answered{0};
std::atomic<int> g_callback_returns{0};

LRESULT CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kHostMessage) {
    ++g_answered;
    return 1;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void DialogHost(HostEvent event) {
  if (event.kind != PX_EVENT_TRIGGER) return;
  SetEvent(g_in_callback);
  SendMessageW(g_dialog, kHostMessage, 0, 0);
  ++g_callback_returns;
}

TEST(FreeLibTest, AnswersWhatTheCallbackSendsToTheFreeingThread) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DialogProcedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"PxDialogHost";
  ASSERT_NE(RegisterClassW(&window_class), 0);
  g_dialog = CreateWindowExW(0, L"PxDialogHost", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, window_class.hInstance,
                             nullptr);
  ASSERT_NE(g_dialog, nullptr);
  g_in_callback = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(g_in_callback, nullptr);

  ASSERT_EQ(PX_InitLib(DialogHost, nullptr, 0), 1);
  PX_ITEM_DEF loyal;
  ASSERT_TRUE(px::test::WaitForLoyal(&loyal));
  PX_TRIGGER_DEF to_the_host = px::test::ButtonTrigger(loyal, 0x02);
  to_the_host.function.type = 255;
  PX_SetTriggerEvent(to_the_host);
  std::thread presser([] {  // the press returns once handled: not on the dialog's thread
    for (int i = 0; i < kWaits && px_pressVirtualButton("loyal", 2) == 0; ++i) Sleep(kWaitMs);
  });
  ASSERT_EQ(WaitForSingleObject(g_in_callback, kWaits * kWaitMs), WAIT_OBJECT_0);
  PX_FreeLib();  // the callback waits in SendMessage for this thread
  EXPECT_EQ(g_answered.load(), 1);
  EXPECT_GE(g_callback_returns.load(), 1) << "PX_FreeLib returned after the callback did";
  presser.join();
  DestroyWindow(g_dialog);
  CloseHandle(g_in_callback);
}

}  // namespace
