// The host callback: the library's one way of talking back to its host.
#pragma once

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

// Clears the callback and returns once no other thread is inside a host call.
void ClearHostCallbackAndWait();

}  // namespace px::core
