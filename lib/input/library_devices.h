// The library's own device list as the raw-mouse path sees it.
#pragma once

#include "input/raw_mouse.h"

namespace px::input {

class LibraryDevices : public DeviceDirectory {
 public:
  bool FindByPath(const PX_CHAR* path, PX_ITEM_DEF* record) override;
  bool AnyDevice() override;
  bool ReadUsbIds(const PX_CHAR* path, uint32_t* usb_vid, uint32_t* usb_pid) override;
};

}  // namespace px::input
