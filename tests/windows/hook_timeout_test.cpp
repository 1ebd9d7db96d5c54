// A host that stalls inside the library's mouse hook for longer than the system's hook
// time-out: the hook must keep (or get back) its place, so that later clicks reach the
// host again. Prints how long after the stall the hook answered again.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "pxlib.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStall = std::chrono::milliseconds(3000);  // past any LowLevelHooksTimeout
constexpr auto kGiveUp = std::chrono::seconds(10);

std::atomic<int> g_clicks{0};
std::atomic<bool> g_stall_next{false};

void StallingHost(HostEvent event) {
  if (event.kind != PX_EVENT_MOUSE_HOOK) return;
  const auto* block = reinterpret_cast<const PX_MOUSE_EVENT_BLOCK*>(event.data);
  if (block->code != 1) return;  // left button down
  g_clicks.fetch_add(1);
  if (g_stall_next.exchange(false)) std::this_thread::sleep_for(kStall);
}

void Click() {
  INPUT inputs[2] = {};
  inputs[0].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].type = INPUT_MOUSE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

bool WaitForClicks(int count, Clock::duration limit) {
  const auto end = Clock::now() + limit;
  while (g_clicks.load() < count && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return g_clicks.load() >= count;
}

TEST(HookTimeOut, TheMouseHookAnswersAgainAfterAHostStalledInIt) {
  ASSERT_EQ(PX_InitLib(StallingHost, nullptr, 0), 1);
  // The hooks are installed on their threads after the start: wait for a click to arrive.
  bool hooked = false;
  for (int i = 0; i < 100 && !hooked; ++i) {
    Click();
    hooked = WaitForClicks(1, std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(hooked) << "the library's mouse hook never saw a click";

  g_stall_next.store(true);
  const int before = g_clicks.load();
  Click();  // the host stalls inside the hook on this one
  ASSERT_TRUE(WaitForClicks(before + 1, kGiveUp));
  std::this_thread::sleep_for(kStall);  // the stall has ended by now
  const auto stall_ended = Clock::now();
  bool answered = false;
  while (!answered && Clock::now() - stall_ended < kGiveUp) {
    const int seen = g_clicks.load();
    Click();
    answered = WaitForClicks(seen + 1, std::chrono::milliseconds(50));
  }
  const auto recovery = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stall_ended);
  std::printf("hook answered again %lld ms after a %lld ms stall in it\n", static_cast<long long>(recovery.count()),
              static_cast<long long>(kStall.count()));
  EXPECT_TRUE(answered);
  PX_FreeLib();
}

// What the system itself does with a hook whose procedure overran: how long the
// injecting call waited, and whether the hook is still installed and called. Printed
// for the notes; Windows 7 and later remove such a hook, which the library undoes.
std::atomic<int> g_own_calls{0};
std::atomic<bool> g_own_stall{false};

LRESULT CALLBACK StallingHook(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && message == WM_LBUTTONDOWN) {
    g_own_calls.fetch_add(1);
    if (g_own_stall.exchange(false)) std::this_thread::sleep_for(kStall);
  }
  return CallNextHookEx(nullptr, code, message, data);
}

TEST(HookTimeOut, WhatTheSystemDoesWithAHookThatOverran) {
  std::atomic<HHOOK> hook{nullptr};
  std::atomic<DWORD> thread_id{0};
  std::thread owner([&] {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    hook.store(SetWindowsHookExW(WH_MOUSE_LL, StallingHook, GetModuleHandleW(nullptr), 0));
    thread_id.store(GetCurrentThreadId());
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  });
  while (thread_id.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_NE(hook.load(), nullptr);
  Click();
  const auto wait_limit = Clock::now() + kGiveUp;
  while (g_own_calls.load() < 1 && Clock::now() < wait_limit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_GE(g_own_calls.load(), 1);

  g_own_stall.store(true);
  const auto start = Clock::now();
  Click();
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  std::this_thread::sleep_for(kStall + std::chrono::milliseconds(200));
  const int before = g_own_calls.load();
  Click();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const bool still_called = g_own_calls.load() > before;
  const bool still_installed = UnhookWindowsHookEx(hook.load()) != 0;
  std::printf("system: the injecting call waited %lld ms; the overrun hook is %s and %s\n",
              static_cast<long long>(waited.count()), still_installed ? "still installed" : "removed",
              still_called ? "still called" : "no longer called");
  PostThreadMessageW(thread_id.load(), WM_QUIT, 0, 0);
  owner.join();
  EXPECT_EQ(still_installed, still_called);  // a hook is called exactly while it is installed
}

}  // namespace
