#include "core/host_events.h"

#include <atomic>
#include <thread>

namespace px::core {
namespace {
std::atomic<PX_HOST_CALLBACK> g_callback{nullptr};
std::atomic<int> g_calls_in_progress{0};
thread_local int t_own_calls = 0;  // host calls of this thread still running (nested raises)
}  // namespace

void SetHostCallback(PX_HOST_CALLBACK callback) { g_callback.store(callback); }

bool HasHostCallback() { return g_callback.load() != nullptr; }

HostCall::HostCall() {
  g_calls_in_progress.fetch_add(1);
  ++t_own_calls;
  callback_ = g_callback.load();
}

HostCall::~HostCall() {
  --t_own_calls;
  g_calls_in_progress.fetch_sub(1);
}

bool RaiseHostEvent(const HostEvent& event) {
  HostCall host;
  if (host.callback() == nullptr) return false;
  host.callback()(event);
  return true;
}

void ClearHostCallbackAndWait() {
  g_callback.store(nullptr);
  // A host that frees the library from inside its own callback waits only for others.
  while (g_calls_in_progress.load() > t_own_calls) std::this_thread::yield();
}

}  // namespace px::core
