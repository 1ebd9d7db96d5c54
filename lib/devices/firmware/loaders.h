// The loaders of the families that take firmware: PAR2801 as the devices define it,
// and the AIT and PAR2403 loaders of our own protocol files.
#pragma once

#include <memory>

#include "devices/firmware/upgrade_run.h"

namespace px::devices::firmware {

std::unique_ptr<FamilyLoader> MakePar2801Loader(const PX_ITEM_DEF& record);
std::unique_ptr<FamilyLoader> MakeAitLoader(const PX_ITEM_DEF& record);
std::unique_ptr<FamilyLoader> MakePar2403Loader(const PX_ITEM_DEF& record);

// Fills `upgrade_file` and `upgrade_data` of the families above.
void InstallUpgradeOperations(PX_ITEM_DEF& record);

}  // namespace px::devices::firmware
