// The thread port: joinable threads on std::thread, detached ones on the system's
// threads so that they can drop their hold on the module as they end.
#include "os/threads.h"

#include <system_error>
#include <thread>
#include <utility>

#include "os/std_thread.h"
#include "os/win32/win32_platform.h"

namespace px::os {
namespace win32 {
namespace {

struct DetachedStart {
  std::function<void()> body;
  HMODULE module;
};

// The body runs with a reference on the module; the last instruction of the thread
// drops it in the same system call that ends the thread, so no code of a module that
// this unloads runs afterwards.
DWORD WINAPI DetachedMain(void* parameter) {
  HMODULE module = nullptr;
  {
    std::unique_ptr<DetachedStart> start(static_cast<DetachedStart*>(parameter));
    module = start->module;
    start->body();
  }
  FreeLibraryAndExitThread(module, 0);
}

class WinThreads : public ThreadPort {
 public:
  std::unique_ptr<Thread> Start(std::string_view, std::function<void()> body) override {
    try {
      return std::make_unique<StdThread>(std::thread(std::move(body)));
    } catch (const std::system_error&) {
      return nullptr;
    }
  }

  bool StartDetached(std::string_view, std::function<void()> body) override {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&DetachedMain),
                            &module)) {
      return false;
    }
    auto start = std::make_unique<DetachedStart>(DetachedStart{std::move(body), module});
    const HANDLE thread = CreateThread(nullptr, 0, DetachedMain, start.get(), 0, nullptr);
    if (thread == nullptr) {
      FreeLibrary(module);
      return false;
    }
    start.release();  // the thread owns it now
    CloseHandle(thread);
    return true;
  }
};

}  // namespace
}  // namespace win32

ThreadPort& Threads() {
  static win32::WinThreads threads;
  return threads;
}

}  // namespace px::os
