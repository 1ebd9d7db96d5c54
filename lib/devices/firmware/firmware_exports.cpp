// The firmware exports: upgrades run on a device worker that owns copies of the host's
// path or buffer; the identity of a gaming firmware file is read at once.
#include <algorithm>
#include <vector>

#include "core/text.h"
#include "devices/device_list.h"
#include "devices/firmware/firmware_container.h"
#include "devices/firmware/firmware_identity.h"
#include "devices/firmware/firmware_settings.h"
#include "devices/firmware/upgrade_operations.h"
#include "devices/workers.h"

namespace px::devices::firmware {
namespace {

// A copy of a host's buffer never needs more than the largest container and one byte
// (which makes the image too large).
constexpr uint32_t kLargestCopy = kContainerHeaderSize + kImageCapacity + 1;
constexpr uint32_t kGamingFileLimit = 32 * 1024;
constexpr uint32_t kGamingLengthCap = 22784;

}  // namespace

PX_FIRMWARE_DEF GamingFirmwareInfo(const PX_CHAR* path) {
  FirmwareImage image;
  // A gaming firmware file is at most 32 KB, container header included; a longer one
  // is refused, never read in part.
  const LoadResult loaded =
      ReadFirmwareFile(core::TextFrom(path, kMaxFirmwarePath), ConfiguredKey(), &image, kGamingFileLimit);
  if (loaded != LoadResult::kLoaded) {
    PX_FIRMWARE_DEF none{};
    none.no_identification = 1;
    return none;
  }
  PX_FIRMWARE_DEF firmware = DescribeWithPar2801Names(image);
  firmware.length = std::min(firmware.length, kGamingLengthCap);
  return firmware;
}

}  // namespace px::devices::firmware

namespace fw = px::devices::firmware;

extern "C" PXLIB_API int PX_UpgradeFirmware(uint32_t unique_id, const uint8_t* data, uint32_t length, int option,
                                            int option2) {
  const PX_ITEM_DEF record = px::devices::RecordByUniqueId(unique_id);
  const auto upgrade = record.operations.upgrade_data;
  if (record.unique_id == 0 || upgrade == nullptr || (data == nullptr && length > 0)) return 0;
  std::vector<uint8_t> copy(data, data + std::min(length, fw::kLargestCopy));
  const bool started = px::devices::StartWorker([unique_id, upgrade, copy = std::move(copy), option, option2] {
    upgrade(unique_id, copy.data(), static_cast<uint32_t>(copy.size()), option, option2);
  });
  return started ? 1 : 0;
}

PXLIB_API int PX_UpgradeFirmware(uint32_t unique_id, const PX_CHAR* path, int option, int option2) {
  const PX_ITEM_DEF record = px::devices::RecordByUniqueId(unique_id);
  const auto upgrade = record.operations.upgrade_file;
  if (record.unique_id == 0 || upgrade == nullptr || path == nullptr) return 0;
  std::vector<PX_CHAR> copy;
  for (char16_t c : px::core::TextFrom(path, fw::kMaxFirmwarePath)) copy.push_back(static_cast<PX_CHAR>(c));
  copy.push_back(0);
  const bool started = px::devices::StartWorker([unique_id, upgrade, copy = std::move(copy), option, option2] {
    upgrade(unique_id, copy.data(), option, option2);
  });
  return started ? 1 : 0;
}

extern "C" PXLIB_API PX_FIRMWARE_DEF PX_GetGamingTXFirmwareInfo(const PX_CHAR* path) {
  return fw::GamingFirmwareInfo(path);
}
