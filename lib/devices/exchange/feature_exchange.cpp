/*
 * Runs one feature-report command exchange for any family described by a FeatureFamily. The
 * checksum and report identifier are written into the command first. A pre-poll may then wait out
 * the busy bit, or return the device's report without sending. Otherwise the command is sent and
 * the reply is polled either by a count of reads or against a clock. An optional named mutex
 * covers only the sending and reply polling.
 */
#include "devices/exchange/feature_exchange.h"

#include <cstring>
#include <vector>

#include "devices/exchange/exchange.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

constexpr uint32_t kMutexWaitMs = 2000;
constexpr uint32_t kTimeoutPollMs = 1;

bool Busy(const uint8_t* report) { return (report[1] & kBusyBit) != 0; }

bool ReadFeature(os::HidDevice& device, const FeatureFamily& family, uint8_t* report) {
  report[0] = family.report_id;
  return device.GetFeature(report, family.length);
}

// The pre-poll. Returns a result, or -1 to go on and send.
int PrePoll(os::HidDevice& device, const FeatureFamily& family, uint8_t* reply, int flags) {
  std::vector<uint8_t> status(family.length);
  for (int read = 0; read < family.pre_polls; ++read) {
    if (!ReadFeature(device, family, status.data())) return kExchangeFailed;
    const bool busy = Busy(status.data());
    // kReadNow is kSkipPrePoll plus kReadWhenReady, so the full-mask test picks it out; it returns
    // the first report even when busy, while kReadWhenReady alone returns only a report that is
    // not busy.
    if ((flags & kReadNow) == kReadNow || (!busy && (flags & kReadWhenReady))) {
      std::memcpy(reply, status.data(), family.length);
      return kExchangeDone;
    }
    if (!busy) return -1;
    Wait(family.pre_wait_ms);
  }
  // Every pre-poll read was busy: the family decides whether to send anyway.
  return family.send_when_still_busy ? -1 : kExchangeBusy;
}

int PollReply(os::HidDevice& device, const FeatureFamily& family, uint8_t* reply) {
  for (int read = 0; read < family.reply_polls; ++read) {
    if (!ReadFeature(device, family, reply)) return kExchangeFailed;
    if (!Busy(reply)) return kExchangeDone;
    Wait(family.reply_wait_ms);
  }
  return kExchangeBusy;
}

// Polls until the time-out has passed on the clock; a failed read also ends with 3.
int PollReplyUntil(os::HidDevice& device, const FeatureFamily& family, uint8_t* reply, uint32_t timeout_ms) {
  os::Clock& clock = *os::Current().clock;
  const uint64_t start = clock.NowMs();
  for (;;) {
    if (!ReadFeature(device, family, reply)) return kExchangeBusy;
    if (!Busy(reply)) return kExchangeDone;
    if (clock.NowMs() - start >= timeout_ms) return kExchangeBusy;
    Wait(kTimeoutPollMs);
  }
}

int SendAndPoll(os::HidDevice& device, const FeatureFamily& family, const uint8_t* command, uint8_t* reply,
                uint32_t delay_ms, int flags) {
  if (!device.SetFeature(command, family.length)) return kExchangeFailed;
  if (flags & kNoReply) return kExchangeDone;
  // Here delay_ms is the time-out of the reply poll, not a wait before it.
  if (family.reply_until_timeout) return PollReplyUntil(device, family, reply, delay_ms);
  if (!(flags & kNoDelay)) Wait(delay_ms);
  return PollReply(device, family, reply);
}

}  // namespace

uint8_t XorBytes(const uint8_t* bytes, int first, int last) {
  uint8_t value = 0;
  for (int i = first; i <= last; ++i) value ^= bytes[i];
  return value;
}

int FeatureExchange(os::HidDevice& device, const FeatureFamily& family, uint8_t* command, uint8_t* reply,
                    uint32_t delay_ms, int flags, os::NamedMutex* exchange_mutex) {
  if (family.checksum != nullptr) family.checksum(command);
  command[0] = family.report_id;
  // Masking with 5 skips the pre-poll only when bit 1 is set without bit 4: flags 1 or 3 give 1
  // and skip it, while flags 5 give 5 and pre-poll.
  if ((flags & kReadNow) != kSkipPrePoll) {
    const int result = PrePoll(device, family, reply, flags);
    if (result >= 0) return result;
  }
  if (exchange_mutex == nullptr) return SendAndPoll(device, family, command, reply, delay_ms, flags);
  // Another process stopped while holding the mutex must not hang every exchange here.
  const bool held = exchange_mutex->LockFor(kMutexWaitMs);
  const int result = SendAndPoll(device, family, command, reply, delay_ms, flags);
  if (held) exchange_mutex->Unlock();
  return result;
}

}  // namespace px::devices
