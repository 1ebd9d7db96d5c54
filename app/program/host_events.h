// Host events travel from the library's threads to the dialog's thread as copies: the
// callback keeps what the dialog needs, queues it and wakes the dialog, which alone
// detects models, restarts timers and feeds the key capture.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>

#include "pxlib.h"

namespace px::program {

struct HostEventCopy {
  int32_t kind = 0;
  PX_KEY_EVENT_BLOCK key{};  // kind 13 only
};

// What the dialog does with a host event.
enum class HostEventAction { kIgnore, kDetect, kReloadSoon, kDetectAndRepaint, kKeyToCapture };
HostEventAction ActionForEvent(int32_t kind);

class HostEventQueue {
 public:
  static constexpr size_t kCapacity = 128;

  // `wake` is called after an event was queued into an empty queue (posting a message).
  explicit HostEventQueue(std::function<void()> wake) : wake_(std::move(wake)) {}

  // From any thread. Events the dialog ignores are not queued; a full queue drops the
  // event (the dialog is far behind and the next device event repeats its work). The
  // queue is a fixed ring: a hook thread never allocates here.
  void Post(const HostEvent& event);
  std::optional<HostEventCopy> Take();

 private:
  std::function<void()> wake_;
  std::mutex lock_;
  std::array<HostEventCopy, kCapacity> ring_{};
  size_t head_ = 0;
  size_t count_ = 0;
};

// Settings reloads run one at a time: a request while one runs is remembered and runs
// once the current one ends.
class ReloadGate {
 public:
  // True when the caller is to start a reload now.
  bool Request();
  // The running reload ended; true when it is to run once more.
  bool Finished();

 private:
  std::mutex lock_;
  bool running_ = false;
  bool again_ = false;
};

}  // namespace px::program
