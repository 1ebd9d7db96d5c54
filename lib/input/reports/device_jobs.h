// Device work that vendor reports ask for, run on device worker threads: refreshing a
// record, taking a device out of the list, and probing it again after a new link. At
// most one such job runs per device; requests while one runs are dropped, so that a
// repeated report cannot start a thread per report.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pxlib.h"

namespace px::input::reports {

// Interface names as HID paths are listed: lower case, with the "\\?\" prefix where the
// name came with the "\??\" form. Writes at most `capacity` - 1 characters and a zero;
// false when the name does not fit.
bool NormaliseInterfaceName(const char16_t* name, char16_t* out, size_t capacity);

// Each returns false when the request was dropped.
bool StartRefresh(const PX_ITEM_DEF& record);
// Removes the device with this interface name from the list.
bool StartRemoval(const char16_t* name);
// Removes the device, waits 200 ms and runs the probe chain on its path again.
bool StartReprobe(const char16_t* name);

// Jobs running now.
int RunningDeviceJobs();

}  // namespace px::input::reports
