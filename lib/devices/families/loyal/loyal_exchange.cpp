// The `loyal` exchange: feature report 0xBB of the device's length (7 to 11 bytes);
// the last byte is 0x12 XOR bytes 1 to length - 2, both ways; 200 x 50 ms polls.
#include <cstring>
#include <vector>

#include "devices/exchange/exchange.h"
#include "devices/exchange/feature_exchange.h"
#include "devices/families/loyal/loyal_exchange.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

constexpr uint8_t kChecksumSeed = 0x12;
constexpr int kPolls = 200;
constexpr uint32_t kPollMs = 50;
constexpr uint32_t kAfterSendMs = 200;

bool Busy(const uint8_t* report) { return (report[1] & kBusyBit) != 0; }

bool ReadStatus(os::HidDevice& device, uint8_t* report, uint32_t length) {
  report[0] = kLoyalReportId;
  return device.GetFeature(report, length);
}

bool ChecksumValid(const uint8_t* report, uint32_t length) {
  return (kChecksumSeed ^ XorBytes(report, 1, static_cast<int>(length) - 1)) == 0;
}

// Waits out a busy device: 1 when the caller gets the status, 3 when it stayed busy,
// 0 when a read failed, -1 to go on and send.
int AwaitReady(os::HidDevice& device, uint8_t* status, uint8_t* reply, uint32_t length, int flags) {
  for (int reads = 1; Busy(status); ++reads) {
    // Read-now returns the first report read, busy or not.
    if ((flags & kReadNow) == kReadNow) break;
    if (reads >= kPolls) return kExchangeBusy;
    Wait(kPollMs);
    if (!ReadStatus(device, status, length)) return kExchangeFailed;
  }
  if ((flags & kReadNow) == kReadNow || (flags & kReadWhenReady)) {
    std::memcpy(reply, status, length);
    return kExchangeDone;
  }
  return -1;
}

int PollReply(os::HidDevice& device, uint8_t* reply, uint32_t length) {
  for (int read = 0; read < kPolls; ++read) {
    if (!ReadStatus(device, reply, length)) return kExchangeFailed;
    if (!Busy(reply)) return kExchangeDone;
    Wait(kPollMs);
  }
  return kExchangeBusy;
}

}  // namespace

uint8_t LoyalChecksum(const uint8_t* report, uint32_t length) {
  return kChecksumSeed ^ XorBytes(report, 1, static_cast<int>(length) - 2);
}

int LoyalExchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t length, uint32_t delay_ms,
                  int flags) {
  if (length < kLoyalMinLength || length > kLoyalMaxLength) return kExchangeFailed;
  std::vector<uint8_t> status(length);
  if (!ReadStatus(device, status.data(), length) || !ChecksumValid(status.data(), length)) return kExchangeFailed;
  command[0] = kLoyalReportId;
  command[length - 1] = LoyalChecksum(command, length);
  const int ready = AwaitReady(device, status.data(), reply, length, flags);
  if (ready >= 0) return ready;
  if (!device.SetFeature(command, length)) return kExchangeFailed;
  Wait(kAfterSendMs);
  if (flags & kNoReply) return kExchangeDone;
  if (!(flags & kNoDelay)) Wait(delay_ms);
  const int polled = PollReply(device, reply, length);
  if (polled != kExchangeDone) return polled;
  return (reply[1] & 0x7F) == command[1] ? kExchangeDone : kExchangeMismatch;
}

}  // namespace px::devices
