// The loaders of the families that take firmware: PAR2801 as the devices define it,
// and the AIT, PAR2403 and paired-mouse loaders of our own protocol files.
#pragma once

#include <cstdint>
#include <memory>

#include "devices/firmware/upgrade_run.h"

namespace px::devices::firmware {

// The rhythm every loader keeps: a wait after entering it, a pause after each frame,
// the reply delay of a page commit, and the waits around the final frame. Pages are
// written at most 8 times and a commit is asked for at most 50 times.
constexpr uint32_t kAfterEntryMs = 150;
constexpr uint32_t kFramePauseMs = 1;
constexpr uint32_t kCommitDelayMs = 40;
constexpr uint32_t kBeforeFinishMs = 100;
constexpr uint32_t kAfterFinishMs = 500;
constexpr int kPageAttempts = 8;
constexpr int kCommitAttempts = 50;

std::unique_ptr<FamilyLoader> MakePar2801Loader(const PX_ITEM_DEF& record);
std::unique_ptr<FamilyLoader> MakeAitLoader(const PX_ITEM_DEF& record);
std::unique_ptr<FamilyLoader> MakePar2403Loader(const PX_ITEM_DEF& record);
// `record` is the logical record of a mouse paired in a PAR2403 receiver slot.
std::unique_ptr<FamilyLoader> MakePairedMouseLoader(const PX_ITEM_DEF& record);

// Writes the low `count` bytes of `value` into `bytes`, lowest first.
inline void PutLittle(uint8_t* bytes, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Fills `upgrade_file` and `upgrade_data` of the families above, and for the PAR2403
// receivers `tx_upgrade_file` and `tx_upgrade_data`, which their paired mice use.
void InstallUpgradeOperations(PX_ITEM_DEF& record);

}  // namespace px::devices::firmware
