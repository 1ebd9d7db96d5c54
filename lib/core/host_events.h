// The host callback: the library's one way of talking back to its host.
#pragma once

#include <cstdint>

#include "os/platform.h"
#include "pxlib.h"

namespace px::core {

void SetHostCallback(PX_HOST_CALLBACK callback);
bool HasHostCallback();

// Calls the host on this thread; false when no callback is set (the event is skipped).
bool RaiseHostEvent(const HostEvent& event);

// One use of the host callback: reads it once and counts the call as in progress until
// the scope ends, so that clearing the callback can wait for calls still running.
class HostCall {
 public:
  HostCall();
  ~HostCall();
  HostCall(const HostCall&) = delete;
  HostCall& operator=(const HostCall&) = delete;

  // Null when no host is registered.
  PX_HOST_CALLBACK callback() const { return callback_; }

 private:
  PX_HOST_CALLBACK callback_;
};

// Clears the callback and returns once no other thread is inside a host call, or after
// `timeout_ms`. It sleeps on `calls_ended` (auto-reset; each call that ends sets it
// while someone waits) and answers the messages other threads send to the calling
// thread meanwhile: a host callback that sends one to a window of this thread (the
// host's dialog) gets its answer and returns. A host that clears the callback from
// inside its own call waits only for the others.
void ClearHostCallbackAndWait(os::Event& calls_ended, uint32_t timeout_ms);

}  // namespace px::core
