// The AIT receiver (family 1): its probe, settings and EEPROM operations, loader and
// vendor reports.
#pragma once

#include <memory>
#include <string>

#include "devices/families/family.h"
#include "devices/firmware/upgrade_run.h"

namespace px::input::reports {

bool IsAitButtons(const VendorReport& report);
bool IsAitStatus(const VendorReport& report);
bool IsAitByteButtons(const VendorReport& report);
void HandleAitButtons(VendorReport& report);
void HandleAitStatus(VendorReport& report);
void HandleAitByteButtons(VendorReport& report);

inline constexpr ReportRow kAitReports[] = {
    {"ait buttons", Gate::kMarkers, IsAitButtons, HandleAitButtons},
    {"ait status", Gate::kMarkers, IsAitStatus, HandleAitStatus},
    {"ait byte buttons", Gate::kMarkers, IsAitByteButtons, HandleAitByteButtons},
};

}  // namespace px::input::reports

namespace px::devices {

bool ProbeAit(const std::u16string& path);
void InstallAitOperations(PX_ITEM_DEF& record);
// Receivers past firmware revision 26 count the pairing time in half steps.
uint8_t AitPairingTime(const PX_ITEM_DEF& record, uint8_t time);

namespace firmware {
std::unique_ptr<FamilyLoader> MakeAitLoader(const PX_ITEM_DEF& record);
}  // namespace firmware

inline constexpr int kAitCodes[] = {PX_FAMILY_AIT};

inline constexpr FamilyDescriptor kAitFamily = {
    "ait", ProbeAit, kAitCodes, InstallAitOperations, input::reports::kAitReports, nullptr, AitPairingTime};

}  // namespace px::devices
