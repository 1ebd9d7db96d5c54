/*
 * Tracks host calls with a global count and a per-thread count: each HostCall raises both and
 * reads the callback once, and its destructor lowers them and sets the waiter's event if one is
 * published. ClearHostCallbackAndWait clears the callback, publishes its event, then waits until
 * the global count falls to this thread's own count.
 */
#include "core/host_events.h"

#include <atomic>
#include <chrono>

namespace px::core {
namespace {
std::atomic<PX_HOST_CALLBACK> g_callback{nullptr};
std::atomic<int> g_calls_in_progress{0};
thread_local int t_own_calls = 0;  // host calls of this thread still running (nested raises)
std::atomic<os::Event*> g_calls_ended{nullptr};  // set while a clear waits

uint32_t RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<uint32_t>(left.count()) : 0;
}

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
  // Set only while a clear waits; otherwise the end of a call signals nothing.
  if (os::Event* ended = g_calls_ended.load()) ended->Set();
}

bool RaiseHostEvent(const HostEvent& event) {
  HostCall host;
  if (host.callback() == nullptr) return false;
  host.callback()(event);
  return true;
}

void ClearHostCallbackAndWait(os::Event& calls_ended, uint32_t timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  g_callback.store(nullptr);
  calls_ended.Reset();
  g_calls_ended.store(&calls_ended);  // before the count is read: no end goes unseen
  // This thread's own running calls cannot end while it waits here, so they are discounted: two
  // calls running, one of them its own, keeps it waiting for the other.
  while (g_calls_in_progress.load() > t_own_calls) {
    // A timeout ends the wait with calls possibly still running.
    if (!calls_ended.WaitAnsweringSent(RemainingMs(deadline))) break;
  }
  g_calls_ended.store(nullptr);
}

}  // namespace px::core
