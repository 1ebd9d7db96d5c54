// The common shape of the feature-report exchanges, parameterised per family.
#pragma once

#include <cstdint>

#include "os/hid.h"
#include "os/platform.h"

namespace px::devices {

struct FeatureFamily {
  uint8_t report_id;
  uint32_t length;
  void (*checksum)(uint8_t* command);  // null: none
  int pre_polls;
  uint32_t pre_wait_ms;
  int reply_polls;
  uint32_t reply_wait_ms;
  bool send_when_still_busy;  // G4: send after the pre-poll even if still busy
  bool reply_until_timeout;   // PAR2403: the delay argument bounds the reply poll
};

// The whole exchange. `exchange_mutex`, when given, is held (waited for with a bound)
// from just before sending until the reply poll ends.
int FeatureExchange(os::HidDevice& device, const FeatureFamily& family, uint8_t* command, uint8_t* reply,
                    uint32_t delay_ms, int flags, os::NamedMutex* exchange_mutex = nullptr);

// XOR of bytes [first, last].
uint8_t XorBytes(const uint8_t* bytes, int first, int last);

}  // namespace px::devices
