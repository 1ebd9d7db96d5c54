// The texts of the upgrade's message boxes.
#pragma once

#include <cstdint>

#include "devices/firmware/firmware_container.h"
#include "os/platform.h"
#include "pxlib.h"

namespace px::devices::firmware {

// The version of the firmware a device runs now.
struct DeviceFirmware {
  uint8_t revision = 0;
  uint8_t build = 0;
  uint16_t checksum = 0;
};

extern const char16_t kFileErrorText[];
extern const char16_t kControllerMismatchText[];
extern const char16_t kNoLinkText[];

// Why a file or buffer could not be loaded; `limit` is the largest image the
// device's loader takes.
os::Text LoadFailureText(LoadResult result, uint32_t limit);
os::Text SensorMismatchText(const os::Text& device_sensor, const os::Text& file_sensor);
os::Text ModelMismatchText(const os::Text& device_model, const os::Text& file_model);
// The confirmation question: its wording depends on which version is newer.
os::Text ConfirmationText(const DeviceFirmware& current, const PX_FIRMWARE_DEF& file);
os::Text CompletedText(double seconds);

}  // namespace px::devices::firmware
