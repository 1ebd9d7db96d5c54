// PAR2403 receivers (families 14, 15) with their paired mice, and the single PAR2403
// mouse (16): probe, settings and EEPROM operations, loaders and vendor reports.
#pragma once

#include <memory>
#include <string>

#include "devices/families/family.h"
#include "devices/firmware/upgrade_run.h"

namespace px::input::reports {

bool IsPar2403Receiver(const VendorReport& report);
bool IsPar2403Mouse(const VendorReport& report);
bool IsPar2403Other(const VendorReport& report);
void HandlePar2403Receiver(VendorReport& report);
void HandlePar2403Mouse(VendorReport& report);
void IgnorePar2403Other(VendorReport& report);

inline constexpr ReportRow kPar2403Reports[] = {
    {"par2403 receiver", Gate::kXorZero, IsPar2403Receiver, HandlePar2403Receiver},
    {"par2403 mouse", Gate::kXorZero, IsPar2403Mouse, HandlePar2403Mouse},
    {"par2403 other", Gate::kXorZero, IsPar2403Other, IgnorePar2403Other},
};

}  // namespace px::input::reports

namespace px::devices {

bool ProbePar2403(const std::u16string& path);
void InstallPar2403Operations(PX_ITEM_DEF& record);
// The single mouse and a reachable paired mouse take a report interval; a receiver
// itself does not.
int SetPar2403ReportInterval(const PX_ITEM_DEF& record, uint8_t value);
// Both receivers run the controller that images name as family 14; the mouse its own.
constexpr int Par2403Controller(int code) {
  return code == PX_FAMILY_PAR2403_RX_B ? PX_FAMILY_PAR2403_RX : code;
}

namespace firmware {
std::unique_ptr<FamilyLoader> MakePar2403Loader(const PX_ITEM_DEF& record);
// `record` is the logical record of a mouse paired in a receiver slot.
std::unique_ptr<FamilyLoader> MakePairedMouseLoader(const PX_ITEM_DEF& record);
}  // namespace firmware

inline constexpr int kPar2403Codes[] = {PX_FAMILY_PAR2403_RX, PX_FAMILY_PAR2403_RX_B, PX_FAMILY_PAR2403_MOUSE};

inline constexpr FamilyDescriptor kPar2403Family = {"par2403",
                                                    ProbePar2403,
                                                    kPar2403Codes,
                                                    InstallPar2403Operations,
                                                    input::reports::kPar2403Reports,
                                                    SetPar2403ReportInterval,
                                                    nullptr,
                                                    false,
                                                    Par2403Controller};

}  // namespace px::devices
