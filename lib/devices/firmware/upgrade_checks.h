// The checks every family's upgrade makes before it touches the device: the file
// loads and carries its identification block, the image fits the device's
// controller, sensor and model, and the user agrees to the version change.
#pragma once

#include "devices/firmware/firmware_container.h"
#include "devices/firmware/firmware_identity.h"
#include "devices/firmware/upgrade_host.h"
#include "devices/firmware/upgrade_messages.h"
#include "pxlib.h"

namespace px::devices::firmware {

// Results of an upgrade operation.
constexpr int kUpgradeFailed = 0;
constexpr int kUpgradeDone = 1;
constexpr int kUpgradeDeclined = 2;
constexpr int kUpgradeNoLink = 5;

struct LoadedFirmware {
  FirmwareImage image;
  PX_FIRMWARE_DEF identity{};
};

enum class CheckResult {
  kPassed,
  kRefused,   // told the user why; event 5 status 4 follows
  kDeclined,  // the user said no
};

// True unless `device` is a mouse behind a PAR2403 receiver whose slot shows no link.
bool PairedMouseReachable(const PX_ITEM_DEF& device);

// Refuses a load that failed with its message, event 5 status 4; `limit` is the
// largest image the device's loader takes.
void RefuseLoad(LoadResult result, uint32_t limit, UpgradeHost& host);

// The identity checks and the confirmation. A refusal or a "no" has been told to
// the user and reported to the host (event 5 status 4) when this returns.
CheckResult CheckFirmware(const PX_ITEM_DEF& device, const LoadedFirmware& firmware, const DeviceFirmware& current,
                          UpgradeHost& host);

}  // namespace px::devices::firmware
