// The loader that the AIT and PAR2403 families share: one feature-report handle for the
// whole upgrade; the loader is entered with the unlock word, takes pages of 64 frames,
// and names page offsets and the image length in three bytes, so images of 128 KB fit.
// Each family gives its exchange, report length, page layout and command codes.
#pragma once

#include <cstdint>
#include <memory>

#include "devices/firmware/upgrade_run.h"
#include "os/hid.h"

namespace px::devices::firmware {

// The largest report and frame payload a format may name.
constexpr uint32_t kLargestLoaderReport = 65;
constexpr uint32_t kLargestLoaderFrame = 32;

using FeatureExchangeFn = int (*)(os::HidDevice&, uint8_t*, uint8_t*, uint32_t, int);

struct LoaderFormat {
  FeatureExchangeFn exchange;
  uint32_t report_length;
  PageLayout layout;
  uint8_t enter;
  uint8_t data;
  uint8_t commit;
  uint8_t finish;
};

std::unique_ptr<FamilyLoader> MakeFeatureLoader(const LoaderFormat& format, const PX_ITEM_DEF& record);

}  // namespace px::devices::firmware
