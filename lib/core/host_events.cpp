#include "core/host_events.h"

#include <atomic>

namespace px::core {
namespace {
std::atomic<PX_HOST_CALLBACK> g_callback{nullptr};
}

void SetHostCallback(PX_HOST_CALLBACK callback) { g_callback.store(callback); }

bool HasHostCallback() { return g_callback.load() != nullptr; }

bool RaiseHostEvent(const HostEvent& event) {
  PX_HOST_CALLBACK callback = g_callback.load();
  if (callback == nullptr) return false;
  callback(event);
  return true;
}

}  // namespace px::core
