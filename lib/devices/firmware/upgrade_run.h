// One firmware upgrade from start to end, the same for every family: load and check
// the image, mark the device busy, drive the family's loader through its pages, and
// tell the host how it went.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "devices/firmware/firmware_container.h"
#include "devices/firmware/paged_writer.h"
#include "devices/firmware/upgrade_host.h"
#include "pxlib.h"

namespace px::devices::firmware {

// The device side of one upgrade.
class FamilyLoader {
 public:
  virtual ~FamilyLoader() = default;
  virtual const PageLayout& Layout() const = 0;
  // Puts the device into its loader; reports the loader to the host once entered.
  virtual bool Enter(UpgradeHost& host) = 0;
  virtual LoaderLink& Link() = 0;
  // The final frame with the image's length and 16-bit sum, and the waits after it.
  virtual bool Finish(uint32_t length, uint16_t sum) = 0;
};

using LoaderFactory = std::unique_ptr<FamilyLoader> (*)(const PX_ITEM_DEF& record);
using ImageSource = std::function<LoadResult(FirmwareImage* image)>;

// The identity of an image with the PAR2801 model and sensor names.
PX_FIRMWARE_DEF DescribeWithPar2801Names(const FirmwareImage& image);

// Runs the upgrade of the device `unique_id` with the image `source` gives; `option`
// switches the message boxes on. Returns 1 when the image was written, 2 when the
// user declined, 5 when a paired mouse is out of reach, 0 otherwise.
int RunUpgrade(uint32_t unique_id, const ImageSource& source, int option, LoaderFactory make_loader);

}  // namespace px::devices::firmware
