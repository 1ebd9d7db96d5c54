#include "input/input_threads.h"

#include <atomic>

#include "actions/auto_scroll.h"
#include "core/library.h"
#include "core/settings.h"
#include "devices/device_list.h"
#include "devices/enumeration.h"
#include "input/device_push.h"
#include "input/foreground.h"
#include "input/hooks.h"
#include "input/input_state.h"
#include "input/library_devices.h"
#include "input/raw_input.h"
#include "input/scroll_worker.h"

namespace px::input {
namespace {

constexpr uint32_t kFirstEnumerationDelayMs = 200;
// How often a hook thread looks whether its hook must be put back.
constexpr uint32_t kHookCheckMs = 100;

// The raw-input thread that auto-scroll requests go to while it runs.
std::atomic<RawInputThread*> g_raw_input{nullptr};

// Lent to the auto-scroll action, which runs on other threads than the window's.
void RestartAutoScrollTimer(uint32_t delay_ms) {
  if (RawInputThread* raw_input = g_raw_input.load()) {
    raw_input->Post(kRequestAutoScrollTimer, static_cast<intptr_t>(delay_ms));
  }
}

}  // namespace

void ConnectToDevices() {
  devices::SetArrivalListener(ApplyTriggersToDevice);
  devices::SetDepartureListener(ClearActionModes);
}

bool LoopThread::Start() {
  if (thread_) return true;
  loop_ = os_.hooks->CreateMessageLoop();
  os::MessageLoop* loop = loop_.get();
  thread_ = threads_.Start(name_, [body = body_, loop] { body(loop); });
  if (!thread_) loop_.reset();
  return thread_ != nullptr;
}

void LoopThread::Stop() {
  if (!thread_) return;
  loop_->Quit();
  if (thread_->IsCurrent()) {
    thread_.reset();  // stopped from its own thread (a host event): it ends on its own
    loop_.release();  // the loop is still running; it stays for the life of the process
    return;
  }
  thread_->Join();
  thread_.reset();
  loop_.reset();
}

namespace {

// Windows removes a low-level hook whose procedure overran the system's time-out and
// says nothing: the procedure times itself on the clock, and the hook thread's next
// tick puts back a hook that overran. The new hook goes in before the old one comes
// out (which does nothing when the system already took it): were it the other way
// round, a key that went up in between would meet no hook of ours and stay held in the
// modifier state. A hook that could not be put back is tried again at the next tick,
// the old one left in place meanwhile. Each hook thread owns one of these.
struct WatchedHook {
  std::atomic<os::HookId> hook{0};
  std::atomic<uint32_t> timeout_ms{0};
  std::atomic<bool> overran{false};
};

WatchedHook g_mouse_hook;
WatchedHook g_keyboard_hook;

template <class Message>
intptr_t Timed(WatchedHook& watched, intptr_t (*procedure)(const Message&), const Message& message) {
  os::Clock& clock = *os::Current().clock;
  const uint64_t start = clock.NowMs();
  const intptr_t answer = procedure(message);
  const uint32_t timeout = watched.timeout_ms.load();
  if (timeout != 0 && clock.NowMs() - start >= timeout) watched.overran.store(true);
  return answer;
}

intptr_t TimedMouseHook(const os::MouseHookMessage& message) {
  return Timed(g_mouse_hook, MouseHookProcedure, message);
}

intptr_t TimedKeyHook(const os::KeyHookMessage& message) { return Timed(g_keyboard_hook, KeyHookProcedure, message); }

template <class Install>
void PutBackIfOverran(WatchedHook& watched, Install install) {
  if (!watched.overran.exchange(false)) return;
  os::HookPort& hooks = *os::Current().hooks;
  const os::HookId put_back = install(hooks);
  if (put_back == 0) {
    watched.overran.store(true);
    return;
  }
  hooks.RemoveHook(watched.hook.exchange(put_back));
}

os::HookId InstallMouse(os::HookPort& hooks) { return hooks.InstallMouseHook(TimedMouseHook); }
os::HookId InstallKeyboard(os::HookPort& hooks) { return hooks.InstallKeyboardHook(TimedKeyHook); }

void RunWatchedHook(os::MessageLoop* loop, WatchedHook& watched, os::HookId (*install)(os::HookPort&),
                    os::LoopTick check) {
  os::HookPort& hooks = *os::Current().hooks;
  watched.overran.store(false);
  watched.timeout_ms.store(hooks.LowLevelHookTimeoutMs());
  watched.hook.store(install(hooks));
  loop->RunTicking(kHookCheckMs, check);
  const os::HookId hook = watched.hook.exchange(0);
  if (hook != 0) hooks.RemoveHook(hook);
}

}  // namespace

void RunMouseHook(os::MessageLoop* loop) {
  if (core::Settings().no_filter.load() != 0) return loop->Run();
  RunWatchedHook(loop, g_mouse_hook, InstallMouse, [] { PutBackIfOverran(g_mouse_hook, InstallMouse); });
}

void RunKeyboardHook(os::MessageLoop* loop) {
  RunWatchedHook(loop, g_keyboard_hook, InstallKeyboard, [] { PutBackIfOverran(g_keyboard_hook, InstallKeyboard); });
}

bool ScrollWorkerThread::Start() {
  if (thread_) return true;
  stop_.store(false);
  thread_ = threads_.Start("scroll worker", [this] { RunScrollWorker(stop_); });
  return thread_ != nullptr;
}

void ScrollWorkerThread::Stop() {
  if (!thread_) return;
  stop_.store(true);
  if (os::Event* wake_up = core::WakeUpEvent()) wake_up->Set();
  thread_->Join();
  thread_.reset();
}

void RawInputThread::Body() {
  os_.clock->SleepMs(kFirstEnumerationDelayMs);
  devices::RunFullEnumeration();
  LibraryDevices devices;
  RawInputReceiver receiver(devices);
  std::unique_ptr<os::InputWindow> own = OpenRawInputWindow(receiver);
  if (!own) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (stop_) return;
    window_ = own.get();
  }
  own->Run();
  Input().raw_input_running.store(false);
  std::lock_guard<std::mutex> hold(lock_);
  window_ = nullptr;
}

void RawInputThread::Post(uint32_t request, intptr_t value) {
  std::lock_guard<std::mutex> hold(lock_);
  if (window_ != nullptr) window_->Post(request, value);
}

bool RawInputThread::Start() {
  if (thread_ || core::Settings().simple_mode.load() == 0) return true;
  stop_ = false;
  thread_ = threads_.Start("raw input", [this] { Body(); });
  if (!thread_) return false;
  g_raw_input.store(this);
  actions::SetAutoScrollTimer(RestartAutoScrollTimer);
  return true;
}

void RawInputThread::Stop() {
  if (!thread_) return;
  RawInputThread* self = this;
  g_raw_input.compare_exchange_strong(self, nullptr);
  {
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
    if (window_ != nullptr) window_->Quit();
  }
  if (thread_->IsCurrent()) {
    thread_.reset();  // stopped from its own thread (a host event): it ends on its own
    return;
  }
  thread_->Join();
  thread_.reset();
  Input().raw_input_running.store(false);
}

}  // namespace px::input
