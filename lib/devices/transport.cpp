/*
 * Opens HID interfaces through the platform's HID port, retrying read-write opens that hit a
 * sharing violation, and bounds each report read or write by a fixed wait.
 */
#include "devices/transport.h"

#include <mutex>
#include <random>

namespace px::devices {
namespace {

constexpr int kReadWriteAttempts = 3;
constexpr uint32_t kReadWaitMs = 20;
constexpr uint32_t kWriteWaitMs = 8;

}  // namespace

void Wait(uint32_t ms) { os::Current().clock->SleepMs(ms); }

uint32_t RandomMs(uint32_t low, uint32_t span) {
  // The generator's state is shared by every caller, so the mutex serialises its use; span must
  // not be 0 for the modulo.
  static std::mutex lock;
  static std::minstd_rand generator(static_cast<uint32_t>(std::random_device{}()));
  std::lock_guard<std::mutex> hold(lock);
  return low + static_cast<uint32_t>(generator() % span);
}

std::unique_ptr<os::HidDevice> OpenInterface(const os::Text& path, int mode) {
  os::HidPort& hid = os::Hid();
  os::HidOpenResult result = os::HidOpenResult::kFailed;
  if (mode != os::kHidOpenReadWrite) return hid.Open(path, os::kHidOpenQuery, &result);
  for (int attempt = 0; attempt < kReadWriteAttempts; ++attempt) {
    std::unique_ptr<os::HidDevice> device = hid.Open(path, os::kHidOpenReadWrite, &result);
    // Success or any other failure ends the loop at once; only a sharing violation pauses and
    // tries again, so at most three opens are made.
    if (device != nullptr || result != os::HidOpenResult::kSharingViolation) return device;
    Wait(RandomMs(50, 100));
  }
  return nullptr;
}

os::HidTransfer ReadInput(os::HidDevice& device, uint8_t* buffer, uint32_t count) {
  return device.Read(buffer, count, kReadWaitMs);
}

os::HidTransfer WriteOutput(os::HidDevice& device, const uint8_t* buffer, uint32_t count) {
  return device.Write(buffer, count, kWriteWaitMs);
}

}  // namespace px::devices
