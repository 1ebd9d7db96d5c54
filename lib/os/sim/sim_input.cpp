#include <algorithm>
#include <atomic>

#include "os/sim/sim_platform.h"

namespace px::sim {
namespace {

// Scan codes of a US keyboard layout for the keys tests use, in their extended form.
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
    case 17: case 162: return 0x1D;  // Ctrl, left Ctrl
    case 163: return 0xE01D;         // right Ctrl
    case 18: case 164: return 0x38;  // Alt, left Alt
    case 165: return 0xE038;         // right Alt
    case 19: return 0xE11D;          // Pause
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
    case 91: return 0xE05B;   // left Windows
    case 92: return 0xE05C;   // right Windows
    case 93: return 0xE05D;   // Applications
    case 111: return 0xE035;  // numeric-pad divide
    case 144: return 0x45;    // Num Lock
    case 166: return 0xE06A;  // browser back
    case 167: return 0xE069;  // browser forward
    case 173: return 0xE020;  // volume mute
    case 174: return 0xE02E;  // volume down
    case 175: return 0xE030;  // volume up
    case 179: return 0xE022;  // play or pause
    case 187: return 0x0D;    // plus
    case 189: return 0x0C;    // minus
    default: return 0;
  }
}

// The French layout moves A, Q, Z and W.
uint16_t FrenchScanCode(uint16_t vk) {
  switch (vk) {
    case 'A': return UsScanCode('Q');
    case 'Q': return UsScanCode('A');
    case 'Z': return UsScanCode('W');
    case 'W': return UsScanCode('Z');
    default: return UsScanCode(vk);
  }
}

std::atomic<uint64_t> g_sequence{0};

}  // namespace

Stamp NextStamp() { return Stamp{++g_sequence, std::this_thread::get_id()}; }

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

int InputRecorder::Inject(const os::InputRecord* records, int count) {
  std::lock_guard<std::mutex> hold(lock_);
  const int taken = accept_at_most_ < 0 ? count : std::min(count, accept_at_most_);
  for (int i = 0; i < taken; ++i) {
    records_.push_back(records[i]);
    stamps_.push_back(NextStamp());
  }
  ++calls_;
  return taken;
}

os::KeyboardLayout InputRecorder::ForegroundLayout() { return Sim().desktop.ForegroundLayout(); }

uint16_t InputRecorder::ScanCodeOf(uint16_t vk, os::KeyboardLayout layout) {
  return layout == kLayoutFrench ? FrenchScanCode(vk) : UsScanCode(vk);
}

std::vector<os::InputRecord> InputRecorder::Records() {
  std::lock_guard<std::mutex> hold(lock_);
  return records_;
}

std::vector<Stamp> InputRecorder::Stamps() {
  std::lock_guard<std::mutex> hold(lock_);
  return stamps_;
}

std::vector<os::InputRecord> InputRecorder::TakeRecords() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<os::InputRecord> taken = records_;
  records_.clear();  // keeps the capacity: recording goes on without allocating
  stamps_.clear();
  return taken;
}

void InputRecorder::AcceptAtMost(int count) {
  std::lock_guard<std::mutex> hold(lock_);
  accept_at_most_ = count;
}

int InputRecorder::Calls() {
  std::lock_guard<std::mutex> hold(lock_);
  return calls_;
}

void InputRecorder::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  records_.clear();
  stamps_.clear();
  calls_ = 0;
  accept_at_most_ = -1;
}

void InputRecorder::Reserve(size_t count) {
  std::lock_guard<std::mutex> hold(lock_);
  records_.reserve(count);
  stamps_.reserve(count);
}

}  // namespace px::sim
