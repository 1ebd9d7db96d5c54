/*
 * Maps host event kinds to dialog actions and copies wanted events into a fixed, mutex-guarded
 * ring for the dialog's thread. It also runs settings reloads one at a time, using a running flag
 * and one pending repeat.
 */
#include "program/host_events.h"

namespace px::program {

HostEventAction ActionForEvent(int32_t kind) {
  switch (kind) {
    case PX_EVENT_DEVICE_ADDED:
    case PX_EVENT_DEVICE_REMOVED:
      return HostEventAction::kDetect;
    case PX_EVENT_ENUMERATION_DONE:
      return HostEventAction::kReloadSoon;
    case PX_EVENT_DEVICE_CHANGED:
      return HostEventAction::kDetectAndRepaint;
    case PX_EVENT_KEY:
      return HostEventAction::kKeyToCapture;
    default:
      return HostEventAction::kIgnore;
  }
}

void HostEventQueue::Post(const HostEvent& event) {
  if (ActionForEvent(event.kind) == HostEventAction::kIgnore) return;
  HostEventCopy copy;
  copy.kind = event.kind;
  // Only key events carry a payload; the block is copied by value, so the queue holds no pointer
  // into the event.
  if (event.kind == PX_EVENT_KEY && event.data != 0) copy.key = *reinterpret_cast<const PX_KEY_EVENT_BLOCK*>(event.data);
  bool was_empty = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (count_ == kCapacity) return;
    // The write index wraps: head 126 with count 3 writes to slot 1.
    ring_[(head_ + count_) % kCapacity] = copy;
    was_empty = count_ == 0;
    ++count_;
  }
  // The wake runs outside the lock, and only when the queue goes from empty to non-empty, so after
  // a wake the consumer must Take until it gets nullopt.
  if (was_empty && wake_) wake_();
}

std::optional<HostEventCopy> HostEventQueue::Take() {
  std::lock_guard<std::mutex> hold(lock_);
  if (count_ == 0) return std::nullopt;
  const HostEventCopy copy = ring_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return copy;
}

bool ReloadGate::Request() {
  std::lock_guard<std::mutex> hold(lock_);
  if (running_) {
    // Any number of requests during a run collapse into one repeat.
    again_ = true;
    return false;
  }
  running_ = true;
  return true;
}

bool ReloadGate::Finished() {
  std::lock_guard<std::mutex> hold(lock_);
  if (again_) {
    again_ = false;
    return true;
  }
  running_ = false;
  return false;
}

}  // namespace px::program
