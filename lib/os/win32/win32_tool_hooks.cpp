// The tool hooks on Win32: one low-level mouse hook and one keyboard hook beside the
// library's own, each with its own procedure, and the system's key state.
#include <atomic>

#include "os/key_state.h"
#include "os/tool_hooks.h"
#include "os/win32/win32_platform.h"

namespace px::os::win32 {
namespace {

std::atomic<MouseHookHandler> g_tool_mouse_handler{nullptr};
std::atomic<KeyHookHandler> g_tool_key_handler{nullptr};
std::atomic<HHOOK> g_tool_mouse_hook{nullptr};
std::atomic<HHOOK> g_tool_key_hook{nullptr};

HMODULE ToolHookModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ToolHookModule), &module);
  return module;
}

LRESULT CALLBACK ToolMouseProc(int code, WPARAM wparam, LPARAM lparam) {
  MouseHookHandler handler = g_tool_mouse_handler.load();
  if (code == HC_ACTION && handler != nullptr) {
    const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lparam);
    MouseHookMessage message;
    message.message = static_cast<uint32_t>(wparam);
    message.point = Point{info->pt.x, info->pt.y};
    message.mouse_data = info->mouseData;
    message.extra = info->dwExtraInfo;
    const intptr_t answer = handler(message);
    if (answer != 0) return answer;
  }
  return CallNextHookEx(g_tool_mouse_hook.load(), code, wparam, lparam);
}

LRESULT CALLBACK ToolKeyProc(int code, WPARAM wparam, LPARAM lparam) {
  KeyHookHandler handler = g_tool_key_handler.load();
  if (code == HC_ACTION && handler != nullptr) {
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
    KeyHookMessage message;
    message.message = static_cast<uint32_t>(wparam);
    message.vk = info->vkCode;
    message.scan = info->scanCode;
    message.flags = info->flags;
    message.extra = info->dwExtraInfo;
    const intptr_t answer = handler(message);
    if (answer != 0) return answer;
  }
  return CallNextHookEx(g_tool_key_hook.load(), code, wparam, lparam);
}

class WinToolHooks : public ToolHookPort {
 public:
  HookId InstallMouseHook(MouseHookHandler handler) override {
    g_tool_mouse_handler.store(handler);
    HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, ToolMouseProc, ToolHookModule(), 0);
    g_tool_mouse_hook.store(hook);
    return reinterpret_cast<HookId>(hook);
  }

  HookId InstallKeyboardHook(KeyHookHandler handler) override {
    g_tool_key_handler.store(handler);
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, ToolKeyProc, ToolHookModule(), 0);
    g_tool_key_hook.store(hook);
    return reinterpret_cast<HookId>(hook);
  }

  void RemoveHook(HookId hook) override {
    HHOOK handle = reinterpret_cast<HHOOK>(hook);
    if (handle == nullptr) return;
    UnhookWindowsHookEx(handle);
    HHOOK expected = handle;
    if (g_tool_mouse_hook.compare_exchange_strong(expected, nullptr)) {
      g_tool_mouse_handler.store(nullptr);
      return;
    }
    expected = handle;
    if (g_tool_key_hook.compare_exchange_strong(expected, nullptr)) g_tool_key_handler.store(nullptr);
  }
};

}  // namespace
}  // namespace px::os::win32

namespace px::os {

ToolHookPort& ToolHooks() {
  static win32::WinToolHooks hooks;
  return hooks;
}

bool KeyHeld(uint16_t vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

}  // namespace px::os
