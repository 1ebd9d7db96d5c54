// Feeds the firmware reader arbitrary file contents: the container header and the
// unscrambling, then the identification block and its name texts, both on the
// unscrambled image and on the raw bytes.
#include <cstddef>
#include <cstdint>

#include "devices/firmware/firmware_container.h"
#include "devices/firmware/firmware_identity.h"

namespace {

namespace fw = px::devices::firmware;

// Small tables, so that out-of-range indices are common; one full-width row.
const char16_t* Models(size_t index) {
  static const char16_t* const kRows[] = {u"A", u"B", u"0123456789012345678901234567890123456789"};
  return index < 3 ? kRows[index] : nullptr;
}

const char16_t* Sensors(size_t index) { return index < 2 ? u"S" : nullptr; }

void CheckIdentity(const uint8_t* bytes, size_t length) {
  const PX_FIRMWARE_DEF firmware = fw::DescribeFirmware(bytes, length, Models, Sensors);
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
