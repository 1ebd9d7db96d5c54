// The probe of family 17 `loyal`: the challenge handshake over feature report 0xBB, under
// the device's cross-process mutex.
#include <cstring>
#include <random>
#include <vector>

#include "devices/bluetooth_names.h"
#include "devices/device_settings.h"
#include "devices/exchange/exchange.h"
#include "devices/families/loyal/loyal_exchange.h"
#include "devices/families/loyal/loyal_family.h"
#include "devices/probes/probe_session.h"
#include "devices/record_text.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

// These constants set the handshake's timing: 110 ms between busy reads and before the second
// exchange, 120 ms for an answer, at most 20 status reads, and 8 ms as the exchange delay.
constexpr uint32_t kBusyWaitMs = 110;
constexpr uint32_t kAnswerWaitMs = 120;
constexpr int kStatusReads = 20;
constexpr uint32_t kExchangeDelayMs = 8;
constexpr size_t kBluetoothNameLimit = 60;
constexpr uint32_t kDeviceMutexWaitMs = 2000;

// "Local\PX_DEV_" and the path with slashes as underscores, other characters upper-cased.
std::u16string DeviceMutexName(const std::u16string& path) {
  std::u16string name = u"Local\\PX_DEV_";
  for (char16_t c : path) {
    if (c == u'\\' || c == u'/') c = u'_';
    // Only ASCII a to z are upper-cased, so u"a/b" gives Local\PX_DEV_A_B.
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    name.push_back(c);
  }
  return name;
}

// Holds the device's mutex until the probe ends, whichever way it ends. A holder that
// keeps it longer than the wait is not waited for: the probe goes on as it does when
// the mutex cannot be made.
class DeviceMutexHold {
 public:
  // held_ is declared after mutex_, so it is set once the mutex exists; a null mutex or a
  // timed-out wait leaves it false and the destructor unlocks nothing.
  explicit DeviceMutexHold(const std::u16string& path)
      : mutex_(os::Current().sync->CreateNamedMutex(DeviceMutexName(path))),
        held_(mutex_ != nullptr && mutex_->LockFor(kDeviceMutexWaitMs)) {}
  ~DeviceMutexHold() {
    if (held_) mutex_->Unlock();
  }
  DeviceMutexHold(const DeviceMutexHold&) = delete;
  DeviceMutexHold& operator=(const DeviceMutexHold&) = delete;

 private:
  std::unique_ptr<os::NamedMutex> mutex_;
  bool held_;
};

bool ReadReport(ProbeSession& session, uint8_t* report, uint32_t length) {
  report[0] = kLoyalReportId;
  return session.device().GetFeature(report, length);
}

// Steps 3 and 4: send the challenge once the device is idle and read its answer.
bool SendChallenge(ProbeSession& session, uint8_t* challenge, uint8_t* reply, uint32_t length) {
  // The first read counts, so there are at most 20 reads with 19 pauses of 110 ms, about 2.1 s,
  // before a device that stays busy fails.
  int reads = 1;
  if (!ReadReport(session, reply, length)) return false;
  while (reply[1] & kBusyBit) {
    if (++reads > kStatusReads) return false;
    Wait(kBusyWaitMs);
    if (!ReadReport(session, reply, length)) return false;
  }
  // Set after Handshake filled the payload, so the checksum covers bytes 1 to length - 2 as sent.
  challenge[0] = kLoyalReportId;
  challenge[length - 1] = LoyalChecksum(challenge, length);
  if (!session.device().SetFeature(challenge, length)) return false;
  Wait(kAnswerWaitMs);
  if (!ReadReport(session, reply, length)) return false;
  // Only a byte 1 equal to the busy bit alone gets one more wait and read.
  if (reply[1] == kBusyBit) {
    Wait(kAnswerWaitMs);
    if (!ReadReport(session, reply, length)) return false;
  }
  if (reply[1] == 0 && reply[2] == 1) return true;
  // Otherwise the same challenge goes through the full exchange; since its byte 1 is 0, it
  // succeeds only when reply byte 1 is 0 apart from the top bit.
  return LoyalExchange(session.device(), challenge, reply, length, kExchangeDelayMs, 0) == kExchangeDone;
}

bool Handshake(ProbeSession& session, uint32_t length, uint8_t* answer) {
  std::minstd_rand random(static_cast<uint32_t>(os::Current().clock->NowMs()) | 1);
  std::vector<uint8_t> challenge(length, 0);
  // Byte 1 stays 0 and bytes 5 and 6 are random; SendChallenge sets byte 0 and the last byte.
  challenge[2] = 1;
  challenge[3] = 2;
  challenge[4] = 3;
  challenge[5] = static_cast<uint8_t>(random());
  challenge[6] = static_cast<uint8_t>(random());
  if (!SendChallenge(session, challenge.data(), answer, length)) return false;
  uint8_t expected[2];
  // The expected answer is computed from challenge bytes 5 and 6 as they were sent, and checked
  // against bytes 5 and 6 of the last report SendChallenge read.
  LoyalChallengeAnswer(LoyalChallengeKey(), challenge[5], challenge[6], &expected[0], &expected[1]);
  if (answer[5] != expected[0] || answer[6] != expected[1]) return false;
  Wait(kBusyWaitMs);
  std::vector<uint8_t> command(length, 0);
  std::vector<uint8_t> reply(length, 0);
  // This exchange succeeds only when reply byte 1, top bit aside, is 1.
  command[1] = 1;
  return LoyalExchange(session.device(), command.data(), reply.data(), length, kExchangeDelayMs, 0) == kExchangeDone;
}

}  // namespace

bool ProbeLoyal(const std::u16string& path) {
  ProbeSession session;
  if (!session.Open(path, os::kHidOpenQuery, PX_FAMILY_LOYAL, false)) return false;
  const uint32_t length = session.caps.feature_length;
  if (length < kLoyalMinLength || length > kLoyalMaxLength) return false;
  std::vector<uint8_t> answer(length, 0);
  {
    // The hold covers the handshake and the product strings, and is released on early return or at
    // block end, before the record is filled and added.
    DeviceMutexHold hold(path);
    if (!Handshake(session, length, answer.data())) return false;
    session.ReadProductStrings();
    uint8_t address[6];
    if (session.record.product[0] == 0 && BluetoothAddressFromPath(path, address)) {
      CopyText(session.record.product, BluetoothFriendlyName(address), kBluetoothNameLimit);
    }
  }
  PX_ITEM_DEF& record = session.record;
  // The vendor and model come from answer bytes 3 and 4, and Accepted checks them.
  record.vid = answer[3];
  record.model_id = answer[4];
  // SetButtonMask clamps this length and uses it for its exchange.
  session.made.family_state<LoyalState>().report_length = length;
  if (!session.Accepted(record.vid, 0, record.model_id, true)) return false;
  return session.Add();
}

}  // namespace px::devices
