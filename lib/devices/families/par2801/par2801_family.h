// PAR2801 mice (families 2, 11, 12, 13): probe, settings and EEPROM operations and
// loader. Their reports are the long reports every listed device sends.
#pragma once

#include <memory>
#include <string>

#include "devices/families/family.h"
#include "devices/firmware/upgrade_run.h"

namespace px::devices {

bool ProbePar2801(const std::u16string& path);
void InstallPar2801Operations(PX_ITEM_DEF& record);
// Only family 13 takes a report interval.
int SetPar2801ReportInterval(const PX_ITEM_DEF& record, uint8_t value);
// Every code of the family runs the one controller that images name as family 2.
constexpr int Par2801Controller(int) { return PX_FAMILY_PAR2801; }

namespace firmware {
std::unique_ptr<FamilyLoader> MakePar2801Loader(const PX_ITEM_DEF& record);
}  // namespace firmware

inline constexpr int kPar2801Codes[] = {PX_FAMILY_PAR2801, PX_FAMILY_PAR2801_B, PX_FAMILY_PAR2801_C,
                                        PX_FAMILY_PAR2801_D};

inline constexpr FamilyDescriptor kPar2801Family = {"par2801",
                                                    ProbePar2801,
                                                    kPar2801Codes,
                                                    InstallPar2801Operations,
                                                    {},
                                                    SetPar2801ReportInterval,
                                                    nullptr,
                                                    false,
                                                    Par2801Controller};

}  // namespace px::devices
