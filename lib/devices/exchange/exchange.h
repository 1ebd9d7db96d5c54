// What the family command exchanges share: one command report out, and, when asked,
// the device's answer back once it is no longer busy (bit 7 of byte 1). Each family
// declares its own exchange in its folder.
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

}  // namespace px::devices
