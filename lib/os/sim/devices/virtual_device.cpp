/*
 * Implements the behaviour shared by every simulated HID interface. Each handle-facing transfer
 * call takes lock_, counts itself through Step so that a scheduled disappearance can take effect,
 * and then defers to the virtual Firmware* hooks that each device family overrides. Test controls
 * arm faults (failing reads, vanishing, scrambled answers, busy polls) that those calls consume,
 * and the observation getters read counters and recorded commands under the same lock. A separate
 * pause_lock_ and condition variable let one SetFeature caller stop after its command while other
 * callers keep being served.
 */
#include "os/sim/devices/virtual_device.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace px::sim {

VirtualDevice::VirtualDevice(Text path, Text container) : path_(std::move(path)), container_(std::move(container)) {}

void VirtualDevice::StayBusy(int polls) {
  std::lock_guard<std::mutex> hold(lock_);
  busy_polls_ = polls;
}

void VirtualDevice::FailRead(int nth) {
  std::lock_guard<std::mutex> hold(lock_);
  fail_read_in_ = nth;
}

void VirtualDevice::VanishAfter(int calls) {
  std::lock_guard<std::mutex> hold(lock_);
  vanish_in_ = calls;
  // Zero marks the device gone at once. A positive count is decremented by Step: with 2, the first
  // call succeeds and the second already fails. A negative count never triggers.
  if (calls == 0) gone_ = true;
}

void VirtualDevice::AnswerGarbage(uint32_t seed) {
  std::lock_guard<std::mutex> hold(lock_);
  garbage_ = true;
  // Setting the low bit keeps the xorshift state nonzero, since a zero state would stay zero and
  // yield only zero bytes.
  garbage_state_ = seed | 1;
}

void VirtualDevice::HoldExclusively(bool held) {
  std::lock_guard<std::mutex> hold(lock_);
  exclusive_ = held;
}

void VirtualDevice::SetAttributes(uint16_t vendor_id, uint16_t product_id) {
  std::lock_guard<std::mutex> hold(lock_);
  attributes_.vendor_id = vendor_id;
  attributes_.product_id = product_id;
}

void VirtualDevice::SetString(os::HidString which, const Text& text) {
  std::lock_guard<std::mutex> hold(lock_);
  strings_[which] = text;
}

void VirtualDevice::SetIndexedString(uint32_t index, std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  indexed_strings_[index] = std::move(bytes);
}

void VirtualDevice::PauseAfter(std::vector<uint8_t> frame) {
  std::lock_guard<std::mutex> hold(pause_lock_);
  pause_frame_ = std::move(frame);
  pause_ = Pause::kArmed;
}

bool VirtualDevice::WaitUntilPaused(uint32_t timeout_ms) {
  std::unique_lock<std::mutex> hold(pause_lock_);
  return pause_changed_.wait_for(hold, std::chrono::milliseconds(timeout_ms),
                                 [this] { return pause_ == Pause::kStopped; });
}

void VirtualDevice::Resume() {
  std::lock_guard<std::mutex> hold(pause_lock_);
  pause_ = Pause::kNone;
  pause_changed_.notify_all();
}

bool VirtualDevice::PauseMatches(const uint8_t* report, uint32_t length) {
  std::lock_guard<std::mutex> hold(pause_lock_);
  // The frame is compared from byte 1, skipping the report identifier, so the length must cover
  // that byte plus the frame. Moving to kStopped disarms the pause, so only the first matching
  // caller stops.
  if (pause_ != Pause::kArmed || length < 1 + pause_frame_.size() ||
      !std::equal(pause_frame_.begin(), pause_frame_.end(), report + 1)) {
    return false;
  }
  pause_ = Pause::kStopped;
  pause_changed_.notify_all();
  return true;
}

void VirtualDevice::StopHere() {
  std::unique_lock<std::mutex> hold(pause_lock_);
  // Blocks until Resume sets kNone. It runs without lock_, so the device keeps serving other
  // callers meanwhile.
  pause_changed_.wait(hold, [this] { return pause_ != Pause::kStopped; });
}

bool VirtualDevice::Gone() {
  std::lock_guard<std::mutex> hold(lock_);
  return gone_;
}

bool VirtualDevice::OpenForReadWrite() {
  std::lock_guard<std::mutex> hold(lock_);
  return opened_read_write_;
}

bool VirtualDevice::HeldExclusively() {
  std::lock_guard<std::mutex> hold(lock_);
  return exclusive_;
}

int VirtualDevice::FeatureWrites() {
  std::lock_guard<std::mutex> hold(lock_);
  return feature_writes_;
}

int VirtualDevice::OutputWrites() {
  std::lock_guard<std::mutex> hold(lock_);
  return output_writes_;
}

std::vector<std::vector<uint8_t>> VirtualDevice::Commands() {
  std::lock_guard<std::mutex> hold(lock_);
  return commands_;
}

std::vector<std::vector<uint8_t>> VirtualDevice::TakeCommands() {
  std::lock_guard<std::mutex> hold(lock_);
  return std::exchange(commands_, {});
}

int VirtualDevice::OpenHandles() {
  std::lock_guard<std::mutex> hold(lock_);
  return open_handles_;
}

