// The Windows build: WH_KEYBOARD_LL and WH_MOUSE_LL hooks on the watch's thread, which
// runs the message loop such hooks are called from.
#include "hook_watch.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <future>
#include <thread>

namespace {

const char* Injected(DWORD flags, DWORD injected_flag) {
  return (flags & injected_flag) != 0 ? "injected" : "not injected";
}

// A readable name for the keys an action's key list usually holds; "" for others.
const char* KeyName(DWORD vk) {
  switch (vk) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return " (Shift)";
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return " (Ctrl)";
    case VK_MENU: case VK_LMENU: case VK_RMENU: return " (Alt)";
    case VK_LWIN: case VK_RWIN: return " (Win)";
    default: return "";
  }
}

LRESULT CALLBACK KeyboardProcedure(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
    const bool letter = (key->vkCode >= '0' && key->vkCode <= '9') || (key->vkCode >= 'A' && key->vkCode <= 'Z');
    char name[8] = "";
    if (letter) std::snprintf(name, sizeof(name), " (%c)", static_cast<char>(key->vkCode));
    std::printf("hook: key 0x%02lX%s%s %s, scan 0x%02lX%s, %s\n", key->vkCode, name, KeyName(key->vkCode),
                up ? "up" : "down", key->scanCode, (key->flags & LLKHF_EXTENDED) != 0 ? " extended" : "",
                Injected(key->flags, LLKHF_INJECTED));
    std::fflush(stdout);
  }
  return CallNextHookEx(nullptr, code, message, data);
}

const char* MouseMessageName(WPARAM message) {
  switch (message) {
    case WM_LBUTTONDOWN: return "left button down";
    case WM_LBUTTONUP: return "left button up";
    case WM_RBUTTONDOWN: return "right button down";
    case WM_RBUTTONUP: return "right button up";
    case WM_MBUTTONDOWN: return "middle button down";
    case WM_MBUTTONUP: return "middle button up";
    case WM_XBUTTONDOWN: return "side button down";
    case WM_XBUTTONUP: return "side button up";
    case WM_MOUSEWHEEL: return "wheel";
    case WM_MOUSEHWHEEL: return "horizontal wheel";
    default: return "message";
  }
}

LRESULT CALLBACK MouseProcedure(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && message != WM_MOUSEMOVE) {
    const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    // The wheel's delta or the side button's number.
    const bool has_value = message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL || message == WM_XBUTTONDOWN ||
                           message == WM_XBUTTONUP;
    char value[16] = "";
    if (has_value) std::snprintf(value, sizeof(value), " %d", static_cast<short>(HIWORD(mouse->mouseData)));
    std::printf("hook: mouse %s%s, %s\n", MouseMessageName(message), value, Injected(mouse->flags, LLMHF_INJECTED));
    std::fflush(stdout);
  }
  return CallNextHookEx(nullptr, code, message, data);
}

struct WatchThread {
  std::thread thread;
  DWORD id = 0;
} g_watch;

void RunHooks(std::promise<DWORD>* started) {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // gives the thread its message queue
  HHOOK keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardProcedure, GetModuleHandleW(nullptr), 0);
  HHOOK mouse = SetWindowsHookExW(WH_MOUSE_LL, MouseProcedure, GetModuleHandleW(nullptr), 0);
  if (keyboard == nullptr || mouse == nullptr) {
    std::fprintf(stderr, "pxctl: the low-level hooks could not be set (error %lu)\n", GetLastError());
  }
  started->set_value(GetCurrentThreadId());
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  if (keyboard != nullptr) UnhookWindowsHookEx(keyboard);
  if (mouse != nullptr) UnhookWindowsHookEx(mouse);
}

}  // namespace

void StartHookWatch() {
  std::promise<DWORD> started;
  std::future<DWORD> id = started.get_future();
  g_watch.thread = std::thread(RunHooks, &started);
  g_watch.id = id.get();
}

void StopHookWatch() {
  PostThreadMessageW(g_watch.id, WM_QUIT, 0, 0);
  g_watch.thread.join();
}
