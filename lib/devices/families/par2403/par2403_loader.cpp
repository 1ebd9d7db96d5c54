// The loader of a PAR2403 receiver or single mouse: the shared feature-report loader
// with the PAR2403 exchange, 32-byte frames and the PAR2403 loader commands.
#include "devices/exchange/exchange.h"
#include "devices/families/par2403/par2403_exchange.h"
#include "devices/families/par2403/par2403_family.h"
#include "devices/families/par2403/par2403_frames.h"
#include "devices/firmware/feature_loader.h"
#include "devices/firmware/firmware_container.h"
#include "devices/firmware/loaders.h"

namespace px::devices::firmware {
namespace {

constexpr LoaderFormat kPar2403Loader = {
    Par2403Exchange,
    kPar2403Length,
    {par2403::kLoaderFrameBytes, par2403::kLoaderFramesPerPage, kImageCapacity, kPageAttempts, kCommitAttempts},
    par2403::kLoaderEnter,
    par2403::kLoaderData,
    par2403::kLoaderCommit,
    par2403::kLoaderFinish};
static_assert(kPar2403Length <= kLargestLoaderReport && par2403::kLoaderFrameBytes <= kLargestLoaderFrame);

}  // namespace

std::unique_ptr<FamilyLoader> MakePar2403Loader(const PX_ITEM_DEF& record) {
  return MakeFeatureLoader(kPar2403Loader, record);
}

}  // namespace px::devices::firmware
