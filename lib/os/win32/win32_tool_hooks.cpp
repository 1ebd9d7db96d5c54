// The tool hooks on Win32: one low-level mouse hook and one keyboard hook beside the
// library's own, each with its own procedure, and the system's key state.
#include <atomic>

#include "os/key_state.h"
#include "os/tool_hooks.h"
#include "os/win32/win32_platform.h"
#include "os/win32/win32_window_class.h"

namespace px::os::win32 {
namespace {

std::atomic<MouseHookHandler> g_tool_mouse_handler{nullptr};
std::atomic<KeyHookHandler> g_tool_key_handler{nullptr};
std::atomic<HHOOK> g_tool_mouse_hook{nullptr};
std::atomic<HHOOK> g_tool_key_hook{nullptr};

LRESULT CALLBACK ToolMouseProc(int code, WPARAM wparam, LPARAM lparam) {
  MouseHookHandler handler = g_tool_mouse_handler.load();
  if (code == HC_ACTION && handler != nullptr) {
    const intptr_t answer = handler(MouseHookMessageOf(wparam, lparam));
    if (answer != 0) return answer;
  }
  return CallNextHookEx(g_tool_mouse_hook.load(), code, wparam, lparam);
}

LRESULT CALLBACK ToolKeyProc(int code, WPARAM wparam, LPARAM lparam) {
  KeyHookHandler handler = g_tool_key_handler.load();
  if (code == HC_ACTION && handler != nullptr) {
    const intptr_t answer = handler(KeyHookMessageOf(wparam, lparam));
    if (answer != 0) return answer;
  }
  return CallNextHookEx(g_tool_key_hook.load(), code, wparam, lparam);
}

class WinToolHooks : public ToolHookPort {
 public:
  HookId InstallMouseHook(MouseHookHandler handler) override {
    g_tool_mouse_handler.store(handler);
    HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, ToolMouseProc, OwnModule(), 0);
    g_tool_mouse_hook.store(hook);
    return reinterpret_cast<HookId>(hook);
  }

  HookId InstallKeyboardHook(KeyHookHandler handler) override {
    g_tool_key_handler.store(handler);
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, ToolKeyProc, OwnModule(), 0);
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
