// The family command exchanges: one command report out, and, when asked, the device's
// answer back once it is no longer busy (bit 7 of byte 1).
#pragma once

#include <cstdint>

#include "os/hid.h"

namespace px::devices {

// Exchange flags.
constexpr int kSkipPrePoll = 1;    // send at once
constexpr int kNoDelay = 2;        // no wait between sending and the reply poll
constexpr int kReadWhenReady = 4;  // pre-poll until not busy, return that report, send nothing
constexpr int kReadNow = 5;        // return the first report read, busy or not, send nothing
constexpr int kNoReply = 8;        // return right after sending

// Exchange results.
constexpr int kExchangeFailed = 0;
constexpr int kExchangeDone = 1;
constexpr int kExchangeBusy = 3;
constexpr int kExchangeMismatch = 5;

constexpr uint8_t kBusyBit = 0x80;

// The feature-report families. The command and reply buffers hold at least the
// family's report length; byte 0 is written by the exchange.
int AitExchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags);
int Gaming8BitExchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags);
int GamingArmExchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags);
int GamingG4Exchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags);
// `timeout_ms` bounds the reply poll; there is no fixed wait before it.
int Par2403Exchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t timeout_ms, int flags);
// Holds the PAR2801 exchange mutex from before sending until the reply poll ends.
int Par2801Exchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags);
// `length` is the device's feature report length (7 to 11).
int LoyalExchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t length, uint32_t delay_ms,
                  int flags);
// The checksum byte of a `loyal` report of `length` bytes.
uint8_t LoyalChecksum(const uint8_t* report, uint32_t length);
// Output report out, input report back (repeated up to 12 writes while nothing comes).
// 0 when a write fails or no reply arrives; the reply buffer is left as it was then.
int MuchipExchange(os::HidDevice& device, const uint8_t* command, uint32_t command_length, uint8_t* reply,
                   uint32_t reply_length, bool expect_reply);

constexpr uint32_t kAitLength = 9;
constexpr uint32_t kGamingLength = 64;
constexpr uint32_t kG4Length = 9;
constexpr uint32_t kPar2403Length = 65;
constexpr uint32_t kPar2801Length = 21;
constexpr uint32_t kLoyalMinLength = 7;
constexpr uint32_t kLoyalMaxLength = 11;
constexpr uint8_t kLoyalReportId = 0xBB;

}  // namespace px::devices
