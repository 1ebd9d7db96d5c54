// What a gaming mouse's probe reads beyond the record's common fields.
#pragma once

#include <cstdint>

#include "pxlib.h"

namespace px::devices {

struct GamingState {
  uint8_t chip_type = 0;    // 64-byte controllers: identification byte 4
  uint32_t memory_top = 0;  // the highest memory address the device reports

  // The exported record's fields for this state.
  void Export(PX_ITEM_DEF& record) const {
    record.chip_type = chip_type;
    record.memory_top = memory_top;
  }
};

}  // namespace px::devices
