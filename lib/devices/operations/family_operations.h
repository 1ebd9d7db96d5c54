// The settings operations of a record that its probe has filled: those its family
// offers.
#pragma once

#include "pxlib.h"

namespace px::devices {

// Fills the operation entries of `record` that its family offers.
void InstallOperations(PX_ITEM_DEF& record);

}  // namespace px::devices
