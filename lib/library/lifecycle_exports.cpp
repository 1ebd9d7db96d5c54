// PX_InitLib, PX_FreeLib and PX_Stop: the library's life in the host's process.
#include <memory>
#include <mutex>

#include "core/host_events.h"
#include "core/library.h"
#include "core/settings.h"
#include "library/library.h"
#include "os/platform.h"
#include "os/threads.h"

namespace px::library {
namespace {

// How long PX_FreeLib waits for host calls still running on other threads.
constexpr uint32_t kHostCallWaitMs = 5000;

// The library's life: started once per process; never destroyed, since a host may end
// without PX_FreeLib while the threads run.
struct Life {
  std::mutex lock;  // serialises starting and stopping
  bool initialised = false;
  Library library{os::Current(), os::Threads()};
  // Auto-reset: set as a host call ends while PX_FreeLib waits.
  std::unique_ptr<os::Event> host_calls_ended = os::Current().sync->CreateEvent(false, false, false);
  std::unique_ptr<os::NamedMutex> exchange_mutex;
  std::unique_ptr<os::NamedMutex> presence_mutex;
};

Life& TheLife() {
  static Life* life = new Life;
  return *life;
}

}  // namespace

Library& TheLibrary() { return TheLife().library; }

}  // namespace px::library

using px::core::Settings;

extern "C" PXLIB_API int PX_InitLib(PX_HOST_CALLBACK callback, const PX_MODEL_FILTER* table, int count) {
  Settings().is_win11.store(isWin11());
  px::os::Platform& os = px::os::Current();
  px::core::OpenWakeUpEvent(*os.sync);
  px::library::Life& life = px::library::TheLife();
  std::lock_guard<std::mutex> hold(life.lock);
  if (life.initialised || !life.host_calls_ended) return 0;
  px::core::SetModelTable(table, count);
  px::core::SetHostCallback(callback);
  if (!life.library.Start()) {
    px::core::SetHostCallback(nullptr);  // not started: a later call may try again
    return 0;
  }
  life.initialised = true;
  life.exchange_mutex = os.sync->CreateNamedMutex(u"Local\\px_2801MLIB");
  life.presence_mutex = os.sync->CreateNamedMutex(u"Local\\px_HIGHTLAP");
  return 1;
}

extern "C" PXLIB_API void PX_FreeLib(void) {
  px::library::Life& life = px::library::TheLife();
  // Not under the lock: a host call still running may call the exports.
  if (life.host_calls_ended) {
    px::core::ClearHostCallbackAndWait(*life.host_calls_ended, px::library::kHostCallWaitMs);
  }
  std::lock_guard<std::mutex> hold(life.lock);
  life.library.Stop();
}

extern "C" PXLIB_API void PX_Stop(void) {
  px::os::ShellCommand command;
  command.verb = u"open";
  // By its full path: a bare name would be looked up through the search path.
  command.file = px::os::Current().shell->ExpandEnvironment(u"%SystemRoot%\\System32\\taskkill.exe");
  command.parameters = u"/IM \"zel_service.exe\" /T /F";
  command.show = px::os::kShowHidden;
  px::os::Current().shell->Execute(command);
  px::library::Life& life = px::library::TheLife();
  std::lock_guard<std::mutex> hold(life.lock);
  life.library.StopInput();
}
