#include "input/input_threads.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "actions/auto_scroll.h"
#include "core/library.h"
#include "core/settings.h"
#include "input/foreground.h"
#include "input/scroll_worker.h"
#include "devices/device_list.h"
#include "devices/enumeration.h"
#include "input/device_push.h"
#include "input/hooks.h"
#include "input/input_state.h"
#include "input/library_devices.h"
#include "input/raw_input.h"
#include "os/platform.h"

namespace px::input {
namespace {

// A thread that runs a message loop until it is told to quit.
struct LoopThread {
  std::unique_ptr<os::MessageLoop> loop;
  std::thread thread;

  template <class Body>
  void Start(Body body) {
    loop = os::Current().hooks->CreateMessageLoop();
    try {
      thread = std::thread(body, loop.get());
    } catch (const std::system_error&) {
      loop.reset();  // no thread: the library runs without this part
    }
  }

  void Stop() {
    if (!thread.joinable()) return;
    loop->Quit();
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();  // stopped from its own thread (a host event): it ends on its own
      loop.release();   // the loop is still running; it stays for the life of the process
      return;
    }
    thread.join();
    loop.reset();
  }
};

// The horizontal-scroll worker: no message loop, woken by the wake-up event.
struct WorkerThread {
  std::atomic<bool> stop{false};
  std::thread thread;

  void Start() {
    stop.store(false);
    try {
      thread = std::thread([this] { RunScrollWorker(stop); });
    } catch (const std::system_error&) {
      // No worker: horizontal scrolling by the worker stays off.
    }
  }

  void Stop() {
    if (!thread.joinable()) return;
    stop.store(true);
    if (os::Event* wake_up = core::WakeUpEvent()) wake_up->Set();
    thread.join();
  }
};

constexpr uint32_t kFirstEnumerationDelayMs = 200;

// The raw-input window's thread: the first full enumeration, then the window. A stop
// that comes before the window exists keeps the loop from starting. The window's timers
// and notification registration end with it.
struct RawInputThread {
  std::mutex lock;
  os::InputWindow* window = nullptr;
  bool stop = false;
  std::thread thread;

  void Body() {
    os::Current().clock->SleepMs(kFirstEnumerationDelayMs);
    devices::RunFullEnumeration();
    LibraryDevices devices;
    RawInputReceiver receiver(devices);
    std::unique_ptr<os::InputWindow> own = OpenRawInputWindow(receiver);
    if (!own) return;
    {
      std::lock_guard<std::mutex> hold(lock);
      if (stop) return;
      window = own.get();
    }
    own->Run();
    Input().raw_input_running.store(false);
    std::lock_guard<std::mutex> hold(lock);
    window = nullptr;
  }

  // From any thread, without waiting: the request reaches the window while it exists.
  void Post(uint32_t request, intptr_t value) {
    std::lock_guard<std::mutex> hold(lock);
    if (window != nullptr) window->Post(request, value);
  }

  void Start() {
    stop = false;
    try {
      thread = std::thread([this] { Body(); });
    } catch (const std::system_error&) {
      // No thread: no raw input, and the hooks leave every message to the programs.
    }
  }

  void Stop() {
    if (!thread.joinable()) return;
    {
      std::lock_guard<std::mutex> hold(lock);
      stop = true;
      if (window != nullptr) window->Quit();
    }
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();  // stopped from its own thread (a host event): it ends on its own
      return;
    }
    thread.join();
    Input().raw_input_running.store(false);
  }
};

struct InputThreads {
  std::mutex lock;
  WorkerThread scroll_worker;
  RawInputThread raw_input;
  LoopThread mouse_hook;
  LoopThread keyboard_hook;
  LoopThread foreground;
};

// Never destroyed: a host that exits without PX_FreeLib leaves its threads running, and
// destroying a running thread's record would end the process.
InputThreads& Threads() {
  static InputThreads* threads = new InputThreads;
  return *threads;
}

void MouseHookThread(os::MessageLoop* loop) {
  os::HookPort& hooks = *os::Current().hooks;
  const os::HookId hook = core::Settings().no_filter.load() == 0 ? hooks.InstallMouseHook(MouseHookProcedure) : 0;
  loop->Run();
  if (hook != 0) hooks.RemoveHook(hook);
}

// Lent to the auto-scroll action, which runs on other threads than the window's.
void RestartAutoScrollTimer(uint32_t delay_ms) {
  Threads().raw_input.Post(kRequestAutoScrollTimer, static_cast<intptr_t>(delay_ms));
}

void KeyboardHookThread(os::MessageLoop* loop) {
  os::HookPort& hooks = *os::Current().hooks;
  const os::HookId hook = hooks.InstallKeyboardHook(KeyHookProcedure);
  loop->Run();
  if (hook != 0) hooks.RemoveHook(hook);
}

}  // namespace

void StartInputThreads() {
  InputThreads& threads = Threads();
  std::lock_guard<std::mutex> hold(threads.lock);
  devices::SetArrivalListener(ApplyTriggersToDevice);
  devices::SetDepartureListener(ClearActionModes);
  actions::SetAutoScrollTimer(RestartAutoScrollTimer);
  threads.scroll_worker.Start();
  if (core::Settings().simple_mode.load() != 0) threads.raw_input.Start();
  threads.mouse_hook.Start(MouseHookThread);
  threads.keyboard_hook.Start(KeyboardHookThread);
  threads.foreground.Start(TrackForeground);
}

void StopInputThreads() {
  InputThreads& threads = Threads();
  std::lock_guard<std::mutex> hold(threads.lock);
  threads.foreground.Stop();
  threads.keyboard_hook.Stop();
  threads.mouse_hook.Stop();
  threads.raw_input.Stop();
  threads.scroll_worker.Stop();
}

}  // namespace px::input
