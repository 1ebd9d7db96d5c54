// What a PAR2801 mouse's identification reply tells beyond the record's common fields.
#pragma once

#include <array>
#include <cstdint>

#include "pxlib.h"

namespace px::devices {

struct Par2801State {
  uint8_t id_byte = 0;  // identification reply byte 17
  // Reply bytes 18 and 19; firmware 62 and older of family 2 sends none, so a refresh
  // keeps what the device told before.
  std::array<uint8_t, 2> reply_bytes = {};

  // The exported record's fields for this state.
  void Export(PX_ITEM_DEF& record) const {
    record.id_byte = id_byte;
    record.reply_bytes[0] = reply_bytes[0];
    record.reply_bytes[1] = reply_bytes[1];
  }
};

}  // namespace px::devices
