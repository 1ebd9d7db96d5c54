#include "input/input_threads.h"

#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/settings.h"
#include "input/hooks.h"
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

struct InputThreads {
  std::mutex lock;
  LoopThread mouse_hook;
  LoopThread keyboard_hook;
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
  threads.mouse_hook.Start(MouseHookThread);
  threads.keyboard_hook.Start(KeyboardHookThread);
}

void StopInputThreads() {
  InputThreads& threads = Threads();
  std::lock_guard<std::mutex> hold(threads.lock);
  threads.keyboard_hook.Stop();
  threads.mouse_hook.Stop();
}

}  // namespace px::input
