// What a PAR2403 identification tells beyond the record's common fields.
#pragma once

#include <array>
#include <cstdint>

#include "pxlib.h"

namespace px::devices {

struct Par2403State {
  std::array<uint8_t, 2> reply_bytes = {};  // identification bytes 9 and 10
  uint32_t receiver_version = 0;            // receivers: bytes 15 to 17, first byte highest

  // The exported record's fields for this state.
  void Export(PX_ITEM_DEF& record) const {
    record.reply_bytes[0] = reply_bytes[0];
    record.reply_bytes[1] = reply_bytes[1];
    record.receiver_version = receiver_version;
  }
};

}  // namespace px::devices
