// The upgrade entries a family puts into a record's operation table: the host's file or
// buffer read into an image, then written by the family's loader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "devices/firmware/upgrade_run.h"
#include "pxlib.h"

namespace px::devices::firmware {

// The longest firmware path read from a host.
constexpr size_t kMaxFirmwarePath = 2048;

int UpgradeFromFile(uint32_t unique_id, const PX_CHAR* path, int option, LoaderFactory make_loader);
int UpgradeFromData(uint32_t unique_id, const uint8_t* data, uint32_t length, int option, LoaderFactory make_loader);

template <LoaderFactory make_loader>
int UpgradeFile(uint32_t unique_id, const PX_CHAR* path, int option, int) {
  return UpgradeFromFile(unique_id, path, option, make_loader);
}

template <LoaderFactory make_loader>
int UpgradeData(uint32_t unique_id, const uint8_t* data, uint32_t length, int option, int) {
  return UpgradeFromData(unique_id, data, length, option, make_loader);
}

}  // namespace px::devices::firmware
