/*
 * Starts and stops the library through a LibraryPort and reads its device lists. Start-up sets the
 * instance, initializes the library with the model filter table, and only then gives it the
 * application window. Shutdown clears each listed device's button mask, and its state where the
 * record offers that operation, before freeing the library. Both device lists come from one helper
 * that reads records by index and drops zero-filled ones.
 */
#include "program/library_session.h"

#include <algorithm>

namespace px::program {

int StartLibrary(LibraryPort& library, PX_HINSTANCE instance, PX_HOST_CALLBACK callback,
                 const std::vector<PX_MODEL_FILTER>& filter, PX_HWND window) {
  library.SetHinst(instance);
  const int started = library.InitLib(callback, filter.data(), static_cast<int>(filter.size()));
  // The window is handed over even when InitLib reports failure; the caller judges the returned
  // value.
  library.SetAppWindow(window);
  return started;
}

namespace {

std::vector<PX_ITEM_DEF> ListRecords(LibraryPort& library, int (LibraryPort::*count_of)(),
                                     PX_ITEM_DEF (LibraryPort::*record_at)(int)) {
  std::vector<PX_ITEM_DEF> devices;
  // A negative count is treated as zero, so no index is requested.
  const int count = std::max(0, (library.*count_of)());
  for (int i = 0; i < count; ++i) {
    PX_ITEM_DEF record = (library.*record_at)(i);
    // A record whose unique_id is 0 vanished between the count and the read, and is skipped.
    if (record.unique_id != 0) devices.push_back(record);
  }
  return devices;
}

}  // namespace

std::vector<PX_ITEM_DEF> ListDevices(LibraryPort& library) {
  return ListRecords(library, &LibraryPort::DeviceCount, &LibraryPort::DeviceAt);
}

std::vector<PX_ITEM_DEF> ListLogicalDevices(LibraryPort& library) {
  return ListRecords(library, &LibraryPort::LogicalDeviceCount, &LibraryPort::LogicalDeviceAt);
}

void FreeLibrary(LibraryPort& library) {
  for (const PX_ITEM_DEF& device : ListDevices(library)) {
    library.SetButtonMask(device.unique_id, 0, 0, 0, device.model_id);
    // The state is reset only for devices whose record provides a set_device_state operation.
    if (device.operations.set_device_state != nullptr) library.SetDeviceState(device.unique_id, 0);
  }
  library.FreeLib();
}

}  // namespace px::program
