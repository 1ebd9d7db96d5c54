// The device-information exports: the lists, enumeration and refresh.
#include <mutex>

#include "core/text.h"
#include "devices/device_list.h"
#include "devices/enumeration.h"

namespace {

// Longest path text read from a host pointer, passed as the bound to core::TextFrom.
constexpr size_t kMaxPathArgument = 1024;

}  // namespace

// Each export forwards to px::devices with no checks of its own.
extern "C" PXLIB_API int PX_FindAllDevice(void) { return px::devices::FindAllDevices(); }

extern "C" PXLIB_API int PX_RefreshInfo(void) { return px::devices::StartRefreshWorkers(); }

extern "C" PXLIB_API int PX_GetDeviceCount(void) { return px::devices::PhysicalCount(); }

// An index out of range returns the empty record.
extern "C" PXLIB_API PX_ITEM_DEF PX_GetDeviceInfoByIndex(int index) { return px::devices::PhysicalAt(index); }

// Besides the exact path, the lookup also matches another collection of the same interface or a
// path that shares its container.
extern "C" PXLIB_API PX_ITEM_DEF PX_GetDeviceInfoByPath(const PX_CHAR* path) {
  return px::devices::PhysicalByPath(px::core::TextFrom(path, kMaxPathArgument));
}

// Searches the physical records first, then the logical ones; an id of 0 gives the empty record.
extern "C" PXLIB_API PX_ITEM_DEF PX_GetDeviceInfoByUinqueID(uint32_t unique_id) {
  return px::devices::RecordByUniqueId(unique_id);
}

extern "C" PXLIB_API int PX_GetDeviceLogicCount(void) { return px::devices::LogicalCount(); }

extern "C" PXLIB_API PX_ITEM_DEF PX_GetDeviceLogicInfoByIndex(int index) { return px::devices::LogicalAt(index); }

// Only the logical records are searched here.
extern "C" PXLIB_API PX_ITEM_DEF PX_GetDeviceLogicInfoByUinqueID(uint32_t unique_id) {
  return px::devices::LogicalByUniqueId(unique_id);
}

// Kept for hosts that call it: it only takes and releases the device-list lock.
extern "C" PXLIB_API void PX_SetSlowDown(PX_HANDLE) { std::lock_guard<std::mutex> hold(px::devices::ListLock()); }
