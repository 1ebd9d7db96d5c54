/*
 * Drives one upgrade. RunUpgrade copies the device record, checks a paired mouse's link, builds
 * the family loader, then loads and size-checks the image and runs the identity checks. It then
 * writes under the device lock while RunningMark flags every record of the physical device.
 * WriteImage enters the loader, sends the padded pages and finishes with the real length and a
 * 16-bit byte sum. Each exit calls Finish on the UpgradeHost.
 */
#include "devices/firmware/upgrade_run.h"

#include <mutex>

#include "devices/device_list.h"
#include "devices/firmware/firmware_identity.h"
#include "devices/firmware/upgrade_checks.h"
#include "devices/name_tables.h"
#include "devices/operations/device_lock.h"
#include "os/platform.h"

namespace px::devices::firmware {
namespace {

constexpr uint32_t kUpgradeRunningFlag = 0x01;
// The unique ids of one physical device share a block of ten; id minus id % 10 gives the block's
// first id, so 47 maps to 40.
constexpr uint32_t kSlotsPerDevice = 10;

// The index is cast to int; for an index past the table, NameOf returns null and DescribeFirmware
// receives it as it is.
const char16_t* ModelName(size_t index) { return NameOf(NameTable::kPar2801Models, static_cast<int>(index)); }
const char16_t* SensorName(size_t index) { return NameOf(NameTable::kPar2801Sensors, static_cast<int>(index)); }

// Marks the device and its logical records busy for the life of the mark.
class RunningMark {
 public:
  explicit RunningMark(uint32_t unique_id) : physical_id_(unique_id - unique_id % kSlotsPerDevice) { Set(true); }
  ~RunningMark() { Set(false); }
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;

 private:
  void Set(bool running) {
    // The flag changes under the list lock and in both the physical and the logical list, so all
    // records of the block change together.
    std::lock_guard<std::mutex> hold(ListLock());
    DeviceLists& lists = ListsLocked();
    for (auto* list : {&lists.physical, &lists.logical}) {
      for (Device& device : *list) {
        PX_ITEM_DEF& record = device.record();
        if (record.unique_id - record.unique_id % kSlotsPerDevice != physical_id_) continue;
        record.flags = running ? (record.flags | kUpgradeRunningFlag) : (record.flags & ~kUpgradeRunningFlag);
      }
    }
  }

  uint32_t physical_id_;
};

// The firmware the device runs now: its revision, its `fw_sub` byte as the build and
// the low 16 bits of its version as the checksum.
DeviceFirmware CurrentFirmware(const PX_ITEM_DEF& record) {
  // The 32-bit version is cut to its low 16 bits; for example, 0x00012345 gives 0x2345.
  return {record.fw_version, record.fw_sub, static_cast<uint16_t>(record.version)};
}

bool WriteImage(FamilyLoader& loader, const FirmwareImage& image, UpgradeHost& host) {
  const PageLayout& layout = loader.Layout();
  if (!loader.Enter(host)) return false;
  // The padded copy is what gets written, but progress is measured against the unpadded length.
  if (!WritePages(PaddedImage(image.bytes, layout), static_cast<uint32_t>(image.bytes.size()), layout, loader.Link(),
                  host)) {
    return false;
  }
  // The sum wraps modulo 65536 and covers only the real image bytes, not the 0xFF padding.
  uint16_t sum = 0;
  for (uint8_t byte : image.bytes) sum = static_cast<uint16_t>(sum + byte);
  return loader.Finish(static_cast<uint32_t>(image.bytes.size()), sum);
}

}  // namespace

PX_FIRMWARE_DEF DescribeWithPar2801Names(const FirmwareImage& image) {
  return DescribeFirmware(image.bytes.data(), image.bytes.size(), ModelName, SensorName);
}

int RunUpgrade(uint32_t unique_id, const ImageSource& source, int option, LoaderFactory make_loader) {
  UpgradeHost host(unique_id, option != 0);
  host.Start();
  // The record is copied, so list changes made during the upgrade do not reach the checks.
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  if (!PairedMouseReachable(record)) {
    host.Tell(os::PromptKind::kWarning, kNoLinkText);
    host.Finish(PX_UPGRADE_REFUSED);
    return kUpgradeNoLink;
  }
  std::unique_ptr<FamilyLoader> loader = make_loader(record);
  LoadedFirmware firmware;
  LoadResult loaded = source(&firmware.image);
  // The loader is built before the image loads because its max_image sets the size limit; a loaded
  // image over that limit is treated as kTooLarge.
  if (loaded == LoadResult::kLoaded && firmware.image.bytes.size() > loader->Layout().max_image) {
    loaded = LoadResult::kTooLarge;
  }
  if (loaded != LoadResult::kLoaded) {
    RefuseLoad(loaded, loader->Layout().max_image, host);
    return kUpgradeFailed;
  }
  firmware.identity = DescribeWithPar2801Names(firmware.image);
  const CheckResult checked = CheckFirmware(record, firmware, CurrentFirmware(record), host);
  // CheckFirmware has already sent the final event on a refusal or decline, so this only maps the
  // result.
  if (checked != CheckResult::kPassed) return checked == CheckResult::kDeclined ? kUpgradeDeclined : kUpgradeFailed;

  os::Clock& clock = *os::Current().clock;
  // The timer starts after the confirmation, so the time reported covers only the locked write.
  const uint64_t start = clock.NowMs();
  bool written = false;
  {
    // The lock is declared before the mark, so the mark is destroyed first and clears the flags
    // while the device is still locked.
    const std::unique_lock<std::mutex> device_lock = LockDevice(unique_id);
    const RunningMark running(unique_id);
    written = WriteImage(*loader, firmware.image, host);
    loader.reset();  // a loader's last frames and its handle end under the device's lock
  }
  if (!written) {
    host.Finish(PX_UPGRADE_WRITE_FAILED);
    return kUpgradeFailed;
  }
  host.Finish(0);
  host.Tell(os::PromptKind::kInformation, CompletedText(static_cast<double>(clock.NowMs() - start) / 1000.0));
  return kUpgradeDone;
}

}  // namespace px::devices::firmware
