// Feeds the firmware reader arbitrary file contents: the container header and the
// unscrambling, then the identification block and its name texts, both on the
// unscrambled image and on the raw bytes.
#include <cstddef>
#include <cstdint>

#include "devices/firmware/firmware_container.h"
#include "devices/firmware/firmware_identity.h"

namespace {

namespace fw = px::devices::firmware;

// Small tables, so that out-of-range indices are common.
const PX_CHAR kModelRows[3][fw::kNameCapacity] = {{'A'}, {'B'}, {'C'}};
const PX_CHAR kSensorRows[2][fw::kNameCapacity] = {{'S', '0'}, {'S', '1'}};
const fw::NameTable kModels = {kModelRows, 3};
const fw::NameTable kSensors = {kSensorRows, 2};

void CheckIdentity(const uint8_t* bytes, size_t length) {
  const PX_FIRMWARE_DEF firmware = fw::DescribeFirmware(bytes, length, kModels, kSensors);
  if (firmware.length != length) __builtin_trap();
  // Every name is terminated inside its field.
  for (const auto* field : {firmware.model_name, firmware.sensor_name, firmware.name_text}) {
    bool terminated = false;
    for (size_t i = 0; i < fw::kNameCapacity; ++i) terminated = terminated || field[i] == 0;
    if (!terminated) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fw::ScrambleKey key = fw::ConfiguredKey();
  fw::FirmwareImage image;
  if (fw::ReadFirmware(data, size, key, &image) == fw::LoadResult::kLoaded) {
    if (image.bytes.empty() || image.bytes.size() > fw::kImageCapacity) __builtin_trap();
    CheckIdentity(image.bytes.data(), image.bytes.size());
  }
  CheckIdentity(data, size);
  return 0;
}
