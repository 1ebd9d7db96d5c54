// Each family's settings operations, installed into the operation table of a record
// its probe has filled.
#pragma once

#include "pxlib.h"

namespace px::devices {

// Fills the operation entries of `record` that its family offers.
void InstallOperations(PX_ITEM_DEF& record);

void InstallAitOperations(PX_ITEM_DEF& record);
void InstallPar2801Operations(PX_ITEM_DEF& record);
void InstallPar2403Operations(PX_ITEM_DEF& record);
void InstallDirectReportOperations(PX_ITEM_DEF& record);

}  // namespace px::devices
