#include <algorithm>
#include <chrono>

#include "os/sim/sim_platform.h"

namespace px::sim {
namespace {

// Scan codes of a US keyboard layout for the keys tests use.
uint16_t UsScanCode(uint16_t vk) {
  static const char kLetters[] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                  0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (vk >= 'A' && vk <= 'Z') return static_cast<uint16_t>(kLetters[vk - 'A']);
  if (vk >= '1' && vk <= '9') return static_cast<uint16_t>(0x02 + (vk - '1'));
  switch (vk) {
    case '0': return 0x0B;
    case 8: return 0x0E;    // Backspace
    case 9: return 0x0F;    // Tab
    case 13: return 0x1C;   // Enter
    case 16: case 160: return 0x2A;  // Shift, left Shift
    case 161: return 0x36;  // right Shift
    case 17: case 162: case 163: return 0x1D;  // Ctrl
    case 18: case 164: case 165: return 0x38;  // Alt
    case 27: return 0x01;   // Escape
    case 32: return 0x39;   // Space
    case 33: return 0x49;   // Page Up
    case 34: return 0x51;   // Page Down
    case 35: return 0x4F;   // End
    case 36: return 0x47;   // Home
    case 37: return 0x4B;   // Left
    case 38: return 0x48;   // Up
    case 39: return 0x4D;   // Right
    case 40: return 0x50;   // Down
    case 45: return 0x52;   // Insert
    case 46: return 0x53;   // Delete
    case 91: return 0x5B;   // left Windows
    case 92: return 0x5C;   // right Windows
    case 93: return 0x5D;   // Applications
    case 111: return 0x35;  // numeric-pad divide
    case 144: return 0x45;  // Num Lock
    case 187: return 0x0D;  // plus
    case 189: return 0x0C;  // minus
    default: return 0;      // media keys and others map to no scan code
  }
}

}  // namespace

namespace {

// The time line of a thread that started its own; unset on every other thread.
struct ThreadTimeline {
  bool started = false;
  uint64_t now_ms = 0;
};
thread_local ThreadTimeline t_timeline;

}  // namespace

uint64_t SimClock::NowMs() { return t_timeline.started ? t_timeline.now_ms : now_ms_.load(); }

void SimClock::SleepMs(uint32_t ms) {
  if (t_timeline.started) {
    t_timeline.now_ms += ms;
    Reach(t_timeline.now_ms);
  } else {
    Reach(now_ms_.fetch_add(ms) + ms);
  }
}

void SimClock::StartTimeline(uint64_t starter_now_ms) {
  t_timeline.started = true;
  t_timeline.now_ms = starter_now_ms;
}

uint64_t SimClock::LatestMs() { return std::max(latest_ms_.load(), now_ms_.load()); }

void SimClock::Reach(uint64_t ms) {
  uint64_t seen = latest_ms_.load();
  while (seen < ms && !latest_ms_.compare_exchange_weak(seen, ms)) {
  }
}

void SimClock::Reset() {
  now_ms_.store(0);
  latest_ms_.store(0);
}

// Notifies under the lock, so a waiter cannot see the records, return and end the
// process while this call is still inside the notification.
void InputRecorder::Inject(const os::InputRecord* records, int count) {
  std::lock_guard<std::mutex> hold(lock_);
  records_.insert(records_.end(), records, records + count);
  ++calls_;
  arrived_.notify_all();
}

uint16_t InputRecorder::ScanCodeOf(uint16_t vk) { return UsScanCode(vk); }

std::vector<os::InputRecord> InputRecorder::Records() {
  std::lock_guard<std::mutex> hold(lock_);
  return records_;
}

int InputRecorder::Calls() {
  std::lock_guard<std::mutex> hold(lock_);
  return calls_;
}

bool InputRecorder::WaitForRecords(size_t count, uint32_t timeout_ms) {
  std::unique_lock<std::mutex> hold(lock_);
  return arrived_.wait_for(hold, std::chrono::milliseconds(timeout_ms), [&] { return records_.size() >= count; });
}

void InputRecorder::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  records_.clear();
  calls_ = 0;
}

void InputRecorder::Reserve(size_t count) {
  std::lock_guard<std::mutex> hold(lock_);
  records_.reserve(count);
}

}  // namespace px::sim
