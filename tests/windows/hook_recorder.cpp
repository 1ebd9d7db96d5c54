#include "hook_recorder.h"

#include <chrono>

namespace px::test {
namespace {

// Generous: on a loaded machine Wine hands each injected event to every low-level hook
// in turn, each on its own thread, and the last can come seconds late.
constexpr auto kPatience = std::chrono::seconds(15);

HookRecorder* g_recorder = nullptr;

DWORD FoldModifier(DWORD vk) {
  switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return vk;
  }
}

}  // namespace

bool HookEvent::operator==(const HookEvent& other) const {
  return keyboard == other.keyboard && message == other.message && vk == other.vk && wheel == other.wheel &&
         extra == other.extra && injected == other.injected;
}

void PrintTo(const HookEvent& event, std::ostream* out) {
  *out << (event.keyboard ? "key" : "mouse") << " message 0x" << std::hex << event.message << std::dec
       << " vk " << event.vk << " wheel " << event.wheel << " extra " << event.extra
       << (event.injected ? " injected" : " not injected");
}

HookEvent KeyEvent(WPARAM message, DWORD vk, ULONG_PTR extra) {
  HookEvent event;
  event.keyboard = true;
  event.message = message;
  event.vk = vk;
  event.extra = extra;
  event.injected = true;
  return event;
}

HookEvent MouseEvent(WPARAM message, int wheel, ULONG_PTR extra) {
  HookEvent event;
  event.message = message;
  event.wheel = wheel;
  event.extra = extra;
  event.injected = true;
  return event;
}

HookRecorder::~HookRecorder() {
  if (thread_.joinable()) {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  g_recorder = nullptr;
}

bool HookRecorder::Start() {
  g_recorder = this;
  thread_ = std::thread(&HookRecorder::Run, this);
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return started_; });
  return hooked_;
}

void HookRecorder::Run() {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // gives the thread its message queue
  HHOOK keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHook, GetModuleHandleW(nullptr), 0);
  HHOOK mouse = SetWindowsHookExW(WH_MOUSE_LL, MouseHook, GetModuleHandleW(nullptr), 0);
  {
    std::lock_guard<std::mutex> hold(lock_);
    thread_id_ = GetCurrentThreadId();
    hooked_ = keyboard != nullptr && mouse != nullptr;
    started_ = true;
  }
  changed_.notify_all();
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  if (keyboard != nullptr) UnhookWindowsHookEx(keyboard);
  if (mouse != nullptr) UnhookWindowsHookEx(mouse);
}

void HookRecorder::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  events_.clear();
}

std::vector<HookEvent> HookRecorder::WaitFor(size_t count) {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait_for(hold, kPatience, [&] { return events_.size() >= count; });
  return events_;
}

void HookRecorder::Add(const HookEvent& event) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    events_.push_back(event);
  }
  changed_.notify_all();
}

LRESULT CALLBACK HookRecorder::KeyboardHook(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    HookEvent event = KeyEvent(message, FoldModifier(key->vkCode), key->dwExtraInfo);
    event.injected = (key->flags & LLKHF_INJECTED) != 0;
    event.scan = key->scanCode;
    event.extended = (key->flags & LLKHF_EXTENDED) != 0;
    g_recorder->Add(event);
  }
  return CallNextHookEx(nullptr, code, message, data);
}

LRESULT CALLBACK HookRecorder::MouseHook(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && message != WM_MOUSEMOVE) {
    const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    const bool wheel = message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL;
    HookEvent event = MouseEvent(message, wheel ? static_cast<short>(HIWORD(mouse->mouseData)) : 0, mouse->dwExtraInfo);
    event.injected = (mouse->flags & LLMHF_INJECTED) != 0;
    g_recorder->Add(event);
  }
  return CallNextHookEx(nullptr, code, message, data);
}

}  // namespace px::test
