// State that lives as long as the loaded library and that PX_InitLib fills: the model
// filter table and the scroll thread's wake-up event.
#pragma once

#include "os/platform.h"
#include "pxlib.h"

namespace px::core {

constexpr int kMaxModelFilters = 200;

// The host's model filter table as copied by the first PX_InitLib. `count` is the
// value the host gave, capped at the capacity; 0 or less means no rows.
struct ModelTable {
  PX_MODEL_FILTER rows[kMaxModelFilters];
  int count;
};

const ModelTable& Models();

// Copies `count` rows of `table` into `models`, at most the capacity; a null table
// copies nothing.
void CopyModelTable(ModelTable& models, const PX_MODEL_FILTER* table, int count);
// Copies the host's table into the library's (PX_InitLib, and tests that set one up).
void SetModelTable(const PX_MODEL_FILTER* table, int count);

// Wakes the scroll thread: sets its auto-reset wake-up event, so a wake-up is never lost
// and several before one wait make one wake-up (the pending total carries the amount).
void WakeScrollThread();
// The wake-up event; null before the first PX_InitLib.
os::Event* WakeUpEvent();
// Creates the wake-up event on the first call (auto-reset, unsignalled until there is
// work, not inherited by programs the host starts); later calls keep it.
void OpenWakeUpEvent(os::SyncPort& sync);

}  // namespace px::core
