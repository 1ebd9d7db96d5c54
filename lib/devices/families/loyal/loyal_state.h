// What a `loyal` device keeps beyond the record's common fields.
#pragma once

#include <cstdint>

#include "pxlib.h"

namespace px::devices {

struct LoyalState {
  uint32_t report_length = 0;  // the feature report length its exchanges use
  uint32_t button_mask = 0;    // the last mask a host set: which wheel steps show as buttons

  // The exported record's fields for this state.
  void Export(PX_ITEM_DEF& record) const {
    record.report_length = report_length;
    record.button_mask = button_mask;
  }
};

}  // namespace px::devices
