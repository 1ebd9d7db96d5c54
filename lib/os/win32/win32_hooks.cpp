// Low-level hooks and thread message loops.
#include <atomic>
#include <cwchar>

#include "os/win32/win32_platform.h"
#include "os/win32/win32_window_class.h"

namespace px::os::win32 {
namespace {

std::atomic<MouseHookHandler> g_mouse_handler{nullptr};
std::atomic<KeyHookHandler> g_key_handler{nullptr};
std::atomic<HHOOK> g_mouse_hook{nullptr};
std::atomic<HHOOK> g_key_hook{nullptr};
std::atomic<ForegroundHandler> g_foreground_handler{nullptr};

LRESULT CALLBACK MouseProc(int code, WPARAM wparam, LPARAM lparam) {
  MouseHookHandler handler = g_mouse_handler.load();
  if (code == HC_ACTION && handler != nullptr) {
    const intptr_t answer = handler(MouseHookMessageOf(wparam, lparam));
    if (answer != 0) return answer;
  }
  return CallNextHookEx(g_mouse_hook.load(), code, wparam, lparam);
}

LRESULT CALLBACK KeyProc(int code, WPARAM wparam, LPARAM lparam) {
  KeyHookHandler handler = g_key_handler.load();
  if (code == HC_ACTION && handler != nullptr) {
    const intptr_t answer = handler(KeyHookMessageOf(wparam, lparam));
    if (answer != 0) return answer;
  }
  return CallNextHookEx(g_key_hook.load(), code, wparam, lparam);
}

void CALLBACK ForegroundProc(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD, DWORD) {
  ForegroundHandler handler = g_foreground_handler.load();
  if (handler != nullptr && window != nullptr) handler(IdOf(window));
}

}  // namespace

MouseHookMessage MouseHookMessageOf(WPARAM wparam, LPARAM lparam) {
  const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lparam);
  MouseHookMessage message;
  message.message = static_cast<uint32_t>(wparam);
  message.point = Point{info->pt.x, info->pt.y};
  message.mouse_data = info->mouseData;
  message.extra = info->dwExtraInfo;
  return message;
}

KeyHookMessage KeyHookMessageOf(WPARAM wparam, LPARAM lparam) {
  const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
  KeyHookMessage message;
  message.message = static_cast<uint32_t>(wparam);
  message.vk = info->vkCode;
  message.scan = info->scanCode;
  message.flags = info->flags;
  message.extra = info->dwExtraInfo;
  return message;
}

HookId WinHooks::InstallMouseHook(MouseHookHandler handler) {
  g_mouse_handler.store(handler);
  HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, MouseProc, OwnModule(), 0);
  g_mouse_hook.store(hook);
  return reinterpret_cast<HookId>(hook);
}

HookId WinHooks::InstallKeyboardHook(KeyHookHandler handler) {
  g_key_handler.store(handler);
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, KeyProc, OwnModule(), 0);
  g_key_hook.store(hook);
  return reinterpret_cast<HookId>(hook);
}

void WinHooks::RemoveHook(HookId hook) {
  HHOOK handle = reinterpret_cast<HHOOK>(hook);
  if (handle == nullptr) return;
  UnhookWindowsHookEx(handle);
  HHOOK expected = handle;
  if (!g_mouse_hook.compare_exchange_strong(expected, nullptr)) {
    expected = handle;
    g_key_hook.compare_exchange_strong(expected, nullptr);
  }
}

HookId WinHooks::InstallForegroundHook(ForegroundHandler handler) {
  g_foreground_handler.store(handler);
  return reinterpret_cast<HookId>(SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                                  ForegroundProc, 0, 0, WINEVENT_OUTOFCONTEXT));
}

void WinHooks::RemoveForegroundHook(HookId hook) {
  if (hook != 0) UnhookWinEvent(reinterpret_cast<HWINEVENTHOOK>(hook));
}

void WinMessageLoop::Begin() {
  thread_.store(GetCurrentThreadId());
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here
}

void WinMessageLoop::Dispatch(const MSG& message) {
  if (drop_system_keys_ && message.message == WM_SYSKEYDOWN) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void WinMessageLoop::Run() {
  Begin();
  MSG message;
  while (!quit_.load() && GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
}

void WinMessageLoop::RunTicking(uint32_t interval_ms, LoopTick tick) {
  Begin();
  ULONGLONG next_tick = GetTickCount64() + interval_ms;
  while (!quit_.load()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= next_tick) {
      tick();
      next_tick = now + interval_ms;
    }
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(next_tick - now), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (!quit_.load() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return;
      Dispatch(message);
    }
  }
}

void WinMessageLoop::Quit() {
  quit_.store(true);
  const DWORD thread = thread_.load();
  if (thread != 0) PostThreadMessageW(thread, WM_QUIT, 0, 0);
}

std::unique_ptr<MessageLoop> WinHooks::CreateMessageLoop() { return std::make_unique<WinMessageLoop>(); }

// The user's "LowLevelHooksTimeout" (a number or its text); Windows 10 takes at most
// 1000 ms. Unset, the short default that Windows 7 used counts, so that a procedure
// overrunning any of them is noticed.
uint32_t WinHooks::LowLevelHookTimeoutMs() {
  constexpr uint32_t kShortestDefaultMs = 300;
  constexpr uint32_t kLongestMs = 1000;
  DWORD number = 0;
  DWORD size = sizeof(number);
  if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LowLevelHooksTimeout", RRF_RT_REG_DWORD, nullptr,
                   &number, &size) != ERROR_SUCCESS) {
    wchar_t text[16] = {};
    size = sizeof(text);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LowLevelHooksTimeout", RRF_RT_REG_SZ, nullptr,
                     text, &size) != ERROR_SUCCESS) {
      return kShortestDefaultMs;
    }
    number = wcstoul(text, nullptr, 10);
  }
  return number == 0 ? kShortestDefaultMs : (number > kLongestMs ? kLongestMs : number);
}

}  // namespace px::os::win32
