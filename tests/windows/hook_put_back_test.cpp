// The library puts its keyboard hook back after its procedure overran the system's
// time-out (here: a host that stalls on a key). The key's release, sent as the hook is
// put back, must reach the library and the hooks after the library's in the chain, or
// they see the key held for ever.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "hook_recorder.h"
#include "pxlib.h"

namespace {

using px::test::HookEvent;
using px::test::KeyEvent;

// Past the library's own time-out (300 ms when the system names none), well within the
// time the system waits for a hook (2 s under Wine), so that no event is given up on.
constexpr auto kStall = std::chrono::milliseconds(600);
constexpr DWORD kStallingKey = VK_F24;
constexpr DWORD kProbeKey = VK_F23;
constexpr int kTaps = 6;

std::atomic<bool> g_stall_next{false};
std::atomic<int> g_probe_keys{0};
std::atomic<int> g_stalling_key_ups{0};

void KeyHost(HostEvent event) {
  if (event.kind != PX_EVENT_KEY) return;
  const auto* key = reinterpret_cast<const PX_KEY_EVENT_BLOCK*>(event.data);
  if (key->vkey == kProbeKey) g_probe_keys.fetch_add(1);
  if (key->vkey != kStallingKey) return;
  if (key->down == 0) g_stalling_key_ups.fetch_add(1);
  if (key->down != 0 && g_stall_next.exchange(false)) std::this_thread::sleep_for(kStall);
}

// One key edge from outside the library (no marker), each in a call of its own, as a
// keyboard sends them.
void SendKey(DWORD vk, bool down) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(vk);
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof(INPUT));
}

// Taps the probe key until the library's hook reports it; false when it never does.
bool WaitForTheLibrarysHook() {
  for (int i = 0; i < 100; ++i) {
    SendKey(kProbeKey, true);
    SendKey(kProbeKey, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (g_probe_keys.load() > 0) return true;
  }
  return false;
}

TEST(HookPutBack, AKeyReleasedWhileTheHookIsPutBackReachesTheHooksAfterIt) {
  ASSERT_EQ(PX_InitLib(KeyHost, nullptr, 0), 1);
  ASSERT_TRUE(WaitForTheLibrarysHook()) << "the library's keyboard hook never saw a key";
  px::test::HookRecorder hooks;  // after the library's hook in the chain, until it is put back
  ASSERT_TRUE(hooks.Start());

  int lost = 0;
  for (int tap = 0; tap < kTaps; ++tap) {
    hooks.Clear();
    g_stall_next.store(true);
    SendKey(kStallingKey, true);  // the library's procedure overruns on this one
    SendKey(kStallingKey, false);
    const std::vector<HookEvent> events = hooks.WaitFor(2);
    const std::vector<HookEvent> expected = {KeyEvent(WM_KEYDOWN, kStallingKey, 0),
                                             KeyEvent(WM_KEYUP, kStallingKey, 0)};
    if (events != expected) ++lost;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the hook is back in place
  }
  std::printf("%d of %d taps lost an edge on the way to the hooks after the library's\n", lost, kTaps);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(g_stalling_key_ups.load(), kTaps);  // the library saw every release too
  PX_FreeLib();
}

}  // namespace
