// The AIT loader: the shared feature-report loader with the AIT exchange, 4-byte frames
// and the AIT loader commands.
#include "devices/exchange/exchange.h"
#include "devices/families/ait/ait_exchange.h"
#include "devices/families/ait/ait_family.h"
#include "devices/families/ait/ait_frames.h"
#include "devices/firmware/feature_loader.h"
#include "devices/firmware/firmware_container.h"
#include "devices/firmware/loaders.h"

namespace px::devices::firmware {
namespace {

constexpr LoaderFormat kAitLoader = {
    AitExchange,
    kAitLength,
    {ait::kLoaderFrameBytes, ait::kLoaderFramesPerPage, kImageCapacity, kPageAttempts, kCommitAttempts},
    ait::kLoaderEnter,
    ait::kLoaderData,
    ait::kLoaderCommit,
    ait::kLoaderFinish};
static_assert(kAitLength <= kLargestLoaderReport && ait::kLoaderFrameBytes <= kLargestLoaderFrame);

}  // namespace

std::unique_ptr<FamilyLoader> MakeAitLoader(const PX_ITEM_DEF& record) { return MakeFeatureLoader(kAitLoader, record); }

}  // namespace px::devices::firmware
