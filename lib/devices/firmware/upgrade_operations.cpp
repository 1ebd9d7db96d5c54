/*
 * Turns the host's two upgrade sources, a file path and a memory buffer, into ImageSource
 * callbacks that RunUpgrade calls once. Both sources are decoded with the configured key.
 */
#include "devices/firmware/upgrade_operations.h"

#include <string>

#include "core/text.h"
#include "devices/firmware/firmware_container.h"
#include "devices/firmware/firmware_settings.h"

namespace px::devices::firmware {

int UpgradeFromFile(uint32_t unique_id, const PX_CHAR* path, int option, LoaderFactory make_loader) {
  // The lambdas capture by reference, which holds only because RunUpgrade calls the source before
  // it returns.
  const std::u16string name = core::TextFrom(path, kMaxFirmwarePath);
  return RunUpgrade(
      unique_id, [&](FirmwareImage* image) { return ReadFirmwareFile(name, ConfiguredKey(), image); }, option,
      make_loader);
}

int UpgradeFromData(uint32_t unique_id, const uint8_t* data, uint32_t length, int option, LoaderFactory make_loader) {
  return RunUpgrade(
      unique_id, [&](FirmwareImage* image) { return ReadFirmware(data, length, ConfiguredKey(), image); }, option,
      make_loader);
}

}  // namespace px::devices::firmware
