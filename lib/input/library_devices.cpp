#include "input/library_devices.h"

namespace px::input {

bool LibraryDevices::FindByPath(const PX_CHAR*, PX_ITEM_DEF*) { return false; }

bool LibraryDevices::AnyDevice() { return false; }

bool LibraryDevices::ReadUsbIds(const PX_CHAR*, uint32_t*, uint32_t*) { return false; }

}  // namespace px::input