// The caller holds lock_. Once gone_ is set, nothing here clears it, so every later call fails.
bool VirtualDevice::Step() {
  if (gone_) return false;
  if (vanish_in_ > 0 && --vanish_in_ == 0) gone_ = true;
  return !gone_;
}

// FailRead(3) counts down 3→2→1→0 and fails the third read only. Only GetFeature and Read consume
// this count, and a count of zero or below never fails.
bool VirtualDevice::ReadFails() { return fail_read_in_ > 0 && --fail_read_in_ == 0; }

// Runs xorshift32 with shifts 13, 17 and 5 and advances it once per byte. Each byte takes the low
// 8 bits of the new state.
void VirtualDevice::Scramble(uint8_t* buffer, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    garbage_state_ ^= garbage_state_ << 13;
    garbage_state_ ^= garbage_state_ >> 17;
    garbage_state_ ^= garbage_state_ << 5;
    buffer[i] = static_cast<uint8_t>(garbage_state_);
  }
}

bool VirtualDevice::Caps(os::HidCaps* caps) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!Step()) return false;
  *caps = FirmwareCaps();
  return true;
}

bool VirtualDevice::Attributes(os::HidAttributes* attributes) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!Step()) return false;
  *attributes = attributes_;
  return true;
}

bool VirtualDevice::String(os::HidString which, uint8_t* buffer, uint32_t size) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!Step()) return false;
  auto found = strings_.find(which);
  if (found == strings_.end()) return false;
  std::memset(buffer, 0, size);
  // Like the system, copy what fits; the terminator may not.
  const uint32_t units = std::min<uint32_t>(static_cast<uint32_t>(found->second.size()), size / 2);
  for (uint32_t i = 0; i < units; ++i) {
    buffer[2 * i] = static_cast<uint8_t>(found->second[i]);
    buffer[2 * i + 1] = static_cast<uint8_t>(found->second[i] >> 8);
  }
  return true;
}

bool VirtualDevice::IndexedString(uint32_t index, uint8_t* buffer, uint32_t size) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!Step()) return false;
  auto found = indexed_strings_.find(index);
  if (found == indexed_strings_.end()) return false;
  std::memset(buffer, 0, size);
  const size_t copied = std::min<size_t>(found->second.size(), size);
  if (copied > 0) std::memcpy(buffer, found->second.data(), copied);
  // Unlike the report paths, this scrambles the whole buffer, including byte 0.
  if (garbage_) Scramble(buffer, size);
  return true;
}

bool VirtualDevice::GetFeature(uint8_t* report, uint32_t length) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!Step() || ReadFails()) return false;
  if (!FirmwareGetFeature(report, length)) return false;
  // Byte 0 is spared so that the report identifier the caller set survives.
  if (garbage_) Scramble(report + 1, length - 1);
  return true;
}

bool VirtualDevice::SetFeature(const uint8_t* report, uint32_t length) {
  // The write is counted and recorded even when the firmware rejects it. The lock is released
  // before the pause check so that a stopped caller does not hold lock_ against other callers.
  bool taken = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!Step()) return false;
    ++feature_writes_;
    commands_.emplace_back(report, report + length);
    taken = FirmwareSetFeature(report, length);
  }
  if (PauseMatches(report, length)) StopHere();
  return taken;
}

os::HidTransfer VirtualDevice::Read(uint8_t* buffer, uint32_t count) {
  std::lock_guard<std::mutex> hold(lock_);
  // A vanished device or an armed read failure returns {0, false}, while the firmware having
  // nothing to give returns {0, true}. On success the full count is reported.
  if (!Step() || ReadFails()) return {0, false};
  if (!FirmwareRead(buffer, count)) return {0, true};
  if (garbage_) Scramble(buffer + 1, count - 1);
  return {count, false};
}

bool VirtualDevice::Write(const uint8_t* buffer, uint32_t count) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!Step()) return false;
  // Counted and recorded before the firmware decides, so rejected output still appears in
  // Commands().
  ++output_writes_;
  commands_.emplace_back(buffer, buffer + count);
  return FirmwareWrite(buffer, count);
}

void VirtualDevice::HandleOpened(int mode) {
  std::lock_guard<std::mutex> hold(lock_);
  ++open_handles_;
  // opened_read_write_ stays true once set; HandleClosed only lowers the handle count.
  if (mode == os::kHidOpenReadWrite) opened_read_write_ = true;
}

void VirtualDevice::HandleClosed() {
  std::lock_guard<std::mutex> hold(lock_);
  --open_handles_;
}

// The base firmware refuses every transfer, and families override the ones they support.
bool VirtualDevice::FirmwareGetFeature(uint8_t*, uint32_t) { return false; }
bool VirtualDevice::FirmwareSetFeature(const uint8_t*, uint32_t) { return false; }
bool VirtualDevice::FirmwareWrite(const uint8_t*, uint32_t) { return false; }
bool VirtualDevice::FirmwareRead(uint8_t*, uint32_t) { return false; }

// The firmware calls this with lock_ held. StayBusy(3) yields true three times and false after
// that.
bool VirtualDevice::TakeBusyPoll() {
  if (busy_polls_ <= 0) return false;
  --busy_polls_;
  return true;
}

}  // namespace px::sim
